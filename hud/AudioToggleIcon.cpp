#include "hud/AudioToggleIcon.h"

#include "core/BaseGameManager.h"
#include "engine/Renderers.h"
#include "engine/Settings.h"

namespace Baizen {

void AudioToggleIcon::onEnable() {
    BaseGameManager::onToggleAudio.add<&AudioToggleIcon::onToggleAudio>(this);
}
void AudioToggleIcon::onDisable() {
    BaseGameManager::onToggleAudio.remove<&AudioToggleIcon::onToggleAudio>(this);
}

void AudioToggleIcon::onToggleAudio() {
    // The sound plays at the stored volume, which reads 1 until a toggle stores it.
    bool heard = eng::Settings::getFloat("AudioVolume", 1.0f) > 0.0f;
    if (auto* quad = gameObject()->getComponent<eng::ScreenQuad>())
        quad->texture = heard ? onTexture : offTexture;
}

} // namespace Baizen
