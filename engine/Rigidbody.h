#pragma once
// A rigid body. Its shape is the Collider on the same object; while that
// collider is out of the world the body keeps its settings and velocities.
#include "engine/Component.h"

#include <glm/glm.hpp>

namespace eng {

class Collider;

class Rigidbody : public Component {
  public:
    float mass = 1.0f;

    bool isKinematic() const { return m_kinematic; }
    /// A kinematic body does not move by itself; switching keeps it in the world.
    void setKinematic(bool k);
    bool useGravity() const { return m_gravity; }
    void setUseGravity(bool g);
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    /// Changes the velocity at once by impulse / mass.
    void addImpulse(const glm::vec3& impulse);
    /// Torque acting over the next physics step.
    void addTorque(const glm::vec3& torque);
    /// Locks of position and rotation axes; clearing frees every axis.
    void setConstraints(bool freezePosition, bool freezeRotation);
    void clearConstraints() { setConstraints(false, false); }
    bool positionFrozen() const { return m_freezePos; }
    bool rotationFrozen() const { return m_freezeRot; }

    void onEnable() override;
    // Engine use: the collider in the world that is this body's shape, and
    // the velocities the body keeps while it has none.
    Collider* attached() const { return m_attached; }
    void attach(Collider* c) { m_attached = c; }
    void detach(const glm::vec3& velocity, const glm::vec3& angular);
    glm::vec3 keptVelocity() const { return m_velocity; }
    glm::vec3 keptAngularVelocity() const { return m_angular; }

  private:
    Collider* m_attached = nullptr;
    bool m_kinematic = false;
    bool m_gravity = true;
    bool m_freezePos = false, m_freezeRot = false;
    glm::vec3 m_velocity{0.0f}, m_angular{0.0f};
};

} // namespace eng
