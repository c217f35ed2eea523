#include "display/AimCamera.h"

#include "cue/PoolCue.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "players/HumanPlayer.h"
#include "referee/PoolGameScript.h"
#include "table/WhiteBall.h"

#include <cmath>

namespace Baizen {
namespace {
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // The engine's cameras look along their local +z.
    return glm::quatLookAt(-glm::normalize(forward), up);
}
} // namespace

void AimCamera::start() {
    m_placed = false;
}

void AimCamera::overviewPose(glm::vec3& pos, glm::quat& rot) const {
    eng::Camera* cam = gameObject()->getComponent<eng::Camera>();
    float fov = glm::radians(cam ? cam->fieldOfView : 45.0f);
    float aspect = float(eng::Screen::width()) / float(eng::Screen::height());
    float t = std::tan(fov * 0.5f);
    // The table's length runs across the screen, its width up it.
    float d = std::max(tableHalfSize.y / t, tableHalfSize.x / (t * aspect));
    pos = glm::vec3(0, d, 0);
    glm::quat down = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    glm::quat across = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    rot = across * down;
}

WhiteBall* AimCamera::ballAimedByAPerson() const {
    PoolGameScript* referee = eng::engine().findObjectOfType<PoolGameScript>();
    if (!referee || referee->state() == PoolGameScript::ROLLING || referee->isGameOver()) return nullptr;
    WhiteBall* wb = referee->whiteBall();
    if (!wb || wb->isRolling() || wb->isDragging()) return nullptr;
    for (HumanPlayer* h : eng::engine().findObjectsOfType<HumanPlayer>())
        if (h->myTurn()) return wb;
    return nullptr;
}

void AimCamera::lateUpdate() {
    glm::vec3 pos;
    glm::quat rot;
    overviewPose(pos, rot);
    WhiteBall* aimed = ballAimedByAPerson();
    m_aiming = aimed != nullptr;
    if (aimed) {
        eng::GameObject* ball = aimed->gameObject();
        glm::vec3 b = ball->position();
        glm::vec3 f = ball->forward();
        f.y = 0;
        f = glm::length(f) > 0 ? glm::normalize(f) : glm::vec3(0, 0, 1);
        pos = b - f * behind + glm::vec3(0, height, 0);
        rot = lookRotation(b + f * lookAhead - pos, glm::vec3(0, 1, 0));
    }
    eng::GameObject* go = gameObject();
    if (!m_placed) {
        go->setPosition(pos);
        go->setRotation(rot);
        m_placed = true;
        return;
    }
    // Real time, so the camera still settles while the game is paused.
    float k = 1.0f - std::exp(-follow * eng::Time::unscaledDeltaTime());
    go->setPosition(glm::mix(go->position(), pos, k));
    go->setRotation(glm::slerp(go->rotation(), rot, k));
}

} // namespace Baizen
