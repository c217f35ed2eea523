/*
 * Mixes a fading echo into the stereo output with two delay lines that feed each other. A sound is
 * heard on the left after one delay and on the right after two, then returns to the left duller
 * and scaled by the feedback.
 */
#include "content/sound/Echo.h"

#include <algorithm>

namespace Baizen {

namespace {
constexpr float kDull = 0.45f; // share of the previous sample kept by the feedback low-pass
} // namespace

Echo::Echo(double delaySeconds, float feedback, int sampleRate)
    : m_left(std::max<size_t>(1, size_t(delaySeconds * sampleRate)), 0.0f), m_right(m_left.size(), 0.0f),
      m_feedback(feedback) {}

void Echo::process(const SampleBuffer& send, SampleBuffer& out) {
    const size_t n = std::min(send.frames(), out.frames());
    const size_t len = m_left.size();
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        // Both are read before their slot is overwritten. With feedback 0.4, a lone 1.0 gives 1.0
        // left, 1.0 right, then 0.55 * 0.4 = 0.22 left.
        const float l = m_left[at], r = m_right[at];
        m_tone = r * (1.0f - kDull) + m_tone * kDull;
        m_left[at] = send.frame(i)[0] + m_tone * m_feedback;
        m_right[at] = l;
        out.addStereo(i, l, r);
        if (++at == len) at = 0;
    }
}

} // namespace Baizen
