#pragma once
// Building blocks for the table's sound effects: struck rings, falling
// thumps, shaped noise and buzzer tones, each added into a buffer at a time.
#include "content/sound/Biquad.h"
#include "content/sound/Noise.h"
#include "content/sound/SampleBuffer.h"

#include <cstdint>

namespace Baizen {

/// Linear rise then exponential fall, both in seconds.
struct Strike {
    float amp;
    float attack;
    float decay;
};

/// Writes into a mono buffer.
class Synth {
  public:
    explicit Synth(SampleBuffer& out, uint64_t seed = 1);
    /// Damped sine: the ring of a struck ball or board.
    void ring(double at, float hz, Strike s);
    /// Sine whose pitch sinks exponentially, like a soft body hitting rubber.
    void thump(double at, float fromHz, float toHz, float glide, Strike s);
    /// Noise through a filter.
    void burst(double at, Biquad filter, Strike s);
    /// Noise through a filter under a smooth rise and fall, like a brush
    /// stirring a drum head.
    void swell(double at, double length, Biquad filter, float amp);
    /// Held tone with odd harmonics, ramped in and out.
    void buzz(double at, double length, float hz, float amp);

  private:
    size_t frameAt(double seconds) const;
    size_t framesFor(Strike s) const;
    /// Samples from start, with n cut to what fits in the buffer.
    float* span(size_t start, size_t& n);
    SampleBuffer& m_out;
    Noise m_noise;
};

} // namespace Baizen
