#include "hud/PausePanel.h"

#include "core/BaseGameManager.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/Time.h"

namespace Baizen {

void PausePanel::onEnable() {
    BaseGameManager::onButtonPress.add<&PausePanel::onButtonClickCBF>(this);
}

void PausePanel::onDisable() {
    BaseGameManager::onButtonPress.remove<&PausePanel::onButtonClickCBF>(this);
}

void PausePanel::onButtonClickCBF(std::string buttonID) {
    if (buttonID == "AudioToggle")
        toggleAudio();
    else if (buttonID == "Pause")
        togglePause();
    else if (buttonID == "Restart")
        leaveTo(eng::engine().sceneIndex());
    else if (buttonID == "Main Menu")
        leaveTo(0);
}

void PausePanel::toggleAudio() {
    // A first run has no stored volume and plays at full volume, so reading
    // the absent key as 0 makes the first press store 1 and keep the sound.
    const float v = eng::Settings::getFloat("AudioVolume", 0.0f);
    eng::Settings::setFloat("AudioVolume", v == 0.0f ? 1.0f : 0.0f);
    BaseGameManager::toggleAudio();
}

void PausePanel::togglePause() {
    // Only its own two values; the standard-UI pause's tiny scale is left alone.
    const float s = eng::Time::timeScale();
    if (s == 0.0f)
        eng::Time::setTimeScale(1.0f);
    else if (s == 1.0f)
        eng::Time::setTimeScale(0.0f);
}

void PausePanel::leaveTo(int sceneIndex) {
    eng::Time::setTimeScale(1.0f);
    eng::engine().loadScene(sceneIndex);
}

} // namespace Baizen
