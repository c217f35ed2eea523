#include "hud/ResultsState.h"

#include "core/BaseGameManager.h"
#include "engine/Engine.h"
#include "hud/GameplayScript.h"

namespace Baizen {

void ResultsState::start() {
    if (eng::GameObject* p = gameoverPanel.get()) p->setActive(false);
}

void ResultsState::onEnable() {
    BaseGameManager::onGameOver.add<&ResultsState::onGameOver>(this);
    BaseGameManager::onButtonPress.add<&ResultsState::onButtonClickCBF>(this);
}

void ResultsState::onDisable() {
    BaseGameManager::onGameOver.remove<&ResultsState::onGameOver>(this);
    BaseGameManager::onButtonPress.remove<&ResultsState::onButtonClickCBF>(this);
}

void ResultsState::onGameOver(std::string) {
    if (eng::GameObject* b = pauseButton.get()) b->setActive(false);
    // Without a GameplayScript in the scene there are no panels to open.
    GameplayScript* script = GameplayScript::gameScript.get();
    if (winnerLabel && script) script->OnLevelComplete();
    if (gameoverPanel && script) script->GameOver();
}

void ResultsState::onButtonClickCBF(std::string buttonID) {
    if (buttonID == "Restart")
        eng::engine().loadScene(eng::engine().sceneIndex());
    else if (buttonID == "Main Menu")
        eng::engine().loadScene(0);
}

} // namespace Baizen
