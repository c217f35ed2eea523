// What the match screen says about the match, followed through real shots:
// the line under the rack names each player's group once the first group
// ball really drops (announced once on the banner, each label over its
// owner's half of the rack) and marks the player in turn as the turns really
// pass; a real foul puts the ball in the next person's hand with the hint
// until the ball is dragged by the pointer or the shot goes off; in 9-ball
// the ball on is named and ringed, and moves on when it is pocketed.
#include "MatchFixture.h"

#include "app/LayoutFile.h"
#include "content/MatchPanels.h"
#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "hud/BallInHandHint.h"
#include "hud/BallRing.h"
#include "hud/PoolIcons.h"
#include "hud/RackLabels.h"

#include <optional>

using namespace Baizen;

namespace {

const std::string kMark = "\u25B6 ";

class MatchStatusTest : public MatchFixture {
  protected:
    // Two people, so every shot is a person's; the layout makes the table a
    // game in progress (no break rules).
    void open(bool nineBall, const char* layout) {
        startMatch(nineBall, 2, 0);
        MatchPanels::build();
        Layout l;
        std::string error;
        ASSERT_TRUE(Layout::parse(layout, nineBall, l, error)) << error;
        l.apply();
        frames(3);
        labels = engine->findObjectOfType<RackLabels>();
        hint = engine->findObjectOfType<BallInHandHint>();
        ASSERT_TRUE(labels && hint);
    }
    std::string text(const char* name) const {
        return engine->find(name)->getComponent<eng::TextLabel>()->text;
    }
    std::string banner() const { return text("TitleCard"); }
    const eng::TextLabel* label(const char* side) const {
        return engine->find(std::string("RackLabel") + side)->getComponent<eng::TextLabel>();
    }
    BallRing* ring(const char* name) const { return engine->find(name)->getComponent<BallRing>(); }
    bool ringShown(const char* name) const {
        return engine->find(name)->getComponent<eng::LineRenderer>()->isActiveAndEnabled();
    }
    // The person in turn aims along dir and fires with the key, as at the table.
    void fireAlong(const glm::vec3& dir, float power) {
        wb->gameObject()->setRotation(glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0)));
        cue->setPowerScalar(power);
        cue->requestRotate();
        frames(2);
        const size_t shots = recorder->starting("fire").size();
        pressSpace();
        frames(2);
        engine->setInput({});
        ASSERT_EQ(recorder->starting("fire").size(), shots + 1) << "the shot went off";
    }
    void judged() {
        ASSERT_TRUE(awaitJudgement());
        ASSERT_TRUE(awaitTurn());
        frames(3);
    }
    // One frame of the pointer at a point of the table, moved there from the last.
    void pointer(const glm::vec3& at, bool down, bool held, bool up) {
        eng::InputFrame f;
        f.mousePosition = glm::vec2(eng::Camera::main()->worldToScreenPoint(at));
        f.mouseDelta = m_last ? f.mousePosition - *m_last : glm::vec2(0.0f);
        m_last = f.mousePosition;
        f.mouseDown = down;
        f.mouseHeld = held;
        f.mouseUp = up;
        engine->setInput(f);
        frames(1);
    }
    float centreX(const eng::TextLabel* l) const { return l->gameObject()->position().x + l->offsetX; }
    float iconCentreX(int n) const {
        float x, y, w, h;
        engine->findObjectOfType<PoolIcons>()->icon(n)->screenRect(x, y, w, h);
        return x + 0.5f * w;
    }

    RackLabels* labels = nullptr;
    BallInHandHint* hint = nullptr;
    std::optional<glm::vec2> m_last;
};

// A solid and a stripe each a short roll from a pocket, the 8 out of the way.
constexpr const char* kTwoGroups =
    R"({"cueBall": [0.0, -0.4], "balls": {"3": [0.3, 0.2], "12": [-0.3, 0.2], "8": [0.0, 0.9]}})";

// Player 1 rolls the cue ball into open cloth (no ball struck, a foul);
// Player 2 then has the ball in hand, drags it into line with the stripe and
// pots it: Player 2 takes stripes, and each label stands over its owner's
// half of the rack, which the rack turns to match.
TEST_F(MatchStatusTest, AFoulGivesBallInHandAndTheFirstGroupBallSetsWhoseHalfIsWhose) {
    open(false, kTwoGroups);
    EXPECT_EQ(label("Left")->text, kMark + "Player 1 \u00B7 Open table");
    EXPECT_EQ(label("Right")->text, "Player 2 \u00B7 Open table");
    EXPECT_EQ(label("Left")->color, RackLabels::kTurnColor);
    EXPECT_EQ(label("Right")->color, RackLabels::kWaitColor);

    fireAlong({-1, 0, -0.2f}, 0.15f);
    EXPECT_EQ(text("BallInHandHint"), "") << "the hint goes with the shot";
    judged();
    ASSERT_TRUE(wb->foul) << "nothing struck: the next player has the ball in hand";
    EXPECT_EQ(label("Left")->text, "Player 1 \u00B7 Open table");
    EXPECT_EQ(label("Right")->text, kMark + "Player 2 \u00B7 Open table") << "the mark follows the turn";
    EXPECT_EQ(label("Right")->color, RackLabels::kTurnColor);
    EXPECT_EQ(text("BallInHandHint"), BallInHandHint::kText);
    EXPECT_TRUE(ringShown("CueBallRing"));
    EXPECT_EQ(ring("CueBallRing")->marked(), wb);

    // Picked up and put down by the pointer, in line with the stripe.
    const glm::vec3 start = wb->gameObject()->position();
    const glm::vec3 dir = lineUp(ball(12), "TopLeft", 0.25f, 0.6f);
    const glm::vec3 target = wb->gameObject()->position();
    place(wb, start.x, start.z);
    frames(2);
    EXPECT_EQ(text("BallInHandHint"), BallInHandHint::kText) << "not moved by the person yet";
    pointer(wb->gameObject()->position(), true, true, false);
    ASSERT_TRUE(wb->isDragging());
    EXPECT_EQ(text("BallInHandHint"), "") << "taken in hand: the person knows";
    const glm::vec3 from = wb->gameObject()->position();
    for (int i = 1; i <= 10; ++i)
        pointer(from + (target - from) * (float(i) / 10.0f), false, true, false);
    pointer(target, false, false, true);
    frames(2);
    EXPECT_EQ(text("BallInHandHint"), "");
    EXPECT_TRUE(ringShown("CueBallRing")) << "the ball may still be moved again";

    std::string announced;
    fireAlong(dir, 0.45f);
    ASSERT_TRUE(engine->runUntil([&] { return player(1)->greaterThen8() != 0; }, 10.0f));
    frames(1);
    announced = banner();
    EXPECT_EQ(announced, "Player 1: solids \u2014 Player 2: stripes");
    EXPECT_FALSE(ringShown("CueBallRing")) << "no ring while the ball rolls";
    judged();
    EXPECT_EQ(label("Left")->text, "Player 1 \u00B7 Solids");
    EXPECT_EQ(label("Right")->text, kMark + "Player 2 \u00B7 Stripes") << "a pot: Player 2 plays on";
    // Player 1's solids stand on the left, under Player 1's label; the stripes on the right.
    EXPECT_LT(centreX(label("Left")), iconCentreX(8));
    EXPECT_LT(iconCentreX(3), iconCentreX(8));
    EXPECT_GT(iconCentreX(12), iconCentreX(8));
    EXPECT_GT(centreX(label("Right")), iconCentreX(8));
    EXPECT_FALSE(ringShown("CueBallRing")) << "a fair pot: no ball in hand";
    EXPECT_EQ(text("BallInHandHint"), "");
}

// A pot of the solid by the first player: solids to Player 1, said once;
// a later group ball says nothing more on the banner.
TEST_F(MatchStatusTest, TheGroupsAreAnnouncedOnceWhenTheyAreSet) {
    open(false, kTwoGroups);
    const glm::vec3 dir = lineUp(ball(3), "TopRight", 0.25f, 0.6f);
    fireAlong(dir, 0.45f);
    ASSERT_TRUE(
        engine->runUntil([&] { return banner() == "Player 1: solids \u2014 Player 2: stripes"; }, 10.0f));
    judged();
    EXPECT_EQ(label("Left")->text, kMark + "Player 1 \u00B7 Solids");
    EXPECT_EQ(label("Right")->text, "Player 2 \u00B7 Stripes");
    const std::string after = banner();
    EXPECT_NE(after.find("turn"), std::string::npos) << "the referee's call replaces it: " << after;
    // The stripe dropped later, by Player 1 playing on, announces nothing new.
    const glm::vec3 dir2 = lineUp(ball(12), "TopLeft", 0.25f, 0.6f);
    fireAlong(dir2, 0.45f);
    ASSERT_TRUE(engine->runUntil([&] { return !ball(12) || ball(12)->pocketed; }, 10.0f));
    frames(2);
    EXPECT_NE(banner(), "Player 1: solids \u2014 Player 2: stripes");
    judged();
}

// 9-ball: the ball on is the lowest on the table; pocketing it moves the
// name and the ring to the next.
TEST_F(MatchStatusTest, InNineBallTheBallOnIsNamedAndRingedAndMovesOnWhenItDrops) {
    open(true, R"({"cueBall": [0.0, -0.4], "balls": {"2": [0.3, 0.2], "5": [-0.3, 0.5], "9": [0.0, 0.9]}})");
    EXPECT_EQ(label("Left")->text, kMark + "Player 1 \u00B7 Ball on: 2");
    EXPECT_EQ(label("Right")->text, "");
    EXPECT_EQ(ring("BallOnRing")->marked(), ball(2));
    const glm::vec3 dir = lineUp(ball(2), "TopRight", 0.25f, 0.6f);
    fireAlong(dir, 0.45f);
    judged();
    ASSERT_TRUE(!ball(2) || ball(2)->pocketed) << "the 2 went down";
    EXPECT_EQ(label("Left")->text, kMark + "Player 1 \u00B7 Ball on: 5");
    EXPECT_EQ(ring("BallOnRing")->marked(), ball(5));
    EXPECT_TRUE(ringShown("BallOnRing"));
    // A miss hands the turn over, and the tag names the next player.
    fireAlong({-1, 0, -0.2f}, 0.15f);
    judged();
    EXPECT_EQ(label("Left")->text, kMark + "Player 2 \u00B7 Ball on: 5");
}

} // namespace
