// The practice table in a real window, every input as SDL events the
// window reads: clicks on its buttons, a name typed through the platform's
// text input (UTF-8, spaces and all) and saved with Return, then the Load
// list scrolled by the wheel and the keys and a position loaded from it.
#include "tests/render/EnvVar.h"
#include "tests/render/GameWindow.h"

#include "app/PositionListView.h"
#include "app/PositionStore.h"
#include "app/PracticeTable.h"
#include "content/Scenes.h"
#include "core/BaseGameManager.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Settings.h"

#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using Baizen::LayoutRect;

namespace {

class PracticeWindowTest : public GameWindow {
  protected:
    void SetUp() override {
        fs::remove_all(home);
        startGame(1280, 720);
        if (IsSkipped() || HasFatalFailure()) return;
        practice = Baizen::PracticeTable::install();
        eng::Settings::setInt("nomHumans", 1);
        eng::Settings::setInt("nomAI", 0);
        Baizen::BaseGameManager::connect(true, Baizen::SceneIndex::EightBall, 1, 0);
        step(30);
        ASSERT_TRUE(Baizen::PracticeTable::inPractice());
    }
    void TearDown() override {
        GameWindow::TearDown();
        fs::remove_all(home);
    }
    // Window coordinates have their origin at the top-left; the game's at the bottom-left.
    static void mouse(Uint32 type, glm::vec2 p) {
        SDL_Event e{};
        e.type = type;
        const int x = int(p.x), y = eng::Screen::height() - int(p.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x, e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void click(const LayoutRect& r) {
        const glm::vec2 p{r.x + 0.5f * r.w, r.y + 0.5f * r.h};
        mouse(SDL_MOUSEMOTION, p);
        step(1);
        mouse(SDL_MOUSEBUTTONDOWN, p);
        step(3);
        mouse(SDL_MOUSEBUTTONUP, p);
        step(20);
    }
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        step(1);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        step(1);
    }
    void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
        step(1);
    }
    void wheel(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
        step(1);
    }
    LayoutRect control(int row) const { return practice->layout().control(row); }

    fs::path home = fs::temp_directory_path() / ("baizen-practice-window-" + std::to_string(::getpid()));
    EnvVar dataHome{"XDG_DATA_HOME", home.string()};
    Baizen::PracticeTable* practice = nullptr;
};

TEST_F(PracticeWindowTest, ANameTypedInTheWindowSavesAndTheListScrollsToIt) {
    click(control(1)); // Set up
    ASSERT_TRUE(practice->inSetUp());
    step(60);
    // Nine positions first, so the list has more than a screenful.
    std::string error;
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(
            Baizen::PositionStore::save("position-" + std::to_string(i), Baizen::Layout::ofTable(), error))
            << error;
    ASSERT_EQ(Baizen::PositionStore::names().size(), 9u);
    click(control(4));
    ASSERT_TRUE(practice->naming());
    ASSERT_TRUE(SDL_IsTextInputActive()) << "naming asks the platform for text input";
    text("Ivy ");
    text(" ");
    text("\xC3\xA9\xC3\xBC\xE6\x97\xA5\xE6\x9C\xAC"); // éü日本
    key(SDLK_RETURN);
    const std::string name = "Ivy \xC3\xA9\xC3\xBC\xE6\x97\xA5\xE6\x9C\xAC";
    EXPECT_EQ(practice->message(), "Saved as " + name);
    EXPECT_FALSE(eng::Input::textEntryWanted());

    click(control(5)); // Load
    Baizen::PositionListView* list = practice->loadList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->list().name(0), name) << "the newest on top";
    const int rows = practice->layout().listRows();
    // The wheel over the list, toward the player, to the oldest; then back.
    const LayoutRect area = practice->layout().listArea();
    mouse(SDL_MOUSEMOTION, {area.x + 0.5f * area.w, area.y + 0.5f * area.h});
    wheel(-5);
    EXPECT_EQ(list->list().first(), list->list().size() - std::size_t(rows));
    wheel(5);
    EXPECT_EQ(list->list().first(), 0u);
    // The keys: End, then Home, and Return loads the highlighted one.
    key(SDLK_END);
    EXPECT_EQ(list->list().highlight(), list->list().size() - 1);
    key(SDLK_PAGEUP);
    key(SDLK_HOME);
    EXPECT_EQ(list->list().highlight(), 0u);
    key(SDLK_RETURN);
    EXPECT_EQ(practice->message(), "Loaded " + name);
}

} // namespace
