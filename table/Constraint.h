#pragma once
// Clamps its object's world position axis by axis, once per frame after every
// other update. The cue ball switches it on only while it is dragged by hand.
#include "engine/Component.h"

#include <glm/glm.hpp>

namespace Baizen {

class Constraint : public eng::Component {
  public:
    bool constraintX = false;
    bool constraintY = false;
    bool constraintZ = false;
    glm::vec2 xAxis{-10, 10};
    glm::vec2 yAxis{0, 40};
    glm::vec2 zAxis{0, 40};

    void lateUpdate() override;
    /// A point with the axes switched on clamped to their ranges.
    glm::vec3 clampPoint(glm::vec3 p) const;
    static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
};

} // namespace Baizen
