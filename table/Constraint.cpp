#include "table/Constraint.h"

namespace Baizen {

void Constraint::lateUpdate() {
    gameObject()->setPosition(clampPoint(gameObject()->position()));
}

glm::vec3 Constraint::clampPoint(glm::vec3 p) const {
    if (constraintX) p.x = clamp(p.x, xAxis.x, xAxis.y);
    if (constraintY) p.y = clamp(p.y, yAxis.x, yAxis.y);
    if (constraintZ) p.z = clamp(p.z, zAxis.x, zAxis.y);
    return p;
}

} // namespace Baizen
