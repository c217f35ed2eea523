#pragma once
// A small room: parallel damped combs into allpasses, a slightly different
// set per side so the tail spreads across the stereo field.
#include "content/sound/SampleBuffer.h"

#include <vector>

namespace Baizen {

class Reverb {
  public:
    /// feedback sets the tail length (0.7 short .. 0.88 long); damping dulls it.
    Reverb(float feedback, float damping, int sampleRate);
    /// Adds the reverberated mono send into the stereo output.
    void process(const SampleBuffer& send, SampleBuffer& out, float wet);

  private:
    struct Line {
        std::vector<float> buf;
        size_t at = 0;
        float store = 0;
    };
    float comb(Line& c, float in) const;
    static float allpass(Line& a, float in);
    std::vector<Line> m_combs[2];
    std::vector<Line> m_allpasses[2];
    float m_feedback, m_damping;
};

} // namespace Baizen
