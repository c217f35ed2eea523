#include "content/sound/SineTable.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Baizen {

const float* SineTable::data() {
    constexpr int size = 1 << kBits;
    static const auto table = [] {
        std::array<float, size + 1> a{};
        for (int i = 0; i <= size; ++i)
            a[size_t(i)] = float(std::sin(2.0 * std::numbers::pi * i / size));
        return a;
    }();
    return table.data();
}

uint32_t SineTable::step(double hz, double sampleRate) {
    return uint32_t(std::llround(hz / sampleRate * 4294967296.0) & 0xffffffffLL);
}

} // namespace Baizen
