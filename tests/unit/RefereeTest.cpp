// The shot cycle on a real 9-ball table between two people: when the turn
// stays and when it passes, the foul pause in game time, the pocketed cue
// ball, balls that never hold a shot up, and a table with one player.
#include "MatchFixture.h"

#include "engine/Log.h"

using namespace Baizen;

namespace {
// Every test here starts from a match already begun by startMatch(true, 2, 0), then arranges the
// balls, shoots and reads the recorder. The usual order is awaitJudgement, then awaitTurn, because
// some checks belong between the two.
class RefereeTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        startMatch(true, 2, 0);
    }
    // Takes the first matching entry, or -1 if there is none. Tests that measure a gap therefore
    // clear the recorder before shooting, so that an earlier announcement is not timed instead.
    double timeOf(const std::string& what) const {
        const HubRecorder::Entry* e = recorder->first(what);
        return e ? e->time : -1.0;
    }
    // Gives an empty string when no title was recorded, so a comparison fails cleanly instead of
    // calling back() on an empty vector.
    std::string lastTitle() const {
        auto t = recorder->starting("title ");
        return t.empty() ? "" : t.back();
    }
    std::string lastTurn() const {
        auto t = recorder->starting("turn ");
        return t.empty() ? "" : t.back();
    }
};

TEST_F(RefereeTest, ACleanPotKeepsTheTurnWithoutDelay) {
    keepOnly({1, 2});
    place(ball(2), -0.4f, -0.9f);
    glm::vec3 dir = lineUp(ball(1), "TopRight", 0.25f, 0.6f);
    recorder->clear();
    shoot(dir, 2.0f);
    ASSERT_TRUE(awaitJudgement());
    ASSERT_TRUE(awaitTurn());
    // Once potted, the ball is no longer found, and the lookup converts to false.
    EXPECT_FALSE(ball(1));
    EXPECT_EQ(lastTitle(), "title Player 1 turn!");
    EXPECT_EQ(lastTurn(), "turn 0");
    // The gap runs from the balls stopping to the announcement. A limit of 0.05 separates an
    // immediate turn from the pause of two seconds after a foul.
    EXPECT_LT(timeOf("title Player 1 turn!") - timeOf("stop"), 0.05);
    EXPECT_TRUE(recorder->starting("foul").empty());
    EXPECT_TRUE(player(0)->myTurn());
    EXPECT_FALSE(player(1)->myTurn());
    EXPECT_TRUE(BaseGameManager::isMyTurn(0));
}

TEST_F(RefereeTest, AShotThatPotsNothingPassesTheTurnAtOnceWithoutTheFoulFlag) {
    keepOnly({1, 2});
    place(wb, 0, -0.3f);
    // Ball 1 lies straight ahead of the cue ball, both at x 0, so a shot along z meets the lowest
    // ball first and is no foul.
    place(ball(1), 0, 0.1f);
    place(ball(2), 0.4f, -1.0f);
    recorder->clear();
    shoot({0, 0, 1}, 0.6f);
    ASSERT_TRUE(awaitJudgement());
    ASSERT_TRUE(awaitTurn());
    EXPECT_EQ(lastTitle(), "title Player 2 turn!");
    EXPECT_EQ(lastTurn(), "turn 1");
    EXPECT_LT(timeOf("title Player 2 turn!") - timeOf("stop"), 0.05);
    EXPECT_FALSE(player(1)->foul);
    EXPECT_FALSE(wb->foul);
    EXPECT_TRUE(player(1)->myTurn());
    EXPECT_FALSE(player(0)->myTurn());
    EXPECT_TRUE(BaseGameManager::isMyTurn(1));
    EXPECT_FALSE(BaseGameManager::isMyTurn(0));
}

TEST_F(RefereeTest, AFoulPassesTheTurnAfterTwoSecondsOfGameTimeAndHandsOverTheFlag) {
    keepOnly({1, 2});
    place(wb, 0, -0.3f);
    place(ball(2), 0, 0.1f); // not the lowest
    place(ball(1), 0.4f, -1.0f);
    recorder->clear();
    shoot({0, 0, 1}, 0.6f);
    ASSERT_TRUE(awaitJudgement());
    EXPECT_EQ(recorder->starting("foul"), std::vector<std::string>{"foul "});
    // Standing still while the game is paused: real frames pass, no hand-over.
    eng::Time::setTimeScale(0.0f);
    frames(300);
    EXPECT_TRUE(recorder->starting("turn ").empty());
    // Game time must run again before the wait below, since the pause cannot elapse at scale zero.
    eng::Time::setTimeScale(1.0f);
    ASSERT_TRUE(awaitTurn());
    // The 300 frozen frames must add nothing to this difference, which has to stay between 2.0 and
    // 2.05.
    double pause = timeOf("turn 1") - timeOf("stop");
    EXPECT_GE(pause, 2.0);
    EXPECT_LT(pause, 2.05);
    EXPECT_EQ(lastTitle(), "title Player 2 turn!");
    // The flag belongs to the incoming player, not to the one who fouled.
    EXPECT_TRUE(player(1)->foul);
    EXPECT_TRUE(wb->foul);
    EXPECT_TRUE(referee->foulFlag());
}

TEST_F(RefereeTest, APocketedCueBallIsBackOnItsSpotBeforeTheTurnChangeAndStaysThere) {
    keepOnly({1});
    place(ball(1), -0.4f, -0.9f);
    place(wb, 0.45f, 1.08f);
    // The expected spot is the ball's initial position, not the place near the corner it is shot
    // from.
    glm::vec3 spot = wb->initialPosition();
    shoot({1, 0, 1}, 1.0f);
    ASSERT_TRUE(awaitJudgement());
    frames(1);
    EXPECT_NEAR(glm::distance(wb->gameObject()->position(), spot), 0.0f, 1e-4f);
    EXPECT_EQ(wb->state(), PoolBall::IDLE);
    ASSERT_TRUE(awaitTurn());
    EXPECT_EQ(lastTurn(), "turn 1");
    // Checked a second time because the hand-over itself must not shift the ball.
    EXPECT_NEAR(glm::distance(wb->gameObject()->position(), spot), 0.0f, 1e-4f);
    EXPECT_TRUE(wb->gameObject()->activeInHierarchy());
    EXPECT_TRUE(wb->foul);
}

TEST_F(RefereeTest, ABallWhoseObjectIsInactiveNeverHoldsTheShotUp) {
    keepOnly({1, 2});
    place(wb, 0, -0.3f);
    place(ball(1), 0, 0.1f);
    // Deactivated after keepOnly has kept it, so the ball is still there but its object is
    // inactive.
    ball(2)->gameObject()->setActive(false);
    shoot({0, 0, 1}, 0.6f);
    EXPECT_TRUE(awaitJudgement(20.0f));
}

TEST_F(RefereeTest, TheHandOverMovesTheCueBallOnKeepingItsPlaceAndLogsIt) {
    keepOnly({1});
    place(wb, 0, -0.3f);
    place(ball(1), 0, 0.1f);
    // Capturing starts after set-up, so the counts below cover this one shot and its hand-over.
    eng::Log::Capture log;
    shoot({0, 0, 1}, 0.6f);
    ASSERT_TRUE(awaitJudgement());
    // Read between judgement and hand-over, so any movement found later comes from the hand-over.
    glm::vec3 rest = wb->gameObject()->position();
    ASSERT_TRUE(awaitTurn());
    EXPECT_EQ(log.count("doneRolling!"), 1);
    EXPECT_EQ(log.count("disable whiteBallWhiteBall"), 1);
    EXPECT_EQ(log.count("enable whiteBallWhiteBall"), 1);
    EXPECT_NEAR(glm::distance(wb->gameObject()->position(), rest), 0.0f, 1e-5f);
    EXPECT_EQ(wb->state(), PoolBall::IDLE);
    EXPECT_TRUE(wb->rigidbody()->isKinematic());
    EXPECT_EQ(wb->m_cue.get(), cue);
}

// Derives from MatchFixture directly because RefereeTest's set-up would already have started a
// match for two.
class LonePlayerTest : public MatchFixture {};

TEST_F(LonePlayerTest, EveryShotEndsWithTheSamePlayerAnnouncedAgain) {
    startMatch(true, 1, 0);
    keepOnly({1});
    place(wb, 0, -0.3f);
    place(ball(1), 0, 0.1f);
    for (int shot = 0; shot < 2; ++shot) {
        // Clearing in each round lets the comparisons below demand exactly one title and one turn
        // per shot. The balls are not placed again, so the second shot starts from where the first
        // left them.
        recorder->clear();
        shoot({0, 0, 1}, 0.4f);
        ASSERT_TRUE(awaitJudgement());
        ASSERT_TRUE(awaitTurn());
        EXPECT_EQ(recorder->starting("title "), std::vector<std::string>{"title Player 1 turn!"});
        EXPECT_EQ(recorder->starting("turn "), std::vector<std::string>{"turn 0"});
    }
}
} // namespace
