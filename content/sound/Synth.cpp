#include "content/sound/Synth.h"

#include "content/sound/SineTable.h"

#include <algorithm>
#include <cmath>

namespace Baizen {

namespace {
// Walks a Strike envelope one sample at a time without calling exp per sample.
class StrikeLevel {
  public:
    StrikeLevel(Strike s, float rate)
        : m_rise(1.0f / std::max(1.0f, s.attack * rate)),
          m_keep(std::exp(-1.0f / std::max(1.0f, s.decay * rate))), m_amp(s.amp) {}
    float next() {
        const float v = m_amp * std::min(1.0f, m_ramp) * m_fall;
        m_ramp += m_rise;
        m_fall *= m_keep;
        return v;
    }

  private:
    float m_rise, m_keep, m_amp;
    float m_ramp = 0, m_fall = 1;
};
} // namespace

Synth::Synth(SampleBuffer& out, uint64_t seed) : m_out(out), m_noise(seed) {}

size_t Synth::frameAt(double seconds) const {
    return size_t(std::max(0.0, seconds) * m_out.sampleRate());
}

size_t Synth::framesFor(Strike s) const {
    // Seven time constants take a ring below -60 dB.
    return size_t((s.attack + 7.0f * s.decay) * float(m_out.sampleRate()));
}

float* Synth::span(size_t start, size_t& n) {
    const size_t total = m_out.frames();
    n = start < total ? std::min(n, total - start) : 0;
    return n ? m_out.frame(start) : nullptr;
}

void Synth::ring(double at, float hz, Strike s) {
    size_t n = framesFor(s);
    float* out = span(frameAt(at), n);
    const float* sine = SineTable::data();
    const uint32_t step = SineTable::step(hz, m_out.sampleRate());
    StrikeLevel level(s, float(m_out.sampleRate()));
    uint32_t phase = 0;
    for (size_t i = 0; i < n; ++i, phase += step)
        out[i] += level.next() * SineTable::at(sine, phase);
}

void Synth::thump(double at, float fromHz, float toHz, float glide, Strike s) {
    size_t n = framesFor(s);
    float* out = span(frameAt(at), n);
    const float* sine = SineTable::data();
    const float rate = float(m_out.sampleRate());
    const float sink = std::exp(-1.0f / std::max(1.0f, glide * rate));
    const float perHz = 4294967296.0f / rate;
    StrikeLevel level(s, rate);
    float excess = fromHz - toHz;
    uint32_t phase = 0;
    for (size_t i = 0; i < n; ++i) {
        out[i] += level.next() * SineTable::at(sine, phase);
        phase += uint32_t((toHz + excess) * perHz);
        excess *= sink;
    }
}

void Synth::burst(double at, Biquad filter, Strike s) {
    size_t n = framesFor(s);
    float* out = span(frameAt(at), n);
    StrikeLevel level(s, float(m_out.sampleRate()));
    for (size_t i = 0; i < n; ++i)
        out[i] += level.next() * filter.process(m_noise.white());
}

void Synth::swell(double at, double length, Biquad filter, float amp) {
    size_t n = std::max<size_t>(1, frameAt(length));
    const uint32_t step = uint32_t(2147483648.0 / double(n)); // half a turn over the length
    float* out = span(frameAt(at), n);
    const float* sine = SineTable::data();
    uint32_t phase = 0;
    for (size_t i = 0; i < n; ++i, phase += step)
        out[i] += amp * SineTable::at(sine, phase) * filter.process(m_noise.white());
}

void Synth::buzz(double at, double length, float hz, float amp) {
    const size_t full = frameAt(length);
    size_t n = full;
    float* out = span(frameAt(at), n);
    const float* sine = SineTable::data();
    const size_t ramp = std::max<size_t>(1, frameAt(0.012));
    const uint32_t step = SineTable::step(hz, m_out.sampleRate());
    uint32_t phase = 0;
    for (size_t i = 0; i < n; ++i, phase += step) {
        const float edge = float(std::min({i, full - 1 - i, ramp})) / float(ramp);
        float v = 0;
        for (uint32_t h = 1; h <= 9; h += 2)
            v += SineTable::at(sine, phase * h) / float(h);
        v += 0.25f * SineTable::at(sine, phase * 2u);
        out[i] += amp * edge * v;
    }
}

} // namespace Baizen
