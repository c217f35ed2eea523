#include "menus/MainMenuState.h"

#include "audio/MasterVolume.h"
#include "core/BaseGameManager.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/Settings.h"
#include "hud/HowToPlay.h"

namespace Baizen {

void MainMenuState::start() {
    updateGraphicsQuality();
    updateEnemy();
}

void MainMenuState::onEnable() {
    BaseGameManager::onButtonPress.add<&MainMenuState::onButtonClickCBF>(this);
}

void MainMenuState::onDisable() {
    BaseGameManager::onButtonPress.remove<&MainMenuState::onButtonClickCBF>(this);
}

void MainMenuState::onButtonClickCBF(std::string buttonID) {
    eng::Log::info(buttonID + "  buttonID");
    if (buttonID == "SinglePlayer")
        swap(configPanel, mainPanel);
    else if (buttonID == "8BallButton")
        chooseGame(0);
    else if (buttonID == "9BallButton")
        chooseGame(1);
    else if (buttonID == "Options")
        swap(optionsPanel, mainPanel);
    else if (buttonID == "OptionsBack") {
        eng::Log::info("optionsBack");
        if (eng::GameObject* p = optionsPanel.get()) p->setActive(false);
        if (eng::GameObject* p = mainPanel.get()) p->setActive(true);
    } else if (buttonID == "Player2Toggle")
        toggleEnemies();
    else if (buttonID == "GraphicsToggle")
        toggleQuality();
    else if (buttonID == "StartGame")
        handleStartGame();
    else if (buttonID == "HowToPlay") {
        if (HowToPlay* help = howToPlay.get()) help->open();
    }
}

void MainMenuState::toggleEnemies() {
    const int next = eng::Settings::getInt("Enemy", 0, 0, 2) + 1;
    eng::Settings::setInt("Enemy", next < int(enemyTextures.size()) ? next : 0);
    updateEnemy();
}

void MainMenuState::updateEnemy() {
    const int e = eng::Settings::getInt("Enemy", 0, 0, 2);
    TouchButton2* b = enemyButton.get();
    if (e >= 0 && b && e < int(enemyTextures.size())) b->setTexture(enemyTextures[size_t(e)]);
}

void MainMenuState::toggleQuality() {
    const int old = eng::RenderSettings::qualityLevel;
    if (old == 0)
        eng::RenderSettings::setQualityLevel(1);
    else if (old == 1)
        eng::RenderSettings::setQualityLevel(2);
    else if (old == 2)
        eng::RenderSettings::setQualityLevel(0);
    eng::Log::info(eng::str("toggleQuality", eng::RenderSettings::qualityLevel, " oldquality ", old));
    updateGraphicsQuality();
}

void MainMenuState::updateGraphicsQuality() {
    TouchButton2* b = graphicsQuality.get();
    const int q = eng::RenderSettings::qualityLevel;
    // A level without a picture keeps the old one rather than reading past the list.
    if (b && q >= 0 && q < int(graphicsTextures.size())) b->setTexture(graphicsTextures[size_t(q)]);
}

int MainMenuState::getLevelToLoad() {
    return eng::Settings::getInt("GameType", 0, 0, 1) + 1;
}

void MainMenuState::handleStartGame() {
    const int e = eng::Settings::getInt("Enemy", 0, 0, 2);
    BaseGameManager::connect(true, getLevelToLoad(), e == 2 ? 2 : 1, e == 1 ? 1 : 0);
}

void MainMenuState::toggleAudio() {
    MasterVolume::toggle();
}

void MainMenuState::chooseGame(int gameType) {
    eng::Settings::setInt("GameType", gameType);
    swap(configPanel, mainPanel);
}

void MainMenuState::swap(const eng::Ref<eng::GameObject>& shown, const eng::Ref<eng::GameObject>& hidden) {
    if (eng::GameObject* p = shown.get()) p->setActive(true);
    if (eng::GameObject* p = hidden.get()) p->setActive(false);
}

} // namespace Baizen
