#include "content/sound/SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Baizen {

SampleBuffer::SampleBuffer(int channels, double seconds, int sampleRate)
    : m_channels(channels), m_rate(sampleRate),
      m_data(size_t(std::max(0.0, seconds) * sampleRate) * size_t(channels), 0.0f) {}

void SampleBuffer::add(size_t i, float v) {
    if (i >= frames()) return;
    float* f = frame(i);
    for (int c = 0; c < m_channels; ++c)
        f[c] += v;
}

void SampleBuffer::addStereo(size_t i, float left, float right) {
    if (i >= frames()) return;
    float* f = frame(i);
    if (m_channels == 1) {
        f[0] += 0.5f * (left + right);
        return;
    }
    f[0] += left;
    f[1] += right;
}

float SampleBuffer::peak() const {
    float p = 0;
    for (float v : m_data)
        p = std::max(p, std::abs(v));
    return p;
}

void SampleBuffer::scale(float gain) {
    for (float& v : m_data)
        v *= gain;
}

void SampleBuffer::normalise(float targetPeak) {
    const float p = peak();
    if (p > 0) scale(targetPeak / p);
}

namespace {
float rise(size_t i, size_t n) {
    return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * float(i) / float(n));
}
} // namespace

void SampleBuffer::fadeIn(double seconds) {
    const size_t n = std::min(frames(), size_t(seconds * m_rate));
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < m_channels; ++c)
            frame(i)[c] *= rise(i, n);
}

void SampleBuffer::fadeOut(double seconds) {
    const size_t total = frames();
    const size_t n = std::min(total, size_t(seconds * m_rate));
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < m_channels; ++c)
            frame(total - 1 - i)[c] *= rise(i, n);
}

eng::ClipPtr SampleBuffer::toClip(const std::string& name) const {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->sampleRate = m_rate;
    clip->channels = m_channels;
    clip->samples.resize(m_data.size());
    std::transform(m_data.begin(), m_data.end(), clip->samples.begin(), [](float v) {
        const float s = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
        return short(s + (s < 0 ? -0.5f : 0.5f));
    });
    return clip;
}

} // namespace Baizen
