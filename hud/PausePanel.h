#pragma once
// Answers the match screen's touch buttons: sound, pause, restart, menu.
// Its pause is a hard stop (time scale exactly 0); the touch buttons keep
// running on real time, so "Pause" can undo it.
#include "engine/Component.h"

#include <string>

namespace Baizen {

class PausePanel : public eng::Component {
  public:
    eng::Ref<eng::GameObject> pausePanel;
    float pauseXPos = 1.4f;
    float unapuseXPos = 0.5f;

    void onEnable() override;
    void onDisable() override;

    void onButtonClickCBF(std::string buttonID);

    void toggleAudio();
    void togglePause();

  private:
    static void leaveTo(int sceneIndex);
};

} // namespace Baizen
