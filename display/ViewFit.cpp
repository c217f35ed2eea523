#include "display/ViewFit.h"

#include "engine/Screen.h"

#include <algorithm>

namespace Baizen {

ViewFit::ViewFit(float tanHalfFov, const LayoutRect& view)
    : m_tan(std::max(tanHalfFov, 1e-4f)), m_view(view), m_w(float(std::max(eng::Screen::width(), 1))),
      m_h(float(std::max(eng::Screen::height(), 1))) {}

glm::vec3 ViewFit::project(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& p) const {
    // The renderer's own view: looking along local +z with local +y up, and
    // screen right their cross product, as a look-at matrix builds it.
    const glm::vec3 forward = rot * glm::vec3(0, 0, 1), up = rot * glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(forward, up));
    const glm::vec3 d = p - pos;
    const float depth = glm::dot(d, forward);
    if (depth <= 0) return {0, 0, depth};
    const float k = pixelsPerTangent() / depth;
    return {0.5f * m_w + glm::dot(d, right) * k, 0.5f * m_h + glm::dot(d, up) * k, depth};
}

bool ViewFit::shows(const glm::vec3& pos, const glm::quat& rot, const std::vector<glm::vec3>& points,
                    float radius) const {
    for (const glm::vec3& p : points) {
        const glm::vec3 s = project(pos, rot, p);
        if (s.z <= radius) return false;
        const float r = radius * pixelsPerTangent() / s.z + kSparePixels;
        if (s.x - r < m_view.x || s.x + r > m_view.right() || s.y - r < m_view.y || s.y + r > m_view.top())
            return false;
    }
    return true;
}

} // namespace Baizen
