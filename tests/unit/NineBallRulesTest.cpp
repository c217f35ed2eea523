// The 9-ball rules on a real table between two people: the lowest ball
// first, the foul flag carried by a shot that touches nothing, and the nine
// won as the ninth ball down or lost early.
#include "MatchFixture.h"

#include "engine/Log.h"
#include "referee/PoolGameScript9Ball.h"

using namespace Baizen;

namespace {
// The wrong ball first names the ball that was on; a cue ball that touched
// nothing is called as a miss.
const char* kOneWasOn = "title FOUL - Failed to hit the lowest ball first! The 1 was on.";
const char* kMissed = "title FOUL - The cue ball hit no ball!";
const char* kWhite = "title FOUL - White ball pocketed!";

class NineBallTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        startMatch(true, 2, 0);
        // Tests need the 9-ball referee's own counters. If the cast fails, the fatal assertion in
        // SetUp keeps the test body from running on a null pointer.
        nine = dynamic_cast<PoolGameScript9Ball*>(referee);
        ASSERT_NE(nine, nullptr);
    }
    // Scatters the listed balls along the foot rail, out of every path.
    void keepApart(std::initializer_list<int> keep) {
        keepOnly(keep);
        // With steps of 0.12, nine balls reach from -0.55 to 0.41 along x.
        float x = -0.55f;
        for (int n : keep) {
            place(ball(n), x, -1.15f);
            x += 0.12f;
        }
    }
    // A soft straight hit on ball n, which then rolls out in open cloth.
    void hit(int n) {
        // The cue ball stands 0.4 behind ball n on the line of the shot, so n is the first ball it
        // meets.
        place(wb, 0, -0.3f);
        place(ball(n), 0, 0.1f);
        shoot({0, 0, 1}, 0.6f);
    }
    void tapNothing() {
        // Shoots towards positive z while the kept balls lie behind at z = -1.15, so the soft shot
        // meets none of them.
        place(wb, 0.3f, -0.4f);
        shoot({0, 0, 1}, 0.3f);
    }
    // Other title cards are recorded under the same prefix, so only those beginning with FOUL are
    // kept, in the order they appeared.
    std::vector<std::string> banners() const {
        std::vector<std::string> out;
        for (const std::string& t : recorder->starting("title "))
            if (t.rfind("title FOUL", 0) == 0) out.push_back(t);
        return out;
    }
    // Waits for the verdict first and the next turn second, then returns the latest turn event, or
    // an empty string if there was none.
    std::string judgeAndHandOver() {
        EXPECT_TRUE(awaitJudgement());
        EXPECT_TRUE(awaitTurn());
        auto t = recorder->starting("turn ");
        return t.empty() ? "" : t.back();
    }
    PoolGameScript9Ball* nine = nullptr;
};

// "first" is the ball struck first. PotFirst aims it at a pocket, while DropLowest puts ball 1
// down by hand after the contact; "whiteDrops" does the same with the cue ball.
struct FirstContactCase {
    const char* name;
    int first;
    enum { None, PotFirst, DropLowest } pot;
    bool whiteDrops;
    std::vector<std::string> banners;
    const char* nextTurn;
};

// GoogleTest picks this up to print a failing parameter by its name instead of its raw bytes.
void PrintTo(const FirstContactCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstContactTest : public NineBallTest, public ::testing::WithParamInterface<FirstContactCase> {};

TEST_P(FirstContactTest, TheLowestBallMustBeStruckFirst) {
    const FirstContactCase& c = GetParam();
    keepApart({1, 2, 3});
    eng::Log::Capture log;
    recorder->clear();
    if (c.pot == FirstContactCase::PotFirst) {
        glm::vec3 dir = lineUp(ball(c.first), "TopRight", 0.25f, 0.6f);
        shoot(dir, 2.0f);
    } else {
        hit(c.first);
    }
    if (c.pot == FirstContactCase::DropLowest) {
        // Ball 1 must still be on the table when ball 2 is touched. Dropped sooner, it would leave
        // 2 as the lowest ball and the contact would be legal.
        ASSERT_TRUE(engine->runUntil([&] { return log.count("m_ballIndex2 getLowesBall() + 1") == 1; }, 3));
        dropInto(ball(1), "BottomLeft");
    }
    if (c.whiteDrops) dropInto(wb, "MiddleLeft");
    EXPECT_EQ(judgeAndHandOver(), c.nextTurn);
    EXPECT_EQ(banners(), c.banners);
    // However many rules a shot breaks, one foul is reported: the case with ball 2 first and the
    // cue ball down expects the white-ball banner alone.
    EXPECT_EQ(recorder->starting("foul").size(), c.banners.empty() ? 0u : 1u);
    ASSERT_NE(referee->currentPlayer(), nullptr);
    EXPECT_EQ(referee->currentPlayer()->foul, !c.banners.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lowest, FirstContactTest,
    ::testing::Values(
        FirstContactCase{"LowestAndNothingDrops", 1, FirstContactCase::None, false, {}, "turn 1"},
        FirstContactCase{"LowestAndPotted", 1, FirstContactCase::PotFirst, false, {}, "turn 0"},
        FirstContactCase{
            "HigherFirstThenTheLowestDrops", 2, FirstContactCase::DropLowest, false, {kOneWasOn}, "turn 1"},
        FirstContactCase{
            "HigherFirstAndTheCueBallDrops", 2, FirstContactCase::None, true, {kWhite}, "turn 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NineBallTest, AShotTouchingNothingKeepsTheFoulFlagOfTheShotBefore) {
    keepApart({1, 2, 3});
    struct Step {
        bool touchLowest, touchOther;
        std::vector<std::string> banners;
        const char* nextTurn;
    };
    const Step steps[] = {
        {false, false, {}, "turn 1"},        // nothing touched on a clean table: no foul
        {false, true, {kOneWasOn}, "turn 0"}, // ball 2 first: foul
        {false, false, {kMissed}, "turn 1"},  // nothing touched after a foul: still one
        {true, false, {}, "turn 0"},         // the lowest first clears it
        {false, false, {}, "turn 1"},        // and nothing touched after that is no foul
    };
    int i = 0;
    for (const Step& s : steps) {
        recorder->clear();
        if (s.touchLowest)
            hit(1);
        else if (s.touchOther)
            hit(2);
        else
            tapNothing();
        EXPECT_EQ(judgeAndHandOver(), s.nextTurn) << "step " << i;
        EXPECT_EQ(banners(), s.banners) << "step " << i;
        // Put the struck ball back out of the way for the next step.
        keepApart({1, 2, 3});
        ++i;
    }
}

TEST_F(NineBallTest, TheNineDroppedEarlyLosesEvenOnALegalShotAndStopsTheReferee) {
    keepApart({1, 2, 9});
    eng::Log::Capture log;
    recorder->clear();
    hit(1);
    // The legal contact with ball 1 has to be on record before the nine falls, so the loss cannot
    // be put down to a foul.
    ASSERT_TRUE(engine->runUntil([&] { return log.count("m_ballIndex1 getLowesBall() + 1") == 1; }, 3));
    dropInto(ball(9), "TopLeft");
    EXPECT_EQ(recorder->starting("gameover"), std::vector<std::string>{"gameover Player 1 Loses!"});
    EXPECT_TRUE(log.contains("enterPocket9  m_totalBallsPocketed 1"));
    // Long enough for the balls to settle; the referee must still not judge the shot, stop it or
    // pass the turn.
    frames(600);
    EXPECT_EQ(log.count("doneRolling!"), 0);
    EXPECT_TRUE(recorder->starting("stop").empty());
    EXPECT_TRUE(recorder->starting("turn ").empty());
}

TEST_F(NineBallTest, TheNineAsTheNinthBallDownWinsEvenInAFoulShot) {
    keepApart({1, 2, 3, 4, 5, 6, 7, 8, 9});
    eng::Log::Capture log;
    hit(2);
    ASSERT_TRUE(engine->runUntil([&] { return log.count("m_ballIndex2 getLowesBall() + 1") == 1; }, 3));
    // Makes sure the foul is standing, so the win below is shown to come in spite of it.
    ASSERT_TRUE(referee->foulFlag());
    const char* pockets[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    // Spreads the eight balls over the corner pockets: ball 1 goes to TopRight, ball 4 back to
    // TopLeft. The nine is then the ninth ball down.
    for (int n = 1; n <= 8; ++n)
        dropInto(ball(n), pockets[n % 4]);
    EXPECT_TRUE(recorder->starting("gameover").empty());
    EXPECT_EQ(nine->totalBallsPocketed(), 8);
    dropInto(ball(9), "MiddleRight");
    EXPECT_EQ(recorder->starting("gameover"), std::vector<std::string>{"gameover Player 1 Wins!"});
    EXPECT_TRUE(log.contains("enterPocket9  m_totalBallsPocketed 9"));
}

TEST_F(NineBallTest, WithOnlyTheNineLeftTouchingItFirstIsLegal) {
    keepApart({9});
    EXPECT_EQ(nine->getLowestPoolBall(), 9);
    eng::Log::Capture log;
    hit(9);
    EXPECT_EQ(judgeAndHandOver(), "turn 1");
    EXPECT_TRUE(banners().empty());
    EXPECT_TRUE(log.contains("hitBall9"));
    keepOnly({});
    // With no ball left the result is 1000, higher than any ball number.
    EXPECT_EQ(nine->getLowestPoolBall(), 1000);
}
} // namespace
