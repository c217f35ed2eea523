#pragma once
// Light percussion for the songs: brushes, a soft ride, a felt kick, rim
// clicks and a shaker, all from noise and a few rings.
#include "content/sound/SampleBuffer.h"
#include "content/sound/Score.h"
#include "content/sound/Synth.h"

#include <vector>

namespace Baizen {

class BrushKit {
  public:
    /// Hits go into a mono buffer; beat sets the length of brush sweeps.
    BrushKit(SampleBuffer& out, double beat, uint64_t seed);
    void play(const Hit& hit);
    void playAll(const std::vector<Hit>& hits);

  private:
    void ride(double t, float v);
    void rim(double t, float v);
    Synth m_synth;
    double m_beat;
    float m_rate;
};

} // namespace Baizen
