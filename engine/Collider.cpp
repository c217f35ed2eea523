#include "engine/Collider.h"

#include "engine/Engine.h"
#include "engine/PhysicsImpl.h"
#include "engine/Rigidbody.h"

#include <cmath>

namespace eng {

Collider::~Collider() {
    teardown();
}

void Collider::onEnable() {
    build();
    engine().physics().add(this);
}

void Collider::onDisable() {
    if (!m_object) return;
    engine().physics().remove(this);
    teardown();
}

glm::vec3 Collider::worldCenter() const {
    return gameObject()->transformPoint(center);
}

void Collider::build() {
    teardown();
    glm::vec3 scale = glm::abs(gameObject()->lossyScale());
    m_inner = makeShape(scale);
    m_shape = m_inner;
    if (center != glm::vec3(0.0f)) {
        auto* compound = new btCompoundShape();
        btTransform local;
        local.setIdentity();
        local.setOrigin(toBt(center * scale));
        compound->addChildShape(local, m_inner);
        m_shape = compound;
    }
    btTransform pose;
    pose.setOrigin(toBt(gameObject()->position()));
    pose.setRotation(toBt(gameObject()->rotation()));

    Rigidbody* rb = gameObject()->getComponent<Rigidbody>();
    if (rb) {
        btRigidBody::btRigidBodyConstructionInfo info(btScalar(rb->mass), nullptr, m_shape);
        auto* body = new btRigidBody(info);
        body->setWorldTransform(pose);
        m_object = body;
    } else {
        m_object = new btCollisionObject();
        m_object->setCollisionShape(m_shape);
        m_object->setWorldTransform(pose);
    }
    m_object->setUserPointer(this);
    m_object->setFriction(material.friction);
    m_object->setRestitution(material.restitution);
    m_object->setRollingFriction(material.rollingFriction);
    m_object->setSpinningFriction(material.spinningFriction);
    if (isTrigger)
        m_object->setCollisionFlags(m_object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (exactContacts) m_object->setContactProcessingThreshold(0);
    if (rb) rb->attachBody(btRigidBody::upcast(m_object));
    syncedPose = gameObject()->poseVersion();
}

void Collider::teardown() {
    if (m_object) {
        if (Rigidbody* rb = gameObject()->getComponent<Rigidbody>()) rb->detachBody();
        delete m_object;
        m_object = nullptr;
    }
    if (m_shape != m_inner) delete m_shape;
    delete m_inner;
    m_shape = m_inner = nullptr;
}

btCollisionShape* SphereCollider::makeShape(const glm::vec3& scale) const {
    float s = std::max(scale.x, std::max(scale.y, scale.z));
    return new btSphereShape(btScalar(radius * s));
}

btCollisionShape* PlaneCollider::makeShape(const glm::vec3&) const {
    return new btStaticPlaneShape(btVector3(0, 1, 0), 0);
}

btCollisionShape* BoxCollider::makeShape(const glm::vec3& scale) const {
    glm::vec3 half = size * scale * 0.5f;
    auto* box = new btBoxShape(toBt(half));
    return box;
}

} // namespace eng
