#pragma once
// Colliders: a sphere, a box or a plane on an object. With a Rigidbody on the
// same object the collider is that body's shape; without one it is static. A
// trigger reports entries and does not collide. Disabling the component takes
// the collider out of the world.
#include "engine/Component.h"

#include <glm/glm.hpp>

#include <memory>

namespace eng {

class Rigidbody;
struct ColliderBody;

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    void onEnable() override;
    void onDisable() override;

    /// True while the collider is in the world.
    bool inWorld() const { return m_body != nullptr; }
    /// World-space centre of the shape.
    glm::vec3 worldCenter() const;
    unsigned long long syncedPose = ~0ull;

    // Engine use: the physics model's object for this collider.
    ColliderBody* body() const { return m_body.get(); }
    void setBody(std::unique_ptr<ColliderBody> b);
    std::unique_ptr<ColliderBody> takeBody();

  private:
    std::unique_ptr<ColliderBody> m_body;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f; ///< before the object's scale
    /// The radius in the world (the largest axis of the object's scale).
    float worldRadius() const;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f}; ///< before the object's scale
    /// Half the box's size in the world, along its own axes.
    glm::vec3 worldHalfSize() const;
};

/// An endless flat floor through the object's position, facing its local +y.
/// Cheaper than a box for what every ball rests on; static only. Everything
/// below it counts as inside it.
class PlaneCollider : public Collider {};

} // namespace eng
