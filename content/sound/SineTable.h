#pragma once
// Table sine for the synthesisers: songs need tens of millions of sine
// values, and std::sin would make start-up noticeably slow.
#include <cstdint>

namespace Baizen {

class SineTable {
  public:
    static constexpr int kBits = 12;
    /// 2^kBits + 1 values over one turn, the last repeating the first so
    /// interpolation never wraps. Fetch once outside hot loops.
    static const float* data();
    /// Phase is a full turn over 2^32.
    static float at(const float* table, uint32_t phase) {
        constexpr int fracBits = 32 - kBits;
        const uint32_t i = phase >> fracBits;
        const float f = float(phase & ((1u << fracBits) - 1)) * (1.0f / float(1u << fracBits));
        return table[i] + (table[i + 1] - table[i]) * f;
    }
    static float at(uint32_t phase) { return at(data(), phase); }
    /// Phase increment per sample for a frequency.
    static uint32_t step(double hz, double sampleRate);
};

} // namespace Baizen
