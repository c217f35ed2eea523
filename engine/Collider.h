#pragma once
// Colliders: a sphere or a box on an object. With a Rigidbody on the same
// object the collider is that body's shape; without one it is static. A
// trigger reports entries and does not collide. Disabling the component takes
// the collider out of the world.
#include "engine/Component.h"

#include <glm/glm.hpp>

class btCollisionObject;
class btCollisionShape;

namespace eng {

class Rigidbody;

/// Surface values; pairs combine by product (friction, restitution).
struct PhysicsMaterial {
    float friction = 0.2f;
    float restitution = 0.9f;
    float rollingFriction = 0.0f; ///< metres, see Bullet
    float spinningFriction = 0.0f;
};

class Collider : public Component {
  public:
    ~Collider() override;
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    PhysicsMaterial material;
    /// Cushions: solve contacts only when they really touch (exact rebounds).
    bool exactContacts = false;

    void onEnable() override;
    void onDisable() override;

    /// The Bullet object while in the world, else nullptr.
    btCollisionObject* bulletObject() const { return m_object; }
    /// World-space centre of the shape.
    glm::vec3 worldCenter() const;
    unsigned long long syncedPose = ~0ull;

  protected:
    virtual btCollisionShape* makeShape(const glm::vec3& scale) const = 0;

  private:
    friend class Rigidbody;
    void build();
    void teardown();
    btCollisionObject* m_object = nullptr;
    btCollisionShape* m_shape = nullptr;
    btCollisionShape* m_inner = nullptr;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f; ///< before the object's scale
  protected:
    btCollisionShape* makeShape(const glm::vec3& scale) const override;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f}; ///< before the object's scale
  protected:
    btCollisionShape* makeShape(const glm::vec3& scale) const override;
};

/// An endless flat floor through the object's position, facing its local +y.
/// Cheaper than a box for what every ball rests on; static only.
class PlaneCollider : public Collider {
  protected:
    btCollisionShape* makeShape(const glm::vec3& scale) const override;
};

} // namespace eng
