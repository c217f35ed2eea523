#pragma once
// Physics on Bullet, tuned for pool: one unit per metre, a fixed step of
// 1/480 s (no ball up to 20 m/s passes through a cushion or a ball), exact
// restitution (no split-impulse penetration slop) and rolling and spinning
// friction so balls come to a complete rest.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/Ref.h"

class btCollisionObject;

namespace eng {

class Collider;
class GameObject;

using LayerMask = std::uint32_t;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

/// One query hit. Transient: the pointers are valid during the current frame.
struct RaycastHit {
    glm::vec3 point{0.0f};  ///< contact point on the struck surface
    glm::vec3 normal{0.0f}; ///< unit normal of the struck surface, pointing back toward the query
    float distance = 0;     ///< along the query's direction
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();

    /// One fixed step: pushes moved transforms, steps Bullet, pulls dynamic
    /// bodies back and records contacts that began.
    void step(float dt);
    /// Delivers the recorded collision-begin and trigger-entry reports.
    void dispatchContacts();
    /// Makes Bullet see every transform the game has changed since the last step.
    void syncTransforms();

    // --- queries, each filtered by a layer mask ---
    /// First contact of a swept sphere; colliders it overlaps at its start are left out.
    std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir,
                                         float maxDistance, LayerMask mask);
    /// Every collider the swept sphere touches, those overlapping at the start included (distance 0);
    /// a sweep of no length reports just those.
    std::vector<RaycastHit> sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& dir,
                                          float maxDistance, LayerMask mask);
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                      LayerMask mask, bool hitTriggers = true);
    /// Colliders that a sphere overlaps (penetration, not mere touching).
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, LayerMask mask);

    glm::vec3 gravity() const;
    /// Steps taken since the world was made.
    long long stepCount() const { return m_steps; }

    // Engine use: colliders join and leave the world.
    void add(Collider* c);
    void remove(Collider* c);
    struct Impl;
    Impl& impl() { return *m_impl; }

  private:
    void recordContacts();
    std::unique_ptr<Impl> m_impl;
    std::vector<Collider*> m_colliders;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_touching;
    struct Contact {
        Ref<Collider> a, b;
        glm::vec3 point, normal;
    };
    std::vector<Contact> m_begun;
    long long m_steps = 0;
};

/// Front door for game code.
class Physics {
  public:
    static std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir,
                                                float maxDistance, LayerMask mask);
    static std::vector<RaycastHit> sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& dir,
                                                 float maxDistance, LayerMask mask);
    static std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                             LayerMask mask);
    static bool checkSphere(const glm::vec3& center, float radius, LayerMask mask);
    static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, LayerMask mask);
};

} // namespace eng
