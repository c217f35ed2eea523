#pragma once
// The percussion pattern for each groove, with small human variations in
// timing and weight.
#include "content/sound/Noise.h"
#include "content/sound/Score.h"

#include <vector>

namespace Baizen {

class DrumPart {
  public:
    DrumPart(const SongPlan& plan, Noise& dice);
    std::vector<Hit> write();

  private:
    void swing(int bar);
    void ambient(int bar);
    void bossa(int bar);
    void hit(int bar, double beat, Drum drum, float velocity);

    const SongPlan& m_plan;
    Noise& m_dice;
    std::vector<Hit> m_hits;
};

} // namespace Baizen
