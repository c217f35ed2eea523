#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Engine.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first, newest last, while the object is still whole.
    while (!m_components.empty())
        m_components.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    bool was = activeInHierarchy();
    m_activeSelf = active;
    applyActivity(was);
}

void GameObject::applyActivity(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now) return;
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (!now) c->stopAllRoutines();
        c->refreshLive();
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        GameObject* ch = m_children[i];
        // A child that was inactive on its own stays so either way.
        if (ch->m_activeSelf) ch->applyActivity(wasActive);
    }
}

void GameObject::setParent(GameObject* p, bool keepWorldPose) {
    if (p == m_parent || p == this) return;
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    bool was = activeInHierarchy();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = p;
    if (p) p->m_children.push_back(this);
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
    } else {
        touchPose();
    }
    applyActivity(was);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o;
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (GameObject* ch : m_children) {
        if (ch->m_name == name) return ch;
        if (GameObject* g = ch->findChild(name)) return g;
    }
    return nullptr;
}

void GameObject::touchPose() {
    ++m_poseVersion;
    for (GameObject* ch : m_children)
        ch->touchPose();
}

void GameObject::setLocalPosition(const glm::vec3& p) {
    m_localPos = p;
    touchPose();
}
void GameObject::setLocalRotation(const glm::quat& q) {
    m_localRot = glm::normalize(q);
    touchPose();
}
void GameObject::setLocalScale(const glm::vec3& s) {
    m_localScale = s;
    touchPose();
}

void GameObject::refreshWorld() const {
    if (m_worldVersion == m_poseVersion) return;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPos) * glm::mat4_cast(m_localRot) *
                  glm::scale(glm::mat4(1.0f), m_localScale);
    m_world = m_parent ? m_parent->localToWorld() * m : m;
    m_worldRot = m_parent ? m_parent->rotation() * m_localRot : m_localRot;
    m_worldVersion = m_poseVersion;
}

const glm::mat4& GameObject::worldToLocal() const {
    refreshWorld();
    if (m_inverseVersion != m_poseVersion) {
        m_worldInverse = glm::inverse(m_world);
        m_inverseVersion = m_poseVersion;
    }
    return m_worldInverse;
}

glm::mat4 GameObject::localToWorld() const {
    refreshWorld();
    return m_world;
}

glm::vec3 GameObject::position() const {
    if (!m_parent) return m_localPos;
    refreshWorld();
    return glm::vec3(m_world[3]);
}
glm::quat GameObject::rotation() const {
    refreshWorld();
    return m_worldRot;
}
glm::vec3 GameObject::lossyScale() const {
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void GameObject::setPosition(const glm::vec3& p) {
    if (m_parent)
        m_localPos = glm::vec3(m_parent->worldToLocal() * glm::vec4(p, 1.0f));
    else
        m_localPos = p;
    touchPose();
}
void GameObject::setRotation(const glm::quat& q) {
    m_localRot = glm::normalize(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
    touchPose();
}

glm::vec3 GameObject::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

void GameObject::rotateY(float degrees) {
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    setRotation(turn * rotation());
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* p = c.get();
    p->m_gameObject = this;
    m_components.push_back(std::move(c));
    if (!Engine::get().building()) Engine::get().wake(p);
}

} // namespace eng
