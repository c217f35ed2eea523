#pragma once
// Second-order filter (the usual audio cookbook forms) for shaping noise and
// taming bright tones.
namespace Baizen {

class Biquad {
  public:
    static Biquad lowPass(float hz, float q, float sampleRate);
    static Biquad highPass(float hz, float q, float sampleRate);
    /// Unity gain at the centre.
    static Biquad bandPass(float hz, float q, float sampleRate);

    float process(float x) {
        const float y = m_b0 * x + m_z1;
        m_z1 = m_b1 * x - m_a1 * y + m_z2;
        m_z2 = m_b2 * x - m_a2 * y;
        return y;
    }

  private:
    Biquad(float b0, float b1, float b2, float a0, float a1, float a2);
    float m_b0, m_b1, m_b2, m_a1, m_a2;
    float m_z1 = 0, m_z2 = 0;
};

} // namespace Baizen
