// The sound button shows whether the game is heard, through every toggle.
#include "TestSupport.h"

#include "content/MatchPanels.h"
#include "core/BaseGameManager.h"
#include "engine/Renderers.h"

namespace {
TEST_F(EngineFixture, TheSoundButtonShowsTheStoredVolume) {
    engine->beginBuild();
    Baizen::MatchPanels::build();
    engine->endBuild(nullptr);
    frames(1);
    eng::ScreenQuad* quad = engine->find("AudioToggle")->getComponent<eng::ScreenQuad>();
    const std::string heard = quad->texture;
    ASSERT_FALSE(heard.empty());
    // First run: nothing stored, the game is heard; the first press stores 1.
    Baizen::BaseGameManager::buttonPress("AudioToggle");
    EXPECT_EQ(quad->texture, heard);
    Baizen::BaseGameManager::buttonPress("AudioToggle");
    EXPECT_EQ(eng::Settings::getFloat("AudioVolume", -1), 0.0f);
    EXPECT_NE(quad->texture, heard);
    EXPECT_TRUE(eng::Textures::has(quad->texture));
    Baizen::BaseGameManager::buttonPress("AudioToggle");
    EXPECT_EQ(quad->texture, heard);
}
} // namespace
