#include "MatchFixture.h"
#include "referee/PoolGameScript9Ball.h"
using namespace Baizen;
TEST_F(MatchFixture, ExploreAIMatch) {
    eng::Log::setStderrLevel(eng::LogLevel::Off);
    startMatch(true, 0, 2);
    bool over = engine->runUntil([&] { return referee->isGameOver(); }, 900.0f);
    for (auto& e : recorder->entries) if (e.what != "fire" && e.what != "stop") printf("%.2f %s\n", e.time, e.what.c_str());
    EXPECT_TRUE(over);
}
TEST_F(MatchFixture, ExplorePot) {
    startMatch(true, 2, 0);
    keepOnly({1, 2});
    glm::vec3 dir = lineUp(ball(1), "TopRight", 0.25f, 0.6f);
    place(ball(2), -0.3f, -0.5f);
    frames(1);
    shoot(dir, 2.0f);
    EXPECT_TRUE(awaitJudgement());
    EXPECT_TRUE(awaitTurn());
    for (auto& e : recorder->entries) printf("%.2f %s\n", e.time, e.what.c_str());
}
