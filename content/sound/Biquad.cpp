#include "content/sound/Biquad.h"

#include <cmath>
#include <numbers>

namespace Baizen {

namespace {
struct Shape {
    float cosW, alpha;
};

Shape shape(float hz, float q, float sampleRate) {
    const float w = 2.0f * std::numbers::pi_v<float> * hz / sampleRate;
    return {std::cos(w), std::sin(w) / (2.0f * q)};
}
} // namespace

Biquad::Biquad(float b0, float b1, float b2, float a0, float a1, float a2)
    : m_b0(b0 / a0), m_b1(b1 / a0), m_b2(b2 / a0), m_a1(a1 / a0), m_a2(a2 / a0) {}

Biquad Biquad::lowPass(float hz, float q, float sampleRate) {
    const auto s = shape(hz, q, sampleRate);
    const float b = (1.0f - s.cosW) * 0.5f;
    return {b, 1.0f - s.cosW, b, 1.0f + s.alpha, -2.0f * s.cosW, 1.0f - s.alpha};
}

Biquad Biquad::highPass(float hz, float q, float sampleRate) {
    const auto s = shape(hz, q, sampleRate);
    const float b = (1.0f + s.cosW) * 0.5f;
    return {b, -(1.0f + s.cosW), b, 1.0f + s.alpha, -2.0f * s.cosW, 1.0f - s.alpha};
}

Biquad Biquad::bandPass(float hz, float q, float sampleRate) {
    const auto s = shape(hz, q, sampleRate);
    return {s.alpha, 0.0f, -s.alpha, 1.0f + s.alpha, -2.0f * s.cosW, 1.0f - s.alpha};
}

} // namespace Baizen
