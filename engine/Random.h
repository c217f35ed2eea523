#pragma once
// One shared, seedable random state, so a seeded run repeats exactly.
#include <cstdint>

namespace eng {

class Random {
  public:
    static void seed(std::uint64_t s);
    /// Uniform integer in [lo, hi); lo when the range is empty.
    static int range(int lo, int hi);
    /// Uniform float in [lo, hi].
    static float rangeFloat(float lo, float hi);
};

} // namespace eng
