#pragma once
// Plays notes of one patch into a mix bus.
#include "content/sound/MixBus.h"
#include "content/sound/Patch.h"
#include "content/sound/Score.h"

#include <vector>

namespace Baizen {

class Instrument {
  public:
    Instrument(Patch patch, Placement place);
    void play(const Note& note, MixBus& bus) const;
    void playAll(const std::vector<Note>& notes, MixBus& bus) const;

  private:
    size_t ringFrames(const Note& note, float rate) const;
    Patch m_patch;
    Placement m_place;
    float m_left, m_right;
};

} // namespace Baizen
