#pragma once
// Floating-point working buffer for building sounds, turned into a 16-bit
// clip once finished.
#include "engine/Audio.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Baizen {

class SampleBuffer {
  public:
    SampleBuffer(int channels, double seconds, int sampleRate = 44100);

    int channels() const { return m_channels; }
    int sampleRate() const { return m_rate; }
    size_t frames() const { return m_data.size() / size_t(m_channels); }
    float* frame(size_t i) { return m_data.data() + i * size_t(m_channels); }
    const float* frame(size_t i) const { return m_data.data() + i * size_t(m_channels); }
    /// Adds to every channel of the frame; frames past the end are dropped.
    void add(size_t i, float v);
    void addStereo(size_t i, float left, float right);

    float peak() const;
    void scale(float gain);
    void normalise(float targetPeak);
    /// Raised-cosine fades at the two ends.
    void fadeIn(double seconds);
    void fadeOut(double seconds);

    eng::ClipPtr toClip(const std::string& name) const;

  private:
    int m_channels;
    int m_rate;
    std::vector<float> m_data;
};

} // namespace Baizen
