// The end panel says why the match ended, from the deciding shot played on
// a real table: the black or the nine that dropped, who sent it down, whether
// the shooter's group was cleared, and the match's figures beside it.
#include "MatchFixture.h"

#include "content/MatchPanels.h"

using namespace Baizen;

namespace {

class MatchEndReasonTest : public MatchFixture {
  protected:
    void begin(bool nineBall) {
        startMatch(nineBall, 2, 0);
        MatchPanels::buildGameplayPanels();
        frames(1);
    }
    std::string line(const std::string& name) const {
        eng::GameObject* o = engine->find("LevelCompletePanel")->findChild(name);
        return o ? o->getComponent<eng::TextLabel>()->text : "(none)";
    }
    std::string reason() const { return line("Reason") + " " + line("ReasonMeaning"); }
    // Pots ball n into the top-right pocket with a real shot and lets it drop.
    void pot(int n) {
        glm::vec3 dir = lineUp(ball(n), "TopRight", 0.25f, 0.6f);
        shoot(dir, 2.0f);
    }
};

struct BlackCase {
    const char* name;
    std::vector<int> balls;
    bool solidsDealt;
    bool scratch; ///< the cue ball goes down in the same shot, before the 8
    const char* reason;
};

void PrintTo(const BlackCase& c, std::ostream* os) {
    *os << c.name;
}

class BlackEndsTest : public MatchEndReasonTest, public ::testing::WithParamInterface<BlackCase> {};

TEST_P(BlackEndsTest, TheBlackSaysWhetherTheShootersGroupWasClearedFirst) {
    const BlackCase& c = GetParam();
    begin(false);
    for (Baizen::PoolBall* b : engine->findObjectsOfType<Baizen::PoolBall>())
        if (b != wb && std::find(c.balls.begin(), c.balls.end(), b->ballIndex) == c.balls.end())
            engine->destroy(b->gameObject());
    frames(1);
    place(ball(9), -0.5f, -1.1f);
    if (ball(1)) place(ball(1), 0.5f, -1.1f);
    // The groups as the icon rack deals them after a first ball down.
    if (c.solidsDealt) {
        BaseGameManager::setStripesOrSolids(0, false);
        BaseGameManager::setStripesOrSolids(1, true);
    }
    pot(8);
    // Game over stands the match still, so only a cue ball down before the 8
    // counts: it drops once it has sent the 8 on its way.
    if (c.scratch) {
        const glm::vec3 black = ball(8)->gameObject()->position();
        ASSERT_TRUE(engine->runUntil(
            [&] { return glm::distance(ball(8)->gameObject()->position(), black) > 0.01f; }, 2));
        dropInto(wb, "BottomLeft");
    }
    ASSERT_TRUE(engine->runUntil([&] { return !recorder->starting("gameover").empty(); }, 10));
    frames(30);
    EXPECT_EQ(reason(), c.reason);
    EXPECT_EQ(line("FiguresPlayer1"), "Player 1: 1 shot, 1 pocketed, 0 fouls");
    EXPECT_EQ(line("FiguresPlayer2"), "Player 2: 0 shots, 0 pocketed, 0 fouls");
}

INSTANTIATE_TEST_SUITE_P(
    Black, BlackEndsTest,
    ::testing::Values(
        BlackCase{"OpenTable", {1, 8, 9}, false, false,
                  "Player 1 pocketed the 8 on an open table — Player 2 wins"},
        BlackCase{"SolidLeft", {1, 8, 9}, true, false,
                  "Player 1 pocketed the 8 before clearing solids — Player 2 wins"},
        BlackCase{"SolidsCleared", {8, 9}, true, false,
                  "Player 1 pocketed the 8 after clearing solids — Player 1 wins"},
        // Here a scratch with the 8 neither wins nor loses: the group decides.
        BlackCase{"SolidsClearedAndTheCueBallToo", {8, 9}, true, true,
                  "Player 1 pocketed the 8 and the cue ball after clearing solids — Player 1 wins"},
        BlackCase{"SolidLeftAndTheCueBallToo", {1, 8, 9}, true, true,
                  "Player 1 pocketed the 8 and the cue ball before clearing solids — Player 2 wins"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchEndReasonTest, TheNineWinsAsTheLastBallAndLosesEarly) {
    begin(true);
    keepOnly({1, 9});
    place(ball(1), -0.5f, -1.1f);
    // A foul first, for the figures: the cue ball into a middle pocket.
    place(wb, 0.3f, 0.0f);
    shoot({1, 0, 0}, 1.0f);
    ASSERT_TRUE(awaitJudgement());
    ASSERT_TRUE(awaitTurn());
    pot(9); // Player 2 drops the 9 with the 1 still up
    ASSERT_TRUE(engine->runUntil([&] { return !recorder->starting("gameover").empty(); }, 10));
    frames(30);
    EXPECT_EQ(reason(), "Player 2 pocketed the 9 with balls still on the table — Player 1 wins");
    EXPECT_EQ(line("FiguresPlayer1"), "Player 1: 1 shot, 0 pocketed, 1 foul");
    EXPECT_EQ(line("FiguresPlayer2"), "Player 2: 1 shot, 1 pocketed, 0 fouls");
}

TEST_F(MatchEndReasonTest, TheNineAsTheNinthBallDownWins) {
    begin(true);
    keepOnly({1, 2, 3, 4, 5, 6, 7, 8, 9});
    float x = -0.55f;
    for (int n = 1; n <= 8; ++n, x += 0.12f)
        place(ball(n), x, -1.15f);
    // The eight other balls down in the first shot, the 9 with the second.
    place(wb, 0, -0.3f);
    shoot({0, 0, 1}, 0.3f);
    const char* pockets[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    for (int n = 1; n <= 8; ++n)
        dropInto(ball(n), pockets[n % 4]);
    ASSERT_TRUE(awaitJudgement());
    ASSERT_TRUE(awaitTurn());
    pot(9);
    ASSERT_TRUE(engine->runUntil([&] { return !recorder->starting("gameover").empty(); }, 10));
    frames(30);
    EXPECT_EQ(recorder->starting("gameover"), std::vector<std::string>{"gameover Player 1 Wins!"});
    EXPECT_EQ(reason(), "Player 1 pocketed the 9 as the last ball — Player 1 wins");
    EXPECT_EQ(line("FiguresPlayer1"), "Player 1: 2 shots, 9 pocketed, 0 fouls");
}

// A table laid out with fewer balls (a position, a drill) is a game in
// progress: there the 9 is the last ball once every other one on it is down.
TEST_F(MatchEndReasonTest, OnATableLaidOutWithFewerBallsTheNineDownLastWins) {
    begin(true);
    keepOnly({4, 9});
    place(ball(4), 0.4f, 0.9f);
    place(wb, 0.4f, 0.5f);
    shoot({0, 0, 1}, 1.0f);
    dropInto(ball(4), "TopRight");
    ASSERT_TRUE(awaitJudgement());
    ASSERT_TRUE(awaitTurn());
    EXPECT_TRUE(recorder->starting("gameover").empty());
    pot(9);
    ASSERT_TRUE(engine->runUntil([&] { return !recorder->starting("gameover").empty(); }, 10));
    frames(30);
    EXPECT_EQ(recorder->starting("gameover").back().rfind(" Wins!"),
              recorder->starting("gameover").back().size() - 6)
        << recorder->starting("gameover").back();
    EXPECT_NE(reason().find("as the last ball"), std::string::npos) << reason();
}

} // namespace
