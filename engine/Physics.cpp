#include "engine/Physics.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/PhysicsImpl.h"
#include "engine/Rigidbody.h"

#include <algorithm>
#include <map>

namespace eng {
namespace {
// Bullet keeps manifold points up to a few centimetres apart; only points this
// close count as touching.
constexpr btScalar kTouchDistance = btScalar(1e-5);

Collider* colliderOf(const btCollisionObject* o) {
    return static_cast<Collider*>(o->getUserPointer());
}

bool passes(const btCollisionObject* o, LayerMask mask, bool hitTriggers) {
    Collider* c = colliderOf(o);
    if (!c) return false;
    if (!hitTriggers && c->isTrigger) return false;
    int layer = c->gameObject()->layer;
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

std::uint64_t key(const Collider* c) {
    ObjectId id = c->id();
    return (std::uint64_t(id.index) << 32) | id.generation;
}

RaycastHit makeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal, float dist) {
    RaycastHit h;
    h.collider = colliderOf(o);
    h.gameObject = h.collider ? h.collider->gameObject() : nullptr;
    h.point = toGlm(point);
    btVector3 n = normal;
    if (n.length2() > 0) n.normalize();
    h.normal = toGlm(n);
    h.distance = dist;
    return h;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    const btCollisionObject* self;
    std::vector<Collider*> found;
    OverlapCallback(LayerMask m, const btCollisionObject* s) : mask(m), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && passes(o, mask, true);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() >= 0) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = colliderOf(other);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    LayerMask mask;
    const std::vector<Collider*>& skip;
    ClosestSweep(const btVector3& from, const btVector3& to, LayerMask m, const std::vector<Collider*>& s)
        : ClosestConvexResultCallback(from, to), mask(m), skip(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!passes(o, mask, true)) return false;
        return std::find(skip.begin(), skip.end(), colliderOf(o)) == skip.end();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // A hit at the very start is an overlap Bullet reports with a bogus normal.
        if (r.m_hitFraction <= btScalar(1e-7)) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct AllSweep : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    float length;
    std::map<const btCollisionObject*, RaycastHit> hits;
    AllSweep(LayerMask m, float len) : mask(m), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, true);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        float d = float(r.m_hitFraction) * length;
        auto it = hits.find(r.m_hitCollisionObject);
        if (it == hits.end() || d < it->second.distance)
            hits[r.m_hitCollisionObject] = makeHit(r.m_hitCollisionObject, r.m_hitPointLocal, n, d);
        return m_closestHitFraction;
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    LayerMask mask;
    bool triggers;
    ClosestRay(const btVector3& from, const btVector3& to, LayerMask m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
};

btTransform sphereAt(const glm::vec3& p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(toBt(p));
    return t;
}
} // namespace

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
    auto& w = m_impl->world;
    w.setGravity(btVector3(0, btScalar(-9.81), 0));
    // Without this, penetration recovery adds energy: ball-ball restitution
    // above 1 and cushion rebounds that depend on the impact phase.
    w.getSolverInfo().m_splitImpulse = true;
    w.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider* c) {
    m_colliders.push_back(c);
    btCollisionObject* o = c->bulletObject();
    if (auto* rb = btRigidBody::upcast(o))
        m_impl->world.addRigidBody(rb);
    else
        m_impl->world.addCollisionObject(o);
}

void PhysicsWorld::remove(Collider* c) {
    std::erase(m_colliders, c);
    btCollisionObject* o = c->bulletObject();
    if (!o) return;
    if (auto* rb = btRigidBody::upcast(o))
        m_impl->world.removeRigidBody(rb);
    else
        m_impl->world.removeCollisionObject(o);
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(m_impl->world.getGravity());
}

void PhysicsWorld::syncTransforms() {
    for (Collider* c : m_colliders) {
        GameObject* go = c->gameObject();
        if (c->syncedPose == go->poseVersion()) continue;
        btTransform t;
        t.setOrigin(toBt(go->position()));
        t.setRotation(toBt(go->rotation()));
        btCollisionObject* o = c->bulletObject();
        o->setWorldTransform(t);
        o->setInterpolationWorldTransform(t);
        if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
        m_impl->world.updateSingleAabb(o);
        c->syncedPose = go->poseVersion();
    }
}

void PhysicsWorld::step(float dt) {
    syncTransforms();
    m_impl->world.stepSimulation(dt, 0, dt);
    ++m_steps;
    for (Collider* c : m_colliders) {
        auto* rb = btRigidBody::upcast(c->bulletObject());
        if (!rb || rb->isStaticOrKinematicObject() || !rb->isActive()) continue;
        const btTransform& t = rb->getWorldTransform();
        GameObject* go = c->gameObject();
        go->setPosition(toGlm(t.getOrigin()));
        go->setRotation(toGlm(t.getRotation()));
        c->syncedPose = go->poseVersion();
    }
    recordContacts();
}

void PhysicsWorld::recordContacts() {
    std::set<std::pair<std::uint64_t, std::uint64_t>> now;
    btDispatcher& d = m_impl->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int best = -1;
        for (int p = 0; p < m->getNumContacts(); ++p)
            if (m->getContactPoint(p).getDistance() < kTouchDistance &&
                (best < 0 || m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance()))
                best = p;
        if (best < 0) continue;
        Collider* a = colliderOf(m->getBody0());
        Collider* b = colliderOf(m->getBody1());
        if (!a || !b) continue;
        std::uint64_t ka = key(a), kb = key(b);
        std::pair<std::uint64_t, std::uint64_t> k = ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
        if (!now.insert(k).second || m_touching.count(k)) continue;
        const btManifoldPoint& pt = m->getContactPoint(best);
        m_begun.push_back({Ref<Collider>(a), Ref<Collider>(b), toGlm(pt.getPositionWorldOnB()),
                           toGlm(pt.m_normalWorldOnB)});
    }
    m_touching.swap(now);
}

void PhysicsWorld::dispatchContacts() {
    std::vector<Contact> begun;
    begun.swap(m_begun);
    for (const Contact& c : begun) {
        Collider* a = c.a.get();
        Collider* b = c.b.get();
        if (!a || !b) continue;
        GameObject* ga = a->gameObject();
        GameObject* gb = b->gameObject();
        bool trigger = a->isTrigger || b->isTrigger;
        auto deliver = [&](GameObject* self, Collider* other, const glm::vec3& normal) {
            Ref<Collider> keep(other);
            for (size_t i = 0; i < self->components().size(); ++i) {
                Component* comp = self->components()[i].get();
                if (!comp->isActiveAndEnabled() || !keep) continue;
                if (trigger)
                    comp->onTriggerEnter(other);
                else
                    comp->onCollisionEnter(Collision{other->gameObject(), other, c.point, normal});
            }
        };
        deliver(ga, b, c.normal);
        if (c.a && c.b) deliver(gb, a, -c.normal);
    }
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, LayerMask mask) {
    syncTransforms();
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(sphereAt(center));
    OverlapCallback cb(mask, &probe);
    m_impl->world.contactTest(&probe, cb);
    return cb.found;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& dir, float maxDistance, LayerMask mask) {
    if (glm::dot(dir, dir) <= 0 || maxDistance <= 0) return std::nullopt;
    glm::vec3 d = glm::normalize(dir);
    std::vector<Collider*> skip = overlapSphere(origin, radius, mask);
    btSphereShape shape(radius);
    btTransform from = sphereAt(origin), to = sphereAt(origin + d * maxDistance);
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), mask, skip);
    m_impl->world.convexSweepTest(&shape, from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return makeHit(cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   float(cb.m_closestHitFraction) * maxDistance);
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& dir, float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> out;
    // A sweep that goes nowhere still touches what it starts inside.
    bool moves = glm::dot(dir, dir) > 0 && maxDistance > 0;
    glm::vec3 d = moves ? glm::normalize(dir) : glm::vec3(0.0f);
    if (moves) {
        syncTransforms();
        btSphereShape shape(radius);
        AllSweep cb(mask, maxDistance);
        m_impl->world.convexSweepTest(&shape, sphereAt(origin), sphereAt(origin + d * maxDistance), cb);
        for (auto& [o, h] : cb.hits)
            out.push_back(h);
    }
    // Bullet does not always report what the sphere starts inside; those are
    // hits at distance 0 all the same.
    for (Collider* c : overlapSphere(origin, radius, mask)) {
        bool known =
            std::any_of(out.begin(), out.end(), [c](const RaycastHit& h) { return h.collider == c; });
        if (known) continue;
        RaycastHit h;
        h.point = origin;
        h.normal = -d;
        h.collider = c;
        h.gameObject = c->gameObject();
        out.push_back(h);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& dir,
                                                float maxDistance, LayerMask mask, bool hitTriggers) {
    if (glm::dot(dir, dir) <= 0 || maxDistance <= 0) return std::nullopt;
    syncTransforms();
    glm::vec3 d = glm::normalize(dir);
    btVector3 from = toBt(origin), to = toBt(origin + d * maxDistance);
    ClosestRay cb(from, to, mask, hitTriggers);
    m_impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return makeHit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   float(cb.m_closestHitFraction) * maxDistance);
}

std::optional<RaycastHit> Physics::sphereCast(const glm::vec3& o, float r, const glm::vec3& d, float m,
                                              LayerMask k) {
    return engine().physics().sphereCast(o, r, d, m, k);
}
std::vector<RaycastHit> Physics::sphereCastAll(const glm::vec3& o, float r, const glm::vec3& d, float m,
                                               LayerMask k) {
    return engine().physics().sphereCastAll(o, r, d, m, k);
}
std::optional<RaycastHit> Physics::raycast(const glm::vec3& o, const glm::vec3& d, float m, LayerMask k) {
    return engine().physics().raycast(o, d, m, k, true);
}
bool Physics::checkSphere(const glm::vec3& c, float r, LayerMask k) {
    return !engine().physics().overlapSphere(c, r, k).empty();
}
std::vector<Collider*> Physics::overlapSphere(const glm::vec3& c, float r, LayerMask k) {
    return engine().physics().overlapSphere(c, r, k);
}

} // namespace eng
