#pragma once
// One ball as the trace reads it at a moment: its object's name and number,
// where it is, how fast it moves and spins (world frame, metres, m/s, rad/s).
#include <glm/glm.hpp>
#include <string>

namespace Baizen {

struct BallSample {
    std::string name;
    int index = 0; ///< the ball's number (0: the cue ball)
    glm::vec3 p{0.0f}, v{0.0f}, w{0.0f};
};

} // namespace Baizen
