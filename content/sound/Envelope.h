#pragma once
// Attack-decay-sustain-release level, one value per sample. The attack and
// release are straight ramps that start and end at exactly zero, so no note
// or effect starts or stops with a click.
namespace Baizen {

class Envelope {
  public:
    /// attack and release in seconds; decay is the time constant of the fall
    /// towards sustain (0..1).
    Envelope(float attack, float decay, float sustain, float release, float sampleRate);
    float next() {
        switch (m_stage) {
        case Stage::Attack:
            m_level += m_attackStep;
            if (m_level >= 1.0f) {
                m_level = 1.0f;
                m_stage = Stage::Decay;
            }
            break;
        case Stage::Decay:
            m_level = m_sustain + (m_level - m_sustain) * m_decayKeep;
            break;
        case Stage::Release:
            m_level -= m_releaseStep;
            if (m_level <= 0.0f) {
                m_level = 0.0f;
                m_stage = Stage::Done;
            }
            break;
        case Stage::Done:
            break;
        }
        return m_level;
    }
    /// Begins the release from wherever the level is now.
    void noteOff();
    bool finished() const { return m_stage == Stage::Done; }

  private:
    enum class Stage { Attack, Decay, Release, Done };
    Stage m_stage = Stage::Attack;
    float m_level = 0;
    float m_attackStep, m_decayKeep, m_sustain, m_releaseSamples, m_releaseStep = 0;
};

} // namespace Baizen
