#pragma once
// Perspective camera. Screen points are pixels with the origin at the
// bottom-left; their z is the depth in front of the camera in world units.
#include "engine/Component.h"
#include "engine/Physics.h"

#include <glm/glm.hpp>

namespace eng {

class Camera : public Component {
  public:
    float fieldOfView = 60.0f; ///< vertical, degrees
    float nearClip = 0.05f;
    float farClip = 100.0f;
    bool isMain = true;
    glm::vec4 backgroundColor{0.05f, 0.06f, 0.08f, 1.0f};

    /// The first live camera marked main, or nullptr.
    static Camera* main();

    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    Ray screenPointToRay(const glm::vec3& screen) const;
    glm::mat4 view() const;
    glm::mat4 projection() const;
    float aspect() const;
};

} // namespace eng
