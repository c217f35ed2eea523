// The 8-ball rules on a real table between two people: the break and the
// cushion rule with their banners, the pocketed cue ball, and the black won
// or lost by the shooter's group.
#include "MatchFixture.h"

#include "engine/Log.h"

using namespace Baizen;

namespace {
const char* kWhite = "title FOUL - White ball pocketed!";
const char* kBreak = "title FOUL - At least 4 balls must hit the wall after a break!";
const char* kMissed = "title FOUL - The cue ball hit no ball!";

class EightBallTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        startMatch(false, 2, 0);
        // Solids 1 and 2, the black, and four stripes that stand for the
        // cushion contacts; each alone and out of every path.
        keepOnly({1, 2, 8, 9, 10, 11, 13});
        place(ball(9), -0.5f, -1.1f);
        place(ball(10), -0.2f, -1.1f);
        place(ball(11), 0.2f, -1.1f);
        place(ball(13), 0.5f, -1.1f);
        place(ball(8), -0.5f, 0.3f);
        place(ball(2), -0.5f, 0.6f);
    }
    // Balls that touched a cushion during the shot, as the contact marks them.
    void markCushions(int n) {
        int numbers[] = {9, 10, 11, 13};
        for (int i = 0; i < n && i < 4; ++i)
            ball(numbers[i])->hitWall = true;
    }
    // A soft roll into open cloth that touches nothing.
    void tap() {
        place(wb, 0.3f, -0.4f);
        shoot({0, 0, 1}, 0.3f);
    }
    void potOne() {
        glm::vec3 dir = lineUp(ball(1), "TopRight", 0.25f, 0.6f);
        shoot(dir, 2.0f);
    }
    std::vector<std::string> banners() const {
        std::vector<std::string> out;
        for (const std::string& t : recorder->starting("title "))
            if (t.rfind("title FOUL", 0) == 0) out.push_back(t);
        return out;
    }
    // Judges the shot and waits for the hand-over; returns the turn announced.
    std::string judgeAndHandOver() {
        EXPECT_TRUE(awaitJudgement());
        EXPECT_TRUE(awaitTurn());
        auto t = recorder->starting("turn ");
        return t.empty() ? "" : t.back();
    }
    void legalBreak() {
        markCushions(4);
        tap();
        judgeAndHandOver();
        recorder->clear();
    }
};

struct ShotCase {
    const char* name;
    int cushions;
    bool pot;
    bool whiteDrops;
    std::vector<std::string> banners;
    const char* nextTurn;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

class BreakTest : public EightBallTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(BreakTest, JudgesTheBreakByTheCushionsOfTheBallsLeftOnTheTable) {
    const ShotCase& c = GetParam();
    markCushions(c.cushions);
    // A ball that touched a cushion and then dropped is not on the table.
    if (c.pot) ball(1)->hitWall = true;
    recorder->clear();
    if (c.pot)
        potOne();
    else
        tap();
    EXPECT_EQ(judgeAndHandOver(), c.nextTurn);
    EXPECT_EQ(banners(), c.banners);
    bool foul = !c.banners.empty();
    EXPECT_EQ(recorder->starting("foul").size(), foul ? 1u : 0u);
    EXPECT_EQ(player(1)->foul, foul);
    EXPECT_EQ(wb->foul, foul);
    for (int n : {9, 10, 11, 13})
        EXPECT_FALSE(ball(n)->hitWall) << "marks are cleared for the next shot";
}

INSTANTIATE_TEST_SUITE_P(
    Break, BreakTest,
    ::testing::Values(ShotCase{"FourCushions", 4, false, false, {}, "turn 1"},
                      ShotCase{"ThreeCushionsAndAPot", 3, true, false, {kBreak}, "turn 1"},
                      ShotCase{"NothingAtAll", 0, false, false, {kMissed}, "turn 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EightBallTest, TheFoulPauseFollowsABreakFoul) {
    markCushions(3);
    recorder->clear();
    tap();
    ASSERT_TRUE(awaitJudgement());
    double judged = eng::Time::time();
    ASSERT_TRUE(awaitTurn());
    EXPECT_GE(eng::Time::time() - judged, 2.0);
}

class AfterBreakTest : public EightBallTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(AfterBreakTest, NeedsACushionOrAPotAndNoPocketedCueBall) {
    const ShotCase& c = GetParam();
    legalBreak(); // player 2 is in turn now
    markCushions(c.cushions);
    if (c.pot)
        potOne();
    else
        tap();
    if (c.whiteDrops) dropInto(wb, "BottomLeft");
    EXPECT_EQ(judgeAndHandOver(), c.nextTurn);
    EXPECT_EQ(banners(), c.banners);
    ASSERT_NE(referee->currentPlayer(), nullptr);
    EXPECT_EQ(referee->currentPlayer()->foul, !c.banners.empty());
}

INSTANTIATE_TEST_SUITE_P(
    AfterBreak, AfterBreakTest,
    ::testing::Values(ShotCase{"PotWithoutCushionKeepsTheTurn", 0, true, false, {}, "turn 1"},
                      ShotCase{"CushionWithoutPotPasses", 1, false, false, {}, "turn 0"},
                      ShotCase{"NothingIsAFoul", 0, false, false, {kMissed}, "turn 0"},
                      ShotCase{"CueBallWithAPotIsAFoulAndPasses", 1, true, true, {kWhite}, "turn 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EightBallTest, TheBlackOnTheBreakLosesAndEndsTheShotThere) {
    eng::Log::Capture log;
    recorder->clear();
    tap();
    dropInto(ball(8), "TopLeft");
    EXPECT_EQ(recorder->starting("gameover"), std::vector<std::string>{"gameover Player 1 Loses!"});
    EXPECT_TRUE(referee->isGameOver());
    frames(600);
    EXPECT_EQ(log.count("doneRolling!"), 0);
    EXPECT_TRUE(recorder->starting("stop").empty());
    EXPECT_TRUE(recorder->starting("foul").empty());
    EXPECT_TRUE(recorder->starting("turn ").empty());
    EXPECT_TRUE(player(0)->gameOver());
}

struct BlackCase {
    const char* name;
    std::vector<int> drops; ///< ball numbers in pocket order; 0 is the cue ball
    const char* result;
};

void PrintTo(const BlackCase& c, std::ostream* os) {
    *os << c.name;
}

class BlackTest : public EightBallTest, public ::testing::WithParamInterface<BlackCase> {};

TEST_P(BlackTest, WinsOnlyWithTheShootersGroupCleared) {
    // The break pots ball 1: player 1 takes the solids and plays on, with
    // ball 2 the last solid on the table.
    markCushions(4);
    potOne();
    ASSERT_EQ(judgeAndHandOver(), "turn 0");
    ASSERT_EQ(player(0)->greaterThen8(), -1);
    recorder->clear();
    tap();
    const char* pockets[] = {"TopLeft", "BottomLeft", "MiddleLeft"};
    int i = 0;
    for (int n : GetParam().drops)
        dropInto(n == 0 ? static_cast<PoolBall*>(wb) : ball(n), pockets[i++]);
    EXPECT_EQ(recorder->starting("gameover"), std::vector<std::string>{GetParam().result});
}

INSTANTIATE_TEST_SUITE_P(
    Black, BlackTest,
    ::testing::Values(BlackCase{"AfterTheLastSolid", {2, 8}, "gameover Player 1 Wins!"},
                      BlackCase{"BeforeTheLastSolid", {8, 2}, "gameover Player 1 Loses!"},
                      BlackCase{"WithTheCueBallOnceCleared", {2, 8, 0}, "gameover Player 1 Wins!"}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
