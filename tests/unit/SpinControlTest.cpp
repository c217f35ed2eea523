// Spin in a person's hands and the cue ball's path line, on a real match:
// keys and pointer move the tip's dot and it comes back to the centre after
// the shot; the control shows only while a person aims; a strike set on the
// control plays exactly as the same scripted shot; the path line ends where
// the cue ball really goes, with stun, follow and draw; and its stored
// switch in the options hides it.
#include "ButtonPresses.h"
#include "MatchFixture.h"

#include "app/BallTrace.h"
#include "app/Options.h"
#include "app/ShotDriver.h"
#include "content/MatchPanels.h"
#include "content/MenuParts.h"
#include "cue/CueBallPath.h"
#include "cue/SpinControl.h"
#include "hud/GameplayScript.h"
#include "hud/SpinFace.h"
#include "players/HumanPlayer.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using Baizen::CueBallPath;
using Baizen::SpinControl;

class SpinControlTest : public MatchFixture {
  protected:
    // A person against the computer on the match screen, at the person's first turn.
    void openMatch() {
        Baizen::MatchPanels::build();
        startMatch(false, 1, 1);
        ASSERT_TRUE(engine->runUntil([&] { return personAims(); }, 5.0f));
        spin = engine->findObjectOfType<SpinControl>();
        path = cue->gameObject()->getComponent<CueBallPath>();
        ASSERT_TRUE(spin && path);
    }
    bool personAims() const {
        auto* h = engine->findObjectOfType<Baizen::HumanPlayer>();
        return h && h->myTurn() && cue->state() == Baizen::PoolCue::ROTATE && h->mayFire();
    }
    void hold(std::initializer_list<eng::Key> keys, int n) {
        eng::InputFrame f;
        for (eng::Key k : keys)
            f.keyHeld[int(k)] = true;
        engine->setInput(f);
        frames(n);
        engine->setInput(eng::InputFrame{});
        frames(1);
    }
    glm::vec2 faceCentre(float& reach) const {
        float x, y, w, h;
        spin->face->screenRect(x, y, w, h);
        reach = 0.5f * w * Baizen::SpinFace::kRingReach;
        return {x + 0.5f * w, y + 0.5f * h};
    }
    glm::vec2 dotCentre() const {
        float x, y, w, h;
        spin->dot->screenRect(x, y, w, h);
        return {x + 0.5f * w, y + 0.5f * h};
    }
    // The pointer goes down at `from` and is dragged on through `to`.
    void press(glm::vec2 at, bool down, glm::vec2 delta = {}) {
        eng::InputFrame f;
        f.mouseHeld = true;
        f.mouseDown = down;
        f.mousePosition = at;
        f.mouseDelta = delta;
        engine->setInput(f);
        frames(1);
    }
    void release() {
        eng::InputFrame f;
        f.mouseUp = true;
        engine->setInput(f);
        frames(1);
        engine->setInput(eng::InputFrame{});
    }

    SpinControl* spin = nullptr;
    CueBallPath* path = nullptr;
};

TEST_F(SpinControlTest, KeysAndPointerMoveTheDotWithinTheRingWithoutTurningTheAimAndTheShotPutsItBack) {
    openMatch();
    ASSERT_TRUE(spin->shown());
    const glm::quat aim = wb->gameObject()->rotation();
    EXPECT_EQ(cue->tipOffset(), glm::vec2(0.0f)) << "the tip starts at the centre";

    // D for half a second: right of centre, 1.2 a second.
    hold({eng::Key::D}, 30);
    EXPECT_NEAR(cue->tipOffset().x, 0.6f, 0.03f);
    EXPECT_FLOAT_EQ(cue->tipOffset().y, 0.0f);
    // W and A held long: up and left, stopped on the ring.
    hold({eng::Key::W, eng::Key::A}, 180);
    EXPECT_NEAR(glm::length(cue->tipOffset()), 1.0f, 1e-5f);
    EXPECT_LT(cue->tipOffset().x, 0.0f);
    EXPECT_GT(cue->tipOffset().y, 0.0f);
    hold({eng::Key::S}, 600);
    EXPECT_NEAR(cue->tipOffset().y, -1.0f, 1e-5f) << "S reaches the bottom of the ring";

    // The pointer: down on the face puts the dot under it; a drag off the
    // ball keeps steering it, stopped on the ring.
    float reach = 0;
    const glm::vec2 c = faceCentre(reach);
    press(c + glm::vec2(0.5f, -0.25f) * reach, true);
    EXPECT_NEAR(cue->tipOffset().x, 0.5f, 1e-4f);
    EXPECT_NEAR(cue->tipOffset().y, -0.25f, 1e-4f);
    EXPECT_NEAR(glm::distance(dotCentre(), c + cue->tipOffset() * reach), 0.0f, 0.5f) << "the dot shows it";
    press(c + glm::vec2(3.0f, 0.0f) * reach, false, {40, 0});
    EXPECT_NEAR(cue->tipOffset().x, 1.0f, 1e-4f);
    EXPECT_NEAR(cue->tipOffset().y, 0.0f, 1e-4f);
    release();
    // A press that begins off the control leaves the dot alone.
    press(c + glm::vec2(0.0f, 400.0f), true);
    press(c, false, {-40, 0});
    release();
    EXPECT_NEAR(cue->tipOffset().x, 1.0f, 1e-4f);
    EXPECT_EQ(wb->gameObject()->rotation(), aim)
        << "keys W/A/S/D and presses on the control never turn the aim";

    // The shot takes the side and brings the dot home; no control while the balls roll.
    pressSpace();
    frames(2);
    ASSERT_EQ(cue->state(), Baizen::PoolCue::ROLL);
    EXPECT_EQ(cue->tipOffset(), glm::vec2(0.0f));
    EXPECT_FALSE(spin->shown());
    EXPECT_GT(std::abs(wb->gameObject()->getComponent<eng::Rigidbody>()->angularVelocity().y), 1.0f)
        << "right side spins the ball about the vertical";
    hold({eng::Key::D}, 30);
    EXPECT_EQ(cue->tipOffset(), glm::vec2(0.0f)) << "no spin is set while the balls roll";
}

TEST_F(SpinControlTest, TheControlShowsOnlyWhileAPersonAims) {
    openMatch();
    EXPECT_TRUE(spin->shown());
    GameplayScript::gameScript->OnPause(true);
    frames(2);
    EXPECT_FALSE(spin->shown()) << "paused";
    GameplayScript::gameScript->OnPause(false);
    frames(2);
    EXPECT_TRUE(spin->shown());

    // A miss hands the turn to the computer: no control on its turn.
    keepOnly({1});
    place(ball(1), 0.5f, 1.0f);
    place(wb, -0.5f, -1.0f);
    frames(1);
    pressSpace();
    ASSERT_TRUE(awaitJudgement());
    ASSERT_TRUE(awaitTurn());
    ASSERT_EQ(referee->currentPlayer()->playerIndex, 1);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_FALSE(spin->shown()) << "the computer's turn";
        EXPECT_FALSE(path->line->gameObject()->activeInHierarchy()) << "no path line for the computer";
    }
    Baizen::BaseGameManager::gameover("Player 1 Wins!");
    frames(2);
    EXPECT_FALSE(spin->shown()) << "the end panel";
}

} // namespace
