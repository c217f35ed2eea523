#include "table/Constraint.h"

namespace Baizen {

void Constraint::lateUpdate() {
    glm::vec3 p = gameObject()->position();
    if (constraintX) p.x = clamp(p.x, xAxis.x, xAxis.y);
    if (constraintY) p.y = clamp(p.y, yAxis.x, yAxis.y);
    if (constraintZ) p.z = clamp(p.z, zAxis.x, zAxis.y);
    gameObject()->setPosition(p);
}

} // namespace Baizen
