#include "engine/Rigidbody.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/PhysicsImpl.h"

namespace eng {
namespace {
// Bullet's default sleep thresholds (0.8 m/s) would freeze a rolling pool ball.
constexpr btScalar kSleepLinear = btScalar(0.004);
constexpr btScalar kSleepAngular = btScalar(0.04);
} // namespace

btRigidBody* Rigidbody::body() const {
    return m_body;
}

void Rigidbody::onEnable() {
    // A collider that woke first is static; rebuild it as this body's shape.
    Collider* c = gameObject()->getComponent<Collider>();
    if (c && c->bulletObject() && !m_body) {
        c->onDisable();
        c->onEnable();
    }
}

void Rigidbody::attachBody(btRigidBody* b) {
    m_body = b;
    applySettings(b);
    b->setLinearVelocity(toBt(m_velocity));
    b->setAngularVelocity(toBt(m_angular));
}

void Rigidbody::detachBody() {
    if (!m_body) return;
    m_velocity = toGlm(m_body->getLinearVelocity());
    m_angular = toGlm(m_body->getAngularVelocity());
    m_body = nullptr;
}

void Rigidbody::applySettings(btRigidBody* b) const {
    btVector3 inertia(0, 0, 0);
    btScalar m = m_kinematic ? 0 : btScalar(mass);
    if (m > 0) b->getCollisionShape()->calculateLocalInertia(m, inertia);
    b->setMassProps(m, inertia);
    int flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (m_kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->setCollisionFlags(flags);
    b->setActivationState(m_kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    if (!m_kinematic) b->activate(true);
    b->setDamping(linearDamping, angularDamping);
    b->setSleepingThresholds(kSleepLinear, kSleepAngular);
    btVector3 g = m_gravity && Engine::exists() ? toBt(engine().physics().gravity()) : btVector3(0, 0, 0);
    b->setGravity(g);
    b->setLinearFactor(m_freezePos ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    b->setAngularFactor(m_freezeRot ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    b->updateInertiaTensor();
}

void Rigidbody::setKinematic(bool k) {
    if (m_kinematic == k) return;
    m_kinematic = k;
    if (!m_body) return;
    // Flags flipped in place leave Bullet's islands stale (a ball frozen in
    // mid-air), so the body leaves the world and comes back.
    Collider* c = gameObject()->getComponent<Collider>();
    auto& world = engine().physics().impl().world;
    world.removeRigidBody(m_body);
    applySettings(m_body);
    if (k) {
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
    }
    world.addRigidBody(m_body);
    if (c) c->syncedPose = ~0ull; // push the current pose before the next step
}

void Rigidbody::setUseGravity(bool g) {
    m_gravity = g;
    if (m_body) {
        m_body->setGravity(g ? toBt(engine().physics().gravity()) : btVector3(0, 0, 0));
        m_body->activate(true);
    }
}

glm::vec3 Rigidbody::velocity() const {
    return m_body ? toGlm(m_body->getLinearVelocity()) : m_velocity;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    m_velocity = v;
    if (m_body) {
        m_body->setLinearVelocity(toBt(v));
        if (v != glm::vec3(0.0f)) m_body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return m_body ? toGlm(m_body->getAngularVelocity()) : m_angular;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    m_angular = w;
    if (m_body) {
        m_body->setAngularVelocity(toBt(w));
        if (w != glm::vec3(0.0f)) m_body->activate(true);
    }
}

void Rigidbody::addImpulse(const glm::vec3& impulse) {
    if (m_kinematic) return;
    if (!m_body) {
        m_velocity += impulse / mass;
        return;
    }
    m_body->activate(true);
    m_body->applyCentralImpulse(toBt(impulse));
}

void Rigidbody::addTorque(const glm::vec3& torque) {
    if (!m_body || m_kinematic) return;
    m_body->activate(true);
    m_body->applyTorque(toBt(torque));
}

void Rigidbody::setConstraints(bool freezePosition, bool freezeRotation) {
    m_freezePos = freezePosition;
    m_freezeRot = freezeRotation;
    if (m_body) {
        m_body->setLinearFactor(m_freezePos ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
        m_body->setAngularFactor(m_freezeRot ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    }
}

} // namespace eng
