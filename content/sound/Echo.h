#pragma once
// Ping-pong echo: repeats alternate sides and grow duller, so a sparse
// melody fills the space without muddying it.
#include "content/sound/SampleBuffer.h"

#include <vector>

namespace Baizen {

class Echo {
  public:
    Echo(double delaySeconds, float feedback, int sampleRate);
    /// Adds the echoes of the mono send into the stereo output.
    void process(const SampleBuffer& send, SampleBuffer& out);

  private:
    std::vector<float> m_left, m_right;
    float m_feedback;
    float m_tone = 0;
};

} // namespace Baizen
