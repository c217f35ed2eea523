#include "app/ScreenOpener.h"

#include "app/LayoutFile.h"
#include "app/ShotDriver.h"
#include "content/Scenes.h"
#include "core/BaseGameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "menus/MainMenuState.h"
#include "players/BasePlayer.h"
#include "referee/PoolGameScript.h"

namespace Baizen {
namespace {
constexpr float kDt = 1.0f / 60.0f;
// A scene is up within a few frames of being asked for, its first turn
// within a few seconds.
constexpr int kSceneFrames = 30;
constexpr int kFirstTurnFrames = 300;
// The deciding shot rolls for a few seconds; far past that, something is wrong.
constexpr double kEndWithin = 60.0;

// The deciding ball near the right-hand middle pocket, the cue ball on the
// centre spot: a half-power shot toward +x drops it. Either ends the match at
// once, lost by the shooter: the black before a group in 8-ball, the nine
// with the 1 still on the table in 9-ball.
constexpr const char* kEightBallEnd =
    R"({"cueBall": [0.0, 0.0], "balls": {"8": [0.45, 0.0], "1": [-0.3, 0.8], "9": [-0.3, -0.8]}})";
constexpr const char* kNineBallEnd = R"({"cueBall": [0.0, 0.0], "balls": {"9": [0.45, 0.0], "1": [-0.3, 0.8]}})";
constexpr ScriptedShot kDecidingShot{90.0f, 0.5f};

bool frameUntil(eng::Engine& engine, int maxFrames, bool (*done)(eng::Engine&)) {
    for (int i = 0; i < maxFrames && !done(engine); ++i)
        engine.frame(kDt);
    return done(engine);
}

bool aPlayerToPlay(eng::Engine& engine) {
    for (BasePlayer* p : engine.findObjectsOfType<BasePlayer>())
        if (p->myTurn()) return true;
    return false;
}

bool menuListening(eng::Engine& engine) {
    MainMenuState* menu = engine.findObjectOfType<MainMenuState>();
    return menu && menu->isActiveAndEnabled();
}
} // namespace

std::string ScreenOpener::screenOf(const Options& o) {
    if (!o.screen.empty()) return o.screen;
    return o.game.empty() ? "menu" : "match";
}

bool ScreenOpener::open(eng::Engine& engine, const Options& o, std::string& error) {
    engine.frame(kDt); // the run's loader starts
    const std::string screen = screenOf(o);
    if (screen == "menu" || screen == "setup") {
        engine.loadScene(SceneIndex::Menu);
        return screen == "menu" || openSetUp(engine, o.nineBall(), error);
    }
    // Listening before the match starts, as the headless runner's driver
    // does, so the first turn reaches it.
    eng::GameObject* driver = screen == "end" ? endShotDriver(engine) : nullptr;
    BaseGameManager::connect(true, o.nineBall() ? SceneIndex::NineBall : SceneIndex::EightBall, o.humans(),
                             o.computers());
    if (screen == "paused") return pauseTheMatch(engine, error);
    if (!driver) return true;
    const bool ended = playToTheEnd(engine, o.nineBall(), error);
    engine.destroy(driver);
    return ended;
}

bool ScreenOpener::openSetUp(eng::Engine& engine, bool nineBall, std::string& error) {
    engine.frame(kDt); // the menu scene loads at this frame's end
    if (!frameUntil(engine, kSceneFrames, menuListening)) {
        error = "--screen setup: the menu did not open";
        return false;
    }
    // The same press as a tap on the game's button.
    BaseGameManager::buttonPress(nineBall ? "9BallButton" : "8BallButton");
    return true;
}

bool ScreenOpener::pauseTheMatch(eng::Engine& engine, std::string& error) {
    engine.frame(kDt); // the match scene loads at this frame's end
    if (!frameUntil(engine, kFirstTurnFrames, aPlayerToPlay)) {
        error = "--screen paused: no player took the first turn";
        return false;
    }
    // The same press as a tap on the match's pause button.
    BaseGameManager::buttonPress("Pause");
    return true;
}

eng::GameObject* ScreenOpener::endShotDriver(eng::Engine& engine) {
    eng::GameObject* go = engine.createObject("EndShotDriver");
    auto* driver = go->addComponent<ShotDriver>();
    driver->shots = {kDecidingShot};
    driver->say = [](const std::string& line) { eng::Log::info(line); };
    engine.dontDestroyOnLoad(go);
    return go;
}

bool ScreenOpener::playToTheEnd(eng::Engine& engine, bool nineBall, std::string& error) {
    engine.frame(kDt); // the loader's scene load happens at this frame's end
    engine.frame(kDt); // the table, referee and players start
    Layout layout;
    if (!engine.findObjectOfType<PoolGameScript>()) {
        error = "--screen end: the match did not open";
        return false;
    }
    if (!Layout::parse(nineBall ? kNineBallEnd : kEightBallEnd, nineBall, layout, error)) {
        error = "--screen end: " + error;
        return false;
    }
    layout.apply();
    const double start = eng::Time::time();
    for (;;) {
        PoolGameScript* referee = engine.findObjectOfType<PoolGameScript>();
        if (referee && referee->isGameOver()) return true;
        if (!referee || eng::Time::time() - start > kEndWithin) {
            error = "--screen end: the deciding shot did not end the match";
            return false;
        }
        engine.frame(kDt);
    }
}

} // namespace Baizen
