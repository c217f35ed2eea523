#pragma once
// Scales this object's source by the stored master volume. The authored
// volume is kept, so toggling never drifts and sources keep their balance.
#include "engine/Component.h"

namespace Baizen {

class AudioVolume : public eng::Component {
  private:
    float m_initalVol = 0;

  public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void onSetAudioVolume();

    float initialVolume() const { return m_initalVol; }
};

} // namespace Baizen
