#pragma once
// Seeded random source for noise and for the composer's choices: the same
// seed always gives the same sounds and the same songs.
#include <cstdint>

namespace Baizen {

class Noise {
  public:
    explicit Noise(uint64_t seed = 0x9e3779b97f4a7c15ull);
    /// White noise in [-1, 1).
    float white();
    /// Uniform in [0, 1).
    float uniform();
    /// Integer in [0, n).
    int below(int n);
    bool chance(float p) { return uniform() < p; }

  private:
    uint64_t next();
    uint64_t m_state;
};

} // namespace Baizen
