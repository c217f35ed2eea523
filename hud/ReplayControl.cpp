#include "hud/ReplayControl.h"

#include "core/BaseGameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "table/ShotReplay.h"

namespace Baizen {

void ReplayControl::onEnable() {
    BaseGameManager::onButtonPress.add<&ReplayControl::onButtonPress>(this);
}

void ReplayControl::onDisable() {
    BaseGameManager::onButtonPress.remove<&ReplayControl::onButtonPress>(this);
}

void ReplayControl::update() {
    ShotReplay* r = replay();
    const bool playing = r && r->playing();
    show(r && (playing || r->available()), playing);
}

void ReplayControl::onButtonPress(std::string buttonID) {
    ShotReplay* r = replay();
    if (!r) return;
    if (buttonID == kReplayId) {
        if (r->playing())
            r->stop();
        else
            r->play(m_speed);
    } else if (buttonID == kSpeedId) {
        // The choice is for the next replay; one that plays keeps its pace.
        m_speed = m_speed == ShotReplay::kNormalSpeed ? ShotReplay::kQuarterSpeed : ShotReplay::kNormalSpeed;
    }
}

ShotReplay* ReplayControl::replay() {
    if (!m_replay) m_replay = eng::engine().findObjectOfType<ShotReplay>();
    return m_replay.get();
}

void ReplayControl::show(bool shown, bool playing) {
    if (eng::GameObject* b = replayButton.get(); b && b->activeSelf() != shown) b->setActive(shown);
    if (eng::GameObject* b = speedButton.get(); b && b->activeSelf() != shown) b->setActive(shown);
    if (eng::TextLabel* l = replayCaption.get()) l->text = playing ? "Stop" : "Replay";
    if (eng::TextLabel* l = speedCaption.get()) l->text = m_speed == ShotReplay::kNormalSpeed ? "1x" : "1/4x";
}

} // namespace Baizen
