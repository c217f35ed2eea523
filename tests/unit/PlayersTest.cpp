// The players: spawning by template, the player base's turn and group state,
// the human's drag turning and fire controls, and the human's fire requests
// around the end of a shot.
#include "MatchFixture.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "players/HumanPlayer.h"
#include "players/PlayerSpawner.h"

#include <cmath>

using namespace Baizen;

namespace {
// Counts the players that exist whenever the game start is announced.
struct StartProbe : eng::Component {
    std::vector<size_t> playersAtStart;
    void onEnable() override { BaseGameManager::onGameStart.add<&StartProbe::started>(this); }
    void onDisable() override { BaseGameManager::onGameStart.remove<&StartProbe::started>(this); }
    void started() { playersAtStart.push_back(eng::engine().findObjectsOfType<BasePlayer>().size()); }
};

// created and indices run in parallel, in the order findObjectsOfType returns the players. The
// digit in a name is not the player index: in the menu case 8BallAIPlayer0 carries index 1 and
// 8BallAIPlayer1 index 0.
struct SpawnCase {
    const char* name;
    int scene, humans, ai;
    std::vector<std::string> created;
    std::vector<int> indices;
};

// GoogleTest finds this by argument lookup and prints the parameter with it; otherwise it would
// dump the struct's raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.name;
}

class SpawnTest : public MatchFixture, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnTest, CreatesThePlayersInOrderBeforeAnnouncingTheStart) {
    const SpawnCase& c = GetParam();
    eng::Settings::setInt("nomHumans", c.humans);
    eng::Settings::setInt("nomAI", c.ai);
    eng::Ref<StartProbe> probe;
    // The probe is made ahead of the rest of the scene so that it is there to hear the start. The
    // lambda writes to a local by reference, so the scene has to load while this test body is
    // running.
    engine->registerScene(c.scene, [&probe] {
        probe = eng::engine().createObject("Probe")->addComponent<StartProbe>();
        buildMatchScene(false);
    });
    engine->loadSceneNow(c.scene);
    ASSERT_TRUE(probe);
    frames(2);
    std::vector<std::string> names;
    std::vector<int> indices;
    for (BasePlayer* p : engine->findObjectsOfType<BasePlayer>()) {
        names.push_back(p->gameObject()->name());
        indices.push_back(p->playerIndex);
    }
    EXPECT_EQ(names, c.created);
    EXPECT_EQ(indices, c.indices);
    // The spawner's start is the one that follows the players' creation.
    ASSERT_FALSE(probe->playersAtStart.empty());
    // The last count is compared because an earlier announcement may come before the players
    // exist. With no humans and no computer players the expected count is 0, yet a start must
    // still have been announced.
    EXPECT_EQ(probe->playersAtStart.back(), c.created.size());
}

INSTANTIATE_TEST_SUITE_P(
    Spawn, SpawnTest,
    ::testing::Values(
        SpawnCase{"MenuIgnoresTheCounts", 0, 2, 0, {"8BallAIPlayer0", "8BallAIPlayer1"}, {1, 0}},
        SpawnCase{"TwoHumans", 1, 2, 0, {"HumanPlayer1", "HumanPlayer2"}, {0, 1}},
        SpawnCase{"HumanThenComputer", 1, 1, 1, {"HumanPlayer1", "8BallAIPlayer0"}, {0, 1}},
        SpawnCase{"NoLaunchNoPlayers", 1, 0, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the flags at the moment the turn hooks run.
struct ProbePlayer : BasePlayer {
    std::vector<std::string> calls;
    // Notes both flags before handing on to the base hook, so the text shows the state the hook
    // was entered with. A player that has fired and is out of turn gives "mine fired=1 turn=0".
    void onMyTurn() override {
        calls.push_back(std::string("mine fired=") + (m_fired ? "1" : "0") +
                        " turn=" + (m_myTurn ? "1" : "0"));
        BasePlayer::onMyTurn();
    }
    void notMyTurn() override { calls.push_back("not"); }
    void setFired() { m_fired = true; }
};

class PlayerBaseTest : public MatchFixture {
  protected:
    ProbePlayer* probe(int index) {
        ProbePlayer* p = engine->createObject("Probe" + std::to_string(index))->addComponent<ProbePlayer>();
        p->playerIndex = index;
        return p;
    }
};

TEST_F(PlayerBaseTest, TurnEventsRunTheHooksBeforeTheFlagsChange) {
    startMatch(false, 0, 0);
    ProbePlayer* a = probe(0);
    ProbePlayer* b = probe(1);
    frames(1);
    EXPECT_TRUE(a->foul);
    EXPECT_TRUE(a->myTurn());
    EXPECT_FALSE(b->myTurn());
    a->setFired();
    b->setFired();
    a->calls.clear();
    b->calls.clear();
    BaseGameManager::playersTurn(1);
    EXPECT_EQ(a->calls, std::vector<std::string>{"not"});
    EXPECT_TRUE(a->fired()) << "another player's turn leaves the shot flag";
    EXPECT_FALSE(a->myTurn());
    EXPECT_EQ(b->calls, std::vector<std::string>{"mine fired=1 turn=0"});
    EXPECT_FALSE(b->fired());
    EXPECT_TRUE(b->myTurn());
    EXPECT_TRUE(cue->gameObject()->activeSelf());

    a->setFired();
    b->calls.clear();
    a->calls.clear();
    // Player 0 lost the turn above, so its hook sees turn=0 again. The reset runs that hook and
    // clears the fired flag but does not touch the turn, and player 1's hooks stay silent.
    BaseGameManager::resetPlayer(0);
    EXPECT_EQ(a->calls, std::vector<std::string>{"mine fired=1 turn=0"});
    EXPECT_FALSE(a->myTurn()) << "a reset does not give the turn";
    EXPECT_TRUE(b->calls.empty());
    EXPECT_FALSE(a->fired());
    EXPECT_FALSE(b->fired());
}

TEST_F(PlayerBaseTest, GroupsComeFromTheirOwnIndexAndReachTheCueAtTheTurn) {
    startMatch(false, 0, 0);
    ProbePlayer* a = probe(0);
    frames(1);
    // The group is held as a sign: 0 while none is given, 1 for true and -1 for false. Giving
    // player 1 a group must leave player 0 at 0.
    BaseGameManager::setStripesOrSolids(1, true);
    EXPECT_EQ(a->greaterThen8(), 0);
    BaseGameManager::setStripesOrSolids(0, true);
    EXPECT_EQ(a->greaterThen8(), 1);
    BaseGameManager::setStripesOrSolids(0, false);
    EXPECT_EQ(a->greaterThen8(), -1);
    BaseGameManager::playersTurn(0);
    EXPECT_EQ(cue->greaterThen8, -1);
    EXPECT_FALSE(cue->areAllBallsDown);
}

TEST_F(PlayerBaseTest, AllBallsDownNeedsAGroupAndIgnoresTheOtherGroupAndTheBlack) {
    startMatch(false, 0, 0);
    ProbePlayer* a = probe(0);
    ProbePlayer* b = probe(1);
    frames(1);
    // Each ball left has a part: 9 belongs to the group set by true, 1 to the other group and 8 to
    // neither, so 9 alone decides the first answers.
    keepOnly({1, 8, 9});
    BaseGameManager::setStripesOrSolids(0, true);
    EXPECT_FALSE(a->areAllBallsDown());
    // Pocketed this frame: flagged at once, removed at the frame's end.
    ball(9)->enterPocket();
    ASSERT_NE(ball(9), nullptr);
    EXPECT_TRUE(a->areAllBallsDown());
    frames(1);
    EXPECT_TRUE(a->areAllBallsDown()) << "removed balls are skipped";
    BaseGameManager::setStripesOrSolids(0, false);
    EXPECT_FALSE(a->areAllBallsDown());
    keepOnly({});
    EXPECT_TRUE(a->areAllBallsDown());
    EXPECT_FALSE(b->areAllBallsDown()) << "no group, even on an empty table";
}

class HumanTest : public MatchFixture {
  protected:
    // The platform is global to the input class and outlives a test, so it is put back for
    // whichever test runs next.
    void TearDown() override {
        eng::Input::setPlatform(eng::RuntimePlatform::Desktop);
        MatchFixture::TearDown();
    }
    HumanPlayer* human(int index) { return dynamic_cast<HumanPlayer*>(player(index)); }
    // Heading about the vertical in degrees: 0 when the cue ball faces +z, 90 when it faces +x.
    float yaw() const {
        glm::vec3 f = wb->gameObject()->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    glm::vec2 screenOf(const glm::vec3& world) const {
        return glm::vec2(eng::Camera::main()->worldToScreenPoint(world));
    }
    int fires() const { return int(recorder->starting("fire").size()); }
};

struct DragCase {
    const char* name;
    eng::RuntimePlatform platform;
    bool held;
    float mouseDx;
    float pointerY; ///< < 0: over the cue ball
    std::vector<eng::Touch> touches;
    float turnPixels; ///< the movement that turns the ball, in axis units
    // Whether the cue is left with a turn to carry out. It is separate from turnPixels: with no
    // finger down on Android the ball turns by 0 and the cue still gets the request.
    bool reaims;
};

TEST_F(HumanTest, DraggingTurnsTheCueBallByPlatformOutsideTheSliderAndOffTheMaskedLayers) {
    const auto Android = eng::RuntimePlatform::Android, Desktop = eng::RuntimePlatform::Desktop;
    auto touch = [](eng::TouchPhase ph, float dx) {
        eng::Touch t;
        t.phase = ph;
        t.deltaPosition = {dx, 0};
        return t;
    };
    // Mouse pixels are scaled by a tenth, so 30 becomes 3, while finger movement counts in full. A
    // pointer at height 60 is still on the slider strip and 61 is off it. With two moving fingers
    // only the first turns the ball: 20, not 90 or 110.
    const DragCase cases[] = {
        {"mouse held", Desktop, true, 30, 300, {}, 3.0f, true},
        {"mouse not held", Desktop, false, 30, 300, {}, 0, false},
        {"mouse on the slider strip", Desktop, true, 30, 60, {}, 0, false},
        {"mouse just above it", Desktop, true, 30, 61, {}, 3.0f, true},
        {"mouse over the cue ball", Desktop, true, 30, -1, {}, 0, false},
        {"no finger", Android, false, 0, 300, {}, 0, true},
        {"finger began", Android, false, 0, 300, {touch(eng::TouchPhase::Began, 20)}, 0, false},
        {"finger still", Android, false, 0, 300, {touch(eng::TouchPhase::Stationary, 20)}, 0, false},
        {"finger lifted", Android, false, 0, 300, {touch(eng::TouchPhase::Ended, 20)}, 0, false},
        {"finger moved",
         Android,
         false,
         0,
         300,
         {touch(eng::TouchPhase::Moved, 20), touch(eng::TouchPhase::Moved, 90)},
         20.0f,
         true},
    };
    startMatch(false, 1, 0);
    keepOnly({});
    HumanPlayer* h = human(0);
    ASSERT_NE(h, nullptr);
    float x = screenOf(glm::vec3(0.3f, 0, 0.3f)).x;
    for (const DragCase& c : cases) {
        eng::Input::setPlatform(c.platform);
        // Turns add up, so each case starts again from the identity rotation, where yaw is 0.
        wb->gameObject()->setRotation(glm::quat(1, 0, 0, 0));
        frames(1); // the cue carries out what was pending
        eng::InputFrame in;
        in.mouseHeld = c.held;
        in.mouseDelta = {c.mouseDx, 0};
        in.mousePosition = c.pointerY < 0 ? screenOf(wb->gameObject()->position()) : glm::vec2(x, c.pointerY);
        in.touches = c.touches;
        engine->setInput(in);
        frames(1);
        // rotationSpeed is in degrees per axis unit per second, applied over one frame of a
        // sixtieth: 3 units turn the ball by a twentieth of rotationSpeed, 20 units by a third.
        float want = c.turnPixels * h->rotationSpeed * (1.0f / 60.0f);
        EXPECT_NEAR(yaw(), want, 1e-3f) << c.name;
        EXPECT_EQ(cue->rotatePending(), c.reaims) << c.name;
        // Releases the mouse or finger; otherwise the next case's first frame could still drag and
        // turn the ball off its fresh rotation.
        engine->setInput({});
    }
}

TEST_F(HumanTest, TheFireButtonIsDrawnOnlyInTurnWithoutAPictureAndSpaceFiresWithALogLine) {
    startMatch(true, 2, 0);
    human(0)->fireTexture = "GUI/GUI_ball01";
    frames(1);
    std::vector<eng::GuiCall> buttons;
    for (const eng::GuiCall& g : gui.calls)
        if (g.kind == eng::GuiCall::Kind::Button) buttons.push_back(g);
    ASSERT_EQ(buttons.size(), 1u) << "only the player in turn draws it";
    EXPECT_EQ(buttons[0].rect.x, 1280.0f - 200.0f);
    EXPECT_EQ(buttons[0].rect.y, 720.0f - 70.0f);
    EXPECT_EQ(buttons[0].rect.width, 64.0f);
    EXPECT_EQ(buttons[0].rect.height, 64.0f);
    EXPECT_EQ(buttons[0].texture, "");

    eng::Log::Capture log;
    pressSpace();
    frames(2);
    EXPECT_EQ(fires(), 1);
    ASSERT_EQ(log.lines().size() > 0, true);
    // The digit has to follow the nine characters of FIRE BALL directly, and the length is checked
    // before index 9 is read. The cast is needed because isdigit is undefined for negative char
    // values.
    bool logged = false;
    for (const std::string& l : log.lines())
        if (l.rfind("FIRE BALL", 0) == 0 && l.size() > 9 && std::isdigit(static_cast<unsigned char>(l[9])))
            logged = true;
    EXPECT_TRUE(logged) << "\"FIRE BALL\" and the game time";
}

TEST_F(HumanTest, AfterGameOverOnlyTheFireButtonStillShoots) {
    startMatch(true, 2, 0);
    frames(1);
    BaseGameManager::gameover("Player 1 Wins!");
    pressSpace();
    frames(2);
    EXPECT_EQ(fires(), 0);
    gui.pressNextButton = true;
    frames(2);
    EXPECT_EQ(fires(), 1);
}

TEST_F(HumanTest, ArrowKeysTurnTheAimFinelyAndMoveThePower) {
    startMatch(true, 2, 0);
    frames(2);
    auto hold = [&](eng::Key k, int n) {
        for (int i = 0; i < n; ++i) {
            eng::InputFrame f;
            f.keyHeld[int(k)] = true;
            engine->setInput(f);
            frames(1);
        }
    };
    float before = yaw();
    hold(eng::Key::Right, 30); // half a second
    EXPECT_NEAR(yaw() - before, -10.0f, 0.5f) << "Right turns the aim clockwise seen from above +y";
    hold(eng::Key::Left, 30);
    EXPECT_NEAR(yaw(), before, 0.5f);
    cue->setPowerScalar(0.5f);
    hold(eng::Key::Up, 30);
    EXPECT_NEAR(cue->powerScalar(), 0.75f, 0.02f);
    // Up added 0.25 in half a second, a rate of 0.5 per second. Four seconds of Down would take
    // off 2, far more than the 0.75 there is, so the value has to stop at the minimum.
    hold(eng::Key::Down, 240);
    EXPECT_FLOAT_EQ(cue->powerScalar(), cue->minPowerScalar); // never below the slider's end
}

TEST_F(HumanTest, NothingFiresWhileTheGameIsPaused) {
    startMatch(true, 2, 0);
    frames(1);
    // A tiny scale counts as paused as well as 0, so the guard can't be a plain test for zero.
    for (float scale : {0.0f, 0.000001f}) {
        eng::Time::setTimeScale(scale);
        pressSpace();
        frames(2);
        gui.pressNextButton = true;
        frames(2);
        EXPECT_EQ(fires(), 0) << scale;
    }
    // The time scale is global too, so it is restored. The count of 1 below also shows that the
    // presses made during the pause bring no extra shot.
    eng::Time::setTimeScale(1);
    pressSpace();
    frames(2);
    EXPECT_EQ(fires(), 1);
}

TEST_F(HumanTest, SpaceWhileTheBallsRollFiresNoShotOutOfTurnAndTheMatchGoesOn) {
    startMatch(true, 2, 0);
    keepOnly({1, 2});
    // Ball 1 stands straight ahead, 0.4 away, and ball 2 well aside, so the weakest shot meets the
    // lowest ball first and ends without a foul.
    place(wb, 0, -0.3f);
    place(ball(1), 0, 0.1f);
    place(ball(2), 0.45f, -1.1f);
    cue->setPowerScalar(cue->minPowerScalar);
    frames(1);
    recorder->clear();
    pressSpace();
    frames(2);
    ASSERT_EQ(fires(), 1);
    // Impatient: Space again and again while everything rolls.
    for (int i = 0; i < 20; ++i) {
        pressSpace();
        frames(5);
    }
    ASSERT_TRUE(awaitJudgement());
    ASSERT_TRUE(awaitTurn());
    EXPECT_EQ(fires(), 1) << "no second shot before the hand-over";
    EXPECT_EQ(recorder->starting("turn ").back(), "turn 1");
    // A request kept from those presses would show here as a cue that has left ROTATE or still has
    // a fire pending.
    EXPECT_EQ(wb->state(), PoolBall::IDLE);
    EXPECT_TRUE(wb->gameObject()->activeInHierarchy());
    EXPECT_EQ(cue->state(), PoolCue::ROTATE);
    EXPECT_FALSE(cue->firePending());

    // The next player shoots and that shot is judged like any other.
    place(wb, 0, -0.3f);
    pressSpace();
    frames(2);
    EXPECT_EQ(fires(), 2);
    ASSERT_TRUE(awaitJudgement());
    ASSERT_TRUE(awaitTurn());
    EXPECT_EQ(recorder->starting("turn ").back(), "turn 0");
}

TEST_F(HumanTest, NeitherSpaceNorTheButtonFiresDuringTheFoulPause) {
    startMatch(true, 2, 0);
    keepOnly({1, 2});
    place(wb, 0, -0.3f);
    place(ball(2), 0, 0.1f); // not the lowest: a foul
    place(ball(1), 0.45f, -1.1f);
    cue->setPowerScalar(cue->minPowerScalar);
    frames(1);
    recorder->clear();
    pressSpace();
    frames(2);
    ASSERT_TRUE(awaitJudgement());
    // Player 1 is still marked in turn while the referee pauses.
    ASSERT_TRUE(human(0)->myTurn());
    // The turn flag alone would let both presses through, so something else has to hold the shot
    // back during the pause.
    pressSpace();
    frames(2);
    gui.pressNextButton = true;
    frames(2);
    EXPECT_EQ(fires(), 1);
    ASSERT_TRUE(awaitTurn());
    EXPECT_EQ(recorder->starting("turn ").back(), "turn 1");
    // Counted again after the hand-over, because a press stored during the pause could have fired
    // once the turn changed.
    EXPECT_EQ(fires(), 1);
}
} // namespace
