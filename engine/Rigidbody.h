#pragma once
// A rigid body. Its shape is the Collider on the same object; while that
// collider is out of the world the body keeps its settings and velocities.
#include "engine/Component.h"

#include <glm/glm.hpp>

class btRigidBody;

namespace eng {

class Collider;

class Rigidbody : public Component {
  public:
    float mass = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;

    bool isKinematic() const { return m_kinematic; }
    /// Switching takes the body out of the world and puts it back, as Bullet needs.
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
    /// Bullet has no separate cone-friction model; accepted and kept for the scene.
    void setConeFriction(bool on) { m_coneFriction = on; }
    bool coneFriction() const { return m_coneFriction; }

    void onEnable() override;
    btRigidBody* body() const;
    // Engine use: the collider hands its body over.
    void attachBody(btRigidBody* b);
    void detachBody();

  private:
    void applySettings(btRigidBody* b) const;
    btRigidBody* m_body = nullptr;
    bool m_kinematic = false;
    bool m_gravity = true;
    bool m_coneFriction = false;
    bool m_freezePos = false, m_freezeRot = false;
    glm::vec3 m_velocity{0.0f}, m_angular{0.0f};
};

} // namespace eng
