#pragma once
// Background music: the songs in random order, each once per cycle, the next
// starting within a frame of the last one ending.
#include "audio/ListPicker.h"
#include "engine/Audio.h"
#include "engine/Component.h"

#include <string>
#include <vector>

namespace Baizen {

class Jukebox : public eng::Component {
  private:
    ListPicker m_listPicker;

  public:
    std::vector<eng::ClipPtr> songs;

    void start() override;
    void update() override;

    void playRandomSong();
    void onLoadedMiniGame(std::string, std::string) {}
};

} // namespace Baizen
