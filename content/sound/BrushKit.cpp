#include "content/sound/BrushKit.h"

namespace Baizen {

BrushKit::BrushKit(SampleBuffer& out, double beat, uint64_t seed)
    : m_synth(out, seed), m_beat(beat), m_rate(float(out.sampleRate())) {}

void BrushKit::ride(double t, float v) {
    m_synth.burst(t, Biquad::highPass(6500, 0.7f, m_rate), {0.5f * v, 0.0005f, 0.03f});
    m_synth.ring(t, 3170, {0.05f * v, 0.001f, 0.14f});
    m_synth.ring(t, 4430, {0.035f * v, 0.001f, 0.1f});
}

void BrushKit::rim(double t, float v) {
    m_synth.ring(t, 1750, {0.5f * v, 0.0005f, 0.006f});
    m_synth.ring(t, 820, {0.3f * v, 0.0005f, 0.01f});
    m_synth.burst(t, Biquad::bandPass(2600, 1.0f, m_rate), {0.6f * v, 0.0003f, 0.002f});
}

void BrushKit::play(const Hit& hit) {
    const double t = hit.time;
    const float v = hit.velocity;
    switch (hit.drum) {
    case Drum::Sweep:
        m_synth.swell(t, 0.9 * m_beat, Biquad::bandPass(3800, 0.6f, m_rate), 0.35f * v);
        break;
    case Drum::Slap:
        m_synth.burst(t, Biquad::bandPass(2800, 0.5f, m_rate), {1.1f * v, 0.001f, 0.05f});
        m_synth.ring(t, 190, {0.12f * v, 0.002f, 0.04f});
        break;
    case Drum::Ride:
        ride(t, v);
        break;
    case Drum::Kick:
        m_synth.thump(t, 95, 52, 0.025f, {0.6f * v, 0.003f, 0.11f});
        break;
    case Drum::Rim:
        rim(t, v);
        break;
    case Drum::Shaker:
        m_synth.burst(t, Biquad::highPass(7000, 0.7f, m_rate), {0.5f * v, 0.004f, 0.022f});
        break;
    }
}

void BrushKit::playAll(const std::vector<Hit>& hits) {
    for (const Hit& h : hits)
        play(h);
}

} // namespace Baizen
