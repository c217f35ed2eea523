#include "table/ShotReplay.h"

#include "core/BaseGameManager.h"
#include "cue/PoolCue.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/PoolPhysics.h"
#include "engine/PoolTableShape.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "table/PoolBall.h"

#include <algorithm>

namespace Baizen {
namespace {
eng::PoolPhysics* poolPhysics() {
    return dynamic_cast<eng::PoolPhysics*>(&eng::engine().physics().backend());
}

// The renderers of an object and everything under it that are drawn now.
void shownRenderers(eng::GameObject* go, std::vector<eng::Ref<eng::Component>>& out) {
    std::vector<eng::MeshRenderer*> meshes;
    go->getComponentsInChildren<eng::MeshRenderer>(meshes);
    for (eng::MeshRenderer* m : meshes)
        if (m->enabled()) out.emplace_back(m);
    std::vector<eng::LineRenderer*> lines;
    go->getComponentsInChildren<eng::LineRenderer>(lines);
    for (eng::LineRenderer* l : lines)
        if (l->enabled()) out.emplace_back(l);
}
} // namespace

// --- engine steps ---

void ShotReplay::onEnable() {
    BaseGameManager::onFireBall.add<&ShotReplay::onFireBall>(this);
    BaseGameManager::onPlayerTurn.add<&ShotReplay::onPlayerTurn>(this);
    BaseGameManager::onGameOver.add<&ShotReplay::onGameOver>(this);
}

void ShotReplay::onDisable() {
    stop();
    BaseGameManager::onFireBall.remove<&ShotReplay::onFireBall>(this);
    BaseGameManager::onPlayerTurn.remove<&ShotReplay::onPlayerTurn>(this);
    BaseGameManager::onGameOver.remove<&ShotReplay::onGameOver>(this);
}

void ShotReplay::fixedUpdate() {
    if (m_struck) record();
}

void ShotReplay::update() {
    if (!playing()) return;
    // The frame it started in shows the shot's first picture, unmoved.
    if (eng::Time::frameCount() == m_startFrame) return;
    const double dt = double(eng::Time::unscaledDeltaTime());
    if (m_world->allAtRest()) {
        m_restFor = std::max(m_restFor, 0.0) + dt;
        if (m_restFor >= double(holdAtEnd)) stop();
        return;
    }
    advance(dt * double(m_speed));
}

// --- hub handlers ---

void ShotReplay::onFireBall() {
    // The strike's spin is set just after this raise, and a ball the game
    // moved reaches the model at the next step: the copy waits for that step.
    stop();
    m_struck = true;
    m_judged = false;
}

void ShotReplay::onPlayerTurn(int) {
    if (m_start) m_judged = true;
}

void ShotReplay::onGameOver(std::string) {
    m_gameOver = true;
}

// --- the control ---

bool ShotReplay::available() const {
    return m_start && m_judged && !m_struck && !m_gameOver && !playing() && eng::Time::timeScale() == 1.0f;
}

bool ShotReplay::play(float speed) {
    if (!available()) return false;
    m_speed = speed > 0 ? speed : kNormalSpeed;
    m_world = *m_start;
    m_startFrame = eng::Time::frameCount();
    m_restFor = -1;
    showReplayBalls();
    hideTable(true);
    m_savedTimeScale = eng::Time::timeScale();
    eng::Time::setTimeScale(0.0f);
    return true;
}

void ShotReplay::stop() {
    if (!playing()) return;
    for (Shown& s : m_shown)
        if (eng::GameObject* go = s.object.get()) eng::engine().destroy(go);
    m_shown.clear();
    hideTable(false);
    m_world.reset();
    // A pause the player asked for meanwhile stays; otherwise play resumes.
    if (eng::Time::timeScale() == 0.0f) eng::Time::setTimeScale(m_savedTimeScale);
}

std::vector<BallSample> ShotReplay::samples() const {
    std::vector<BallSample> out;
    if (!m_world) return out;
    for (const Shown& s : m_shown) {
        const eng::pool::BallState b = m_world->ball(s.modelIndex);
        eng::GameObject* go = s.object.get();
        if (!b.onTable() || !go) continue;
        out.push_back({s.name, s.number, go->position(), dirToWorld(b.velocity), dirToWorld(b.angularVelocity)});
    }
    std::sort(out.begin(), out.end(), [](const BallSample& a, const BallSample& b) { return a.index < b.index; });
    return out;
}

// --- private helpers ---

void ShotReplay::record() {
    eng::PoolPhysics* physics = poolPhysics();
    if (!physics) return;
    m_struck = false;
    // What the step is about to do first, done now so the copy holds it: a
    // ball the game moved (the aim turns the cue ball) is taken over.
    physics->syncTransforms();
    m_start = physics->world();
    m_recorded.clear();
    const eng::PoolTableShape* shape = eng::engine().findObjectOfType<eng::PoolTableShape>();
    m_origin = shape ? glm::dvec3(shape->gameObject()->position()) : glm::dvec3(0.0);
    m_rotation = shape ? glm::dquat(shape->gameObject()->rotation()) : glm::dquat(1, 0, 0, 0);
    for (PoolBall* b : eng::engine().findObjectsOfType<PoolBall>()) {
        const auto* c = b->gameObject()->getComponent<eng::SphereCollider>();
        const int i = c ? physics->ballOf(*c) : -1;
        if (i < 0) continue;
        const glm::dvec3 local = glm::inverse(m_rotation) * (glm::dvec3(b->gameObject()->position()) - m_origin);
        m_recorded.push_back({eng::Ref<PoolBall>(b), i, local.y, b->gameObject()->rotation()});
    }
}

void ShotReplay::advance(double dt) {
    if (dt <= 0) return;
    m_world->advance(dt);
    placeShown();
    // Each ball turns by its spin, as the table's own balls do.
    for (Shown& s : m_shown) {
        eng::GameObject* go = s.object.get();
        const eng::pool::BallState b = m_world->ball(s.modelIndex);
        if (!go || !b.onTable()) continue;
        const glm::vec3 w = dirToWorld(b.angularVelocity);
        const float rate = glm::length(w);
        if (rate > 0.0f)
            go->setRotation(glm::normalize(glm::angleAxis(rate * float(dt), w / rate) * go->rotation()));
    }
}

void ShotReplay::placeShown() {
    for (Shown& s : m_shown) {
        eng::GameObject* go = s.object.get();
        if (!go) continue;
        const eng::pool::BallState b = m_world->ball(s.modelIndex);
        // A pocketed ball leaves the picture, as it leaves the trace.
        go->setActive(b.onTable());
        if (b.onTable()) go->setPosition(toWorld({b.position.x, s.height, b.position.z}));
    }
}

void ShotReplay::showReplayBalls() {
    m_shown.clear();
    for (const Recorded& r : m_recorded) {
        PoolBall* ball = r.ball.get();
        const eng::MeshRenderer* mesh = ball ? ball->gameObject()->getComponent<eng::MeshRenderer>() : nullptr;
        if (!mesh) continue;
        eng::GameObject* go = eng::engine().createObject("Replay " + ball->gameObject()->name(),
                                                         ball->gameObject()->parent());
        go->layer = ball->gameObject()->layer;
        go->setLocalScale(ball->gameObject()->localScale());
        go->setRotation(r.rotation);
        auto* copy = go->addComponent<eng::MeshRenderer>();
        copy->shape = mesh->shape;
        copy->mesh = mesh->mesh;
        copy->size = mesh->size;
        copy->offset = mesh->offset;
        copy->localRotation = mesh->localRotation;
        copy->material = mesh->material;
        m_shown.push_back({eng::Ref<eng::GameObject>(go), ball->gameObject()->name(), ball->ballIndex, r.modelIndex,
                           r.height});
    }
    placeShown();
}

void ShotReplay::hideTable(bool hide) {
    if (!hide) {
        for (const eng::Ref<eng::Component>& c : m_hidden)
            if (eng::Component* p = c.get()) p->setEnabled(true);
        m_hidden.clear();
        return;
    }
    m_hidden.clear();
    for (PoolBall* b : eng::engine().findObjectsOfType<PoolBall>())
        shownRenderers(b->gameObject(), m_hidden);
    for (PoolCue* cue : eng::engine().findObjectsOfType<PoolCue>())
        shownRenderers(cue->gameObject(), m_hidden);
    for (const eng::Ref<eng::Component>& c : m_hidden)
        c.get()->setEnabled(false);
}

glm::vec3 ShotReplay::toWorld(const glm::dvec3& p) const {
    return glm::vec3(m_origin + m_rotation * p);
}

glm::vec3 ShotReplay::dirToWorld(const glm::dvec3& d) const {
    return glm::vec3(m_rotation * d);
}

} // namespace Baizen
