/*
 * Turns times in seconds into per-call amounts for next(), so the rate given must be the number of
 * next() calls per second.
 */
#include "content/sound/Envelope.h"

#include <algorithm>
#include <cmath>

namespace Baizen {

Envelope::Envelope(float attack, float decay, float sustain, float release, float sampleRate)
    : m_attackStep(1.0f / std::max(1.0f, attack * sampleRate)),
      m_decayKeep(std::exp(-1.0f / std::max(1.0f, decay * sampleRate))), m_sustain(sustain),
      m_releaseSamples(std::max(1.0f, release * sampleRate)) {}

void Envelope::noteOff() {
    if (m_stage == Stage::Done) return;
    m_stage = Stage::Release;
    // The floor keeps the step above zero, so a release from level 0 still reaches Done.
    m_releaseStep = std::max(m_level, 1e-6f) / m_releaseSamples;
}

} // namespace Baizen
