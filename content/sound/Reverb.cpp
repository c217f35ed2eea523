#include "content/sound/Reverb.h"

#include <algorithm>

namespace Baizen {

namespace {
// Mutually prime lengths at 44.1 kHz keep the combs' echoes from lining up.
constexpr int kComb[] = {1116, 1277, 1422, 1557};
constexpr int kAllpass[] = {556, 441};
constexpr int kSpread = 23;
constexpr float kInput = 0.12f;
} // namespace

Reverb::Reverb(float feedback, float damping, int sampleRate) : m_feedback(feedback), m_damping(damping) {
    const double scale = sampleRate / 44100.0;
    for (int side = 0; side < 2; ++side) {
        for (int n : kComb)
            m_combs[side].push_back({std::vector<float>(size_t((n + side * kSpread) * scale), 0.0f)});
        for (int n : kAllpass)
            m_allpasses[side].push_back({std::vector<float>(size_t((n + side * kSpread) * scale), 0.0f)});
    }
}

float Reverb::comb(Line& c, float in) const {
    const float out = c.buf[c.at];
    c.store = out * (1.0f - m_damping) + c.store * m_damping;
    c.buf[c.at] = in + c.store * m_feedback;
    if (++c.at == c.buf.size()) c.at = 0;
    return out;
}

float Reverb::allpass(Line& a, float in) {
    const float held = a.buf[a.at];
    a.buf[a.at] = in + held * 0.5f;
    if (++a.at == a.buf.size()) a.at = 0;
    return held - in;
}

void Reverb::process(const SampleBuffer& send, SampleBuffer& out, float wet) {
    const size_t n = std::min(send.frames(), out.frames());
    for (size_t i = 0; i < n; ++i) {
        const float in = send.frame(i)[0] * kInput;
        float side[2];
        for (int s = 0; s < 2; ++s) {
            float v = 0;
            for (Line& c : m_combs[s])
                v += comb(c, in);
            for (Line& a : m_allpasses[s])
                v = allpass(a, v);
            side[s] = v * wet;
        }
        out.addStereo(i, side[0], side[1]);
    }
}

} // namespace Baizen
