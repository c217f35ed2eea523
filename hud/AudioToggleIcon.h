#pragma once
// Shows the sound button's picture for the stored volume: a speaker while the
// game is heard, the speaker crossed out while it is muted.
#include "engine/Component.h"

#include <string>

namespace Baizen {

class AudioToggleIcon : public eng::Component {
  public:
    std::string onTexture;
    std::string offTexture;

    void onEnable() override;
    void onDisable() override;
    void start() override { onToggleAudio(); }

    void onToggleAudio();
};

} // namespace Baizen
