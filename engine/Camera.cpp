#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Camera* Camera::main() {
    for (Camera* c : engine().findObjectsOfType<Camera>())
        if (c->isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::aspect() const {
    return float(Screen::width()) / float(Screen::height());
}

glm::mat4 Camera::view() const {
    GameObject* g = gameObject();
    glm::vec3 eye = g->position();
    // The camera looks along its local +z, like every other object.
    return glm::lookAt(eye, eye + g->forward(), g->up());
}

glm::mat4 Camera::projection() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = projection() * view() * glm::vec4(world, 1.0f);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    float depth = glm::dot(world - gameObject()->position(), gameObject()->forward());
    return glm::vec3((ndc.x * 0.5f + 0.5f) * Screen::width(), (ndc.y * 0.5f + 0.5f) * Screen::height(),
                     depth);
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    Ray r = screenPointToRay(screen);
    // Depth is measured along the view axis, so scale the ray to reach it.
    float along = glm::dot(r.direction, gameObject()->forward());
    return r.origin + r.direction * (screen.z / along);
}

Ray Camera::screenPointToRay(const glm::vec3& screen) const {
    glm::vec2 ndc(screen.x / Screen::width() * 2.0f - 1.0f, screen.y / Screen::height() * 2.0f - 1.0f);
    glm::mat4 inv = glm::inverse(projection() * view());
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    Ray r;
    r.origin = gameObject()->position();
    r.direction = glm::normalize(b - a);
    return r;
}

} // namespace eng
