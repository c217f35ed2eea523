#pragma once
// A scene object: a name, an active flag, a place in the hierarchy, a
// transform (y up, forward is local +z) and the components it owns.
#include "engine/Object.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Component;
class Engine;

class GameObject : public Object {
  public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    /// Physics layer 0..31, matched against layer masks of queries.
    int layer = 0;

    // --- activity ---
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    /// Deactivating disables the components of this object and its children
    /// (and stops their routines); activating enables them again.
    void setActive(bool active);
    /// Queued for removal at the end of the frame.
    bool isDestroying() const { return m_destroying; }

    // --- hierarchy ---
    GameObject* parent() const { return m_parent; }
    const std::vector<GameObject*>& children() const { return m_children; }
    /// Re-parents keeping the world pose (nullptr: to the scene root).
    void setParent(GameObject* p, bool keepWorldPose = true);
    GameObject* root();
    /// First child (any depth) with this name, or nullptr.
    GameObject* findChild(const std::string& name) const;

    // --- transform ---
    glm::vec3 localPosition() const { return m_localPos; }
    glm::quat localRotation() const { return m_localRot; }
    glm::vec3 localScale() const { return m_localScale; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    glm::mat4 localToWorld() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    /// Turns about the world vertical axis by degrees (positive turns +z toward +x).
    void rotateY(float degrees);
    /// Counts every change of this object's pose, so physics knows what moved.
    unsigned long long poseVersion() const { return m_poseVersion; }

    // --- components ---
    template <class T, class... A> T* addComponent(A&&... a) {
        auto c = std::make_unique<T>(std::forward<A>(a)...);
        T* p = c.get();
        attach(std::move(c));
        return p;
    }
    template <class T> T* getComponent() const {
        for (auto& c : m_components)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    /// This object first, then its descendants depth-first; active ones only
    /// unless includeInactive.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* p = getComponent<T>()) return p;
        for (GameObject* ch : m_children)
            if (T* p = ch->getComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : m_components)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (GameObject* ch : m_children)
            ch->getComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  private:
    friend class Engine;
    void attach(std::unique_ptr<Component> c);
    void touchPose();
    void applyActivity(bool wasActive);

    std::string m_name;
    bool m_activeSelf = true;
    bool m_destroying = false;
    bool m_keepOnLoad = false;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    glm::vec3 m_localPos{0.0f};
    glm::quat m_localRot{1, 0, 0, 0};
    glm::vec3 m_localScale{1.0f};
    unsigned long long m_poseVersion = 0;
    // The world pose, worked out once per pose version: every change of this
    // pose or an ancestor's bumps the version (touchPose), so the cache can
    // never be stale, and a ball read many times a step costs one product.
    mutable glm::mat4 m_world{1.0f};
    mutable glm::quat m_worldRot{1, 0, 0, 0};
    mutable unsigned long long m_worldVersion = ~0ull;
    mutable glm::mat4 m_worldInverse{1.0f};
    mutable unsigned long long m_inverseVersion = ~0ull;
    void refreshWorld() const;
    const glm::mat4& worldToLocal() const;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace eng
