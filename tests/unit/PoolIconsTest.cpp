// The ball icon rack on the real tables: loading the icons, the blacked-out
// groups, dimming pocketed balls and dealing the 8-ball groups once.
#include "MatchFixture.h"

#include "engine/Log.h"
#include "engine/RenderFrame.h"
#include "hud/PoolIcons8Ball.h"

using namespace Baizen;

namespace {
class PoolIconsTest : public MatchFixture {
  protected:
    void startOn(bool nineBall) {
        // Only the one picture this test gives: others a test before it may
        // have painted (the icon writer paints them all) would hide a bare icon.
        eng::Textures::clear();
        eng::Textures::put("GUI/GUI_ball01", std::make_shared<eng::Image>());
        startMatch(nineBall, 2, 0);
        rack = engine->findObjectOfType<PoolIcons>();
        ASSERT_NE(rack, nullptr);
    }
    void pocketed(PoolBall* b) { BaseGameManager::ballEnterPocket("TopLeft", b); }
    // Inset columns and tints of the icons of balls first..first+6.
    void expectBlock(int first, float x0, const glm::vec4& tint) {
        for (int k = 0; k < 7; ++k) {
            eng::ScreenQuad* q = rack->icon(first + k);
            ASSERT_NE(q, nullptr) << first + k;
            EXPECT_EQ(q->insetX, x0 + 50.0f * float(k)) << first + k;
            EXPECT_EQ(q->color, tint) << first + k;
        }
    }
    PoolIcons* rack = nullptr;
};

TEST_F(PoolIconsTest, TheEightBallSetUpLoadsEveryIconAndBlacksOutBothGroups) {
    eng::Log::Capture log;
    startOn(false);
    ASSERT_NE(dynamic_cast<PoolIcons8Ball*>(rack), nullptr);
    EXPECT_TRUE(log.contains("poolIcons16"));
    EXPECT_TRUE(log.contains("load texture GUI/GUI_ball01"));
    EXPECT_TRUE(log.contains("load texture GUI/GUI_ball15"));
    EXPECT_EQ(rack->icon(1)->texture, "GUI/GUI_ball01");
    EXPECT_EQ(rack->icon(2)->texture, "") << "a missing picture leaves the icon bare";
    EXPECT_EQ(rack->icon(16), nullptr) << "the count includes the cue ball; no icon 16";
    expectBlock(1, 600, PoolIcons8Ball::kUnknownTint);
    expectBlock(9, 100, PoolIcons8Ball::kUnknownTint);
    EXPECT_EQ(rack->icon(8)->color, PoolIcons::kSetUpTint);
}

TEST_F(PoolIconsTest, TheCueBallAndTheBlackDealNoGroups) {
    startOn(false);
    pocketed(wb);
    EXPECT_TRUE(recorder->starting("group").empty());
    for (int n = 1; n <= 15; ++n)
        EXPECT_NE(rack->icon(n)->color, PoolIcons::kPocketedTint) << n;
    pocketed(ball(8));
    EXPECT_EQ(rack->icon(8)->color, PoolIcons::kPocketedTint);
    EXPECT_TRUE(recorder->starting("group").empty());
}

struct DealCase {
    const char* name;
    int turn;
    std::vector<int> drops;
    std::vector<std::string> groups;
    int solidsAt, stripesAt; ///< first inset column of each block
};

void PrintTo(const DealCase& c, std::ostream* os) {
    *os << c.name;
}

class DealTest : public PoolIconsTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealTest, TheFirstGroupBallDownDealsTheGroupsOnce) {
    const DealCase& c = GetParam();
    startOn(false);
    BaseGameManager::playersTurn(c.turn);
    recorder->clear();
    for (int n : c.drops)
        pocketed(ball(n));
    EXPECT_EQ(recorder->starting("group"), c.groups);
    for (int n : c.drops)
        EXPECT_EQ(rack->icon(n)->color, PoolIcons::kPocketedTint) << n;
    // The undimmed icons of each block stand grey on their owner's side.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(rack->icon(1 + k)->insetX, float(c.solidsAt + 50 * k));
        EXPECT_EQ(rack->icon(9 + k)->insetX, float(c.stripesAt + 50 * k));
    }
    EXPECT_EQ(rack->icon(2)->color, PoolIcons8Ball::kGroupTint);
    EXPECT_EQ(rack->icon(10)->color, PoolIcons8Ball::kGroupTint);
}

INSTANTIATE_TEST_SUITE_P(
    Deal, DealTest,
    ::testing::Values(
        DealCase{"PlayerTwoPotsAStripe", 1, {12}, {"group 1 stripes", "group 0 solids"}, 100, 600},
        DealCase{
            "PlayerOnePotsASolidThenAStripe", 0, {3, 12}, {"group 0 solids", "group 1 stripes"}, 100, 600},
        DealCase{"PlayerOnePotsAStripe", 0, {11}, {"group 0 stripes", "group 1 solids"}, 600, 100},
        DealCase{"AThirdSeatPairsWithTheFourth", 2, {5}, {"group 2 solids", "group 3 stripes"}, 600, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolIconsTest, AGameStartBlacksTheGroupsOutAgainButDealsThemNoMore) {
    startOn(false);
    pocketed(ball(3));
    ASSERT_EQ(recorder->starting("group").size(), 2u);
    BaseGameManager::startGame();
    expectBlock(9, 100, PoolIcons8Ball::kUnknownTint);
    EXPECT_EQ(rack->icon(3)->color, PoolIcons8Ball::kUnknownTint) << "reloaded";
    recorder->clear();
    pocketed(ball(12));
    EXPECT_TRUE(recorder->starting("group").empty());
    EXPECT_EQ(rack->icon(12)->color, PoolIcons::kPocketedTint);
}

TEST_F(PoolIconsTest, TheNineBallRackOnlyDims) {
    startOn(true);
    EXPECT_EQ(dynamic_cast<PoolIcons8Ball*>(rack), nullptr);
    EXPECT_EQ(rack->icon(10), nullptr);
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(rack->icon(n)->color, PoolIcons::kSetUpTint) << n;
        // One row, ball by ball: the 8 has no place apart to hide under the 9.
        EXPECT_EQ(rack->icon(n)->insetX, 100.0f + 50.0f * float(n - 1)) << n;
    }
    pocketed(ball(5));
    EXPECT_EQ(rack->icon(5)->color, PoolIcons::kPocketedTint);
    EXPECT_TRUE(recorder->starting("group").empty());
}
} // namespace
