// How to play opens from the main menu and from the paused match panel, by
// the pointer as a person opens it, turns its pages, and closes by its button
// or Escape back to where it was opened.
#include "ButtonPresses.h"
#include "ScreenLayoutSupport.h"
#include "TestSupport.h"

#include "engine/Input.h"
#include "engine/Renderers.h"
#include "engine/Settings.h"
#include "hud/HowToPlay.h"
#include "players/HumanPlayer.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class HowToPlayTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layout_test::registerScreens(*engine);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        eng::Time::setTimeScale(1.0f);
    }
    bool shown(const std::string& name) const {
        for (eng::GameObject* o : engine->objects())
            if (o->name() == name && o->activeInHierarchy()) return true;
        return false;
    }
    std::string heading() const {
        return engine->find("HowToPlayHeading")->getComponent<eng::TextLabel>()->text;
    }
    void escape() {
        eng::InputFrame f;
        f.keyDown[int(eng::Key::Escape)] = f.keyHeld[int(eng::Key::Escape)] = true;
        engine->setInput(f);
        frames(1);
        engine->setInput({});
        frames(1);
    }
    void click(const std::string& name) { ButtonPresses::click(*engine, name, true); }
    void tap(const std::string& id) { ButtonPresses::tap(*engine, id); }
    Baizen::HumanPlayer* human() const { return engine->findObjectOfType<Baizen::HumanPlayer>(); }
    void openMatch() {
        eng::Settings::setInt("nomHumans", 1);
        eng::Settings::setInt("nomAI", 1);
        engine->loadSceneNow(1);
        ASSERT_TRUE(engine->runUntil([&] { return human() && human()->myTurn(); }, 5.0f));
        frames(2);
    }
};

TEST_F(HowToPlayTest, FromTheMenuItOpensTurnsItsPagesAndClosesBackToTheMenu) {
    engine->loadSceneNow(0);
    frames(2);
    tap("HowToPlay");
    ASSERT_TRUE(shown("HowToPlayPanel"));
    EXPECT_FALSE(shown("MainPanel"));
    EXPECT_EQ(heading(), "Controls (1/6)");
    click("HowToPlayNext");
    EXPECT_EQ(heading(), "More controls (2/6)");
    click("HowToPlayPrevious");
    click("HowToPlayPrevious");
    EXPECT_EQ(heading(), "9-ball: where it differs (6/6)") << "the pages go round";
    click("HowToPlayClose");
    EXPECT_FALSE(shown("HowToPlayPanel"));
    EXPECT_TRUE(shown("MainPanel"));
    // Opened again it starts at the first page, and Escape closes it too.
    tap("HowToPlay");
    EXPECT_EQ(heading(), "Controls (1/6)");
    escape();
    EXPECT_FALSE(shown("HowToPlayPanel"));
    EXPECT_TRUE(shown("MainPanel"));
}

TEST_F(HowToPlayTest, FromThePausedMatchItClosesBackToThePausedPanelStillPaused) {
    openMatch();
    tap("Pause");
    ASSERT_TRUE(shown("PausePanelUi"));
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Close");
        click("HowToPlayUi");
        ASSERT_TRUE(shown("HowToPlayPanel"));
        EXPECT_FALSE(shown("PausePanelUi")) << "opened in the paused panel's place";
        frames(3);
        EXPECT_TRUE(shown("HowToPlayPanel")) << "the pause does not come back over it";
        if (byEscape)
            escape();
        else
            click("HowToPlayClose");
        EXPECT_FALSE(shown("HowToPlayPanel"));
        EXPECT_TRUE(shown("PausePanelUi"));
        EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "still paused";
    }
    // Escape on the paused panel itself still resumes.
    escape();
    EXPECT_FALSE(shown("PausePanelUi"));
}

} // namespace
