#include "content/sound/Noise.h"

namespace Baizen {

Noise::Noise(uint64_t seed) : m_state(seed ? seed : 1) {}

uint64_t Noise::next() {
    // xorshift64*: fast, and good enough for audio and musical dice.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545f4914f6cdd1dull;
}

float Noise::uniform() {
    return float(next() >> 40) * (1.0f / 16777216.0f);
}

float Noise::white() {
    return uniform() * 2.0f - 1.0f;
}

int Noise::below(int n) {
    return n <= 0 ? 0 : int((next() >> 33) % uint64_t(n));
}

} // namespace Baizen
