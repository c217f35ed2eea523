#pragma once
// Base of every component. The engine calls the hooks below at fixed points of
// the frame (see Engine.h for the order). Hooks run only while the component
// is enabled and its object is active in the hierarchy.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Collider;

/// What a collision-begin report tells a component. Transient: do not keep
/// the pointers beyond the call.
struct Collision {
    GameObject* gameObject = nullptr; ///< the other object
    Collider* collider = nullptr;     ///< the other collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    const std::string& name() const { return m_gameObject->name(); }

    bool enabled() const { return m_enabled; }
    /// Enabling or disabling runs onEnable/onDisable when the effective state changes.
    void setEnabled(bool e);
    /// Enabled, awake and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return m_live; }

    // --- lifecycle, in the order the engine calls them ---
    virtual void awake() {}    ///< once, when the object is created (after the whole template is built)
    virtual void onEnable() {} ///< each time the component becomes live
    virtual void start() {}    ///< once, before the first frame it is live in
    virtual void fixedUpdate() { m_emptyHooks |= kFixedUpdateHook; } ///< every physics step
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider*) {}
    virtual void onMouseDown() {} ///< pointer pressed over this object's collider
    virtual void onMouseDrag() {} ///< each frame while that press is held
    virtual void onMouseUp() {}   ///< that press released
    virtual void update() { m_emptyHooks |= kUpdateHook; }
    virtual void lateUpdate() { m_emptyHooks |= kLateUpdateHook; }
    virtual void onGUI() { m_emptyHooks |= kGuiHook; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // --- routines ---
    /// Runs the routine at once up to its first wait; the engine resumes it
    /// once per frame. It ends when this object is removed or deactivated.
    void startRoutine(Routine r);
    void stopAllRoutines();
    bool hasRoutines() const { return !m_routines.empty(); }

    // The per-frame hooks. A component that does not override one runs the
    // empty base version once, which marks it, and the engine skips it from
    // then on: most objects of a scene only draw, and a physics step must not
    // walk them all. (So an override must never call the base version.)
    enum Hook : unsigned char {
        kFixedUpdateHook = 1,
        kUpdateHook = 2,
        kLateUpdateHook = 4,
        kGuiHook = 8,
    };

  private:
    friend class Engine;
    friend class GameObject;
    void refreshLive();
    void resumeRoutines();

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;
    bool m_resuming = false;
    bool m_stopRequested = false;
    unsigned char m_emptyHooks = 0;
    std::vector<std::unique_ptr<Routine>> m_routines;
};

} // namespace eng
