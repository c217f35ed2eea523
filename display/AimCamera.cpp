#include "display/AimCamera.h"

#include "core/BaseGameManager.h"
#include "cue/PoolCue.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "hud/ScreenLayout.h"
#include "players/HumanPlayer.h"
#include "referee/PoolGameScript.h"
#include "table/ShotReplay.h"
#include "table/WhiteBall.h"

#include <algorithm>
#include <cmath>

namespace Baizen {
namespace {
const char* const kViewKey = "CameraView";
// Metres and radians: at the table's distances a tenth of a pixel or less.
constexpr float kSettled = 1e-4f;

// The slowest the camera closes on its pose, in pixels of the picture per
// second: half a pixel a frame at 60 frames a second. Slower than that the
// ease no longer reads as a move, only as a drift over the last few pixels,
// which would take most of a second, every frame of it drawn afresh; from
// there the camera finishes at this speed, in about a quarter second.
constexpr float kLandPixels = 30.0f;

// The share of the `remaining` way that this frame covers: the ease's share
// `k`, or at least `floor` of way, and never past the end.
float share(float remaining, float k, float floor) {
    if (remaining <= floor) return 1.0f;
    return std::min(1.0f, std::max(k, floor / remaining));
}

// The tangent of half the camera's vertical field of view.
float tanHalfFov(const eng::GameObject* go) {
    const eng::Camera* cam = go->getComponent<eng::Camera>();
    return std::tan(glm::radians(cam ? cam->fieldOfView : 45.0f) * 0.5f);
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // The engine's cameras look along their local +z.
    return glm::quatLookAt(-glm::normalize(forward), up);
}

struct Fit {
    glm::quat rot;
    float distance = 0;
};

// Straight down, with the table's long axis (world z) along the screen's
// width when `across`, else along its height; the distance that keeps the
// whole table inside the view rectangle.
Fit fitOverview(bool across, glm::vec2 half, float tanHalfFov, const LayoutRect& view) {
    glm::quat down = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Fit f;
    f.rot = across ? turn * down : down;
    const float H = float(eng::Screen::height());
    const float alongW = across ? half.x : half.y, alongH = across ? half.y : half.x;
    // At distance d one world metre covers H / (2 d tan) pixels, both ways.
    f.distance = std::max(alongW * H / (tanHalfFov * view.w), alongH * H / (tanHalfFov * view.h));
    return f;
}
} // namespace

void AimCamera::onEnable() {
    BaseGameManager::onButtonPress.add<&AimCamera::onButtonPress>(this);
}

void AimCamera::onDisable() {
    BaseGameManager::onButtonPress.remove<&AimCamera::onButtonPress>(this);
}

void AimCamera::start() {
    m_placed = false;
    m_view =
        eng::Settings::getInt(kViewKey, BehindBall, BehindBall, Overview) == Overview ? Overview : BehindBall;
}

void AimCamera::update() {
    if (eng::Input::getKeyDown(eng::Key::Tab)) toggleView();
    applyZoomInput();
}

void AimCamera::onButtonPress(std::string buttonID) {
    if (buttonID == "CameraView") toggleView();
}

void AimCamera::toggleView() {
    m_view = m_view == BehindBall ? Overview : BehindBall;
    eng::Settings::setInt(kViewKey, int(m_view));
}

void AimCamera::applyZoomInput() {
    const float steps = eng::Input::scrollDelta(), pinch = eng::Input::pinchDelta();
    if (steps == 0 && pinch == 0) return;
    // The view being looked at is the one zoomed: the overview while no
    // person aims, else the chosen aiming view.
    const int v = m_aiming ? m_view : Overview;
    const glm::vec2 lim = v == Overview ? overviewZoomLimits : aimZoomLimits;
    float z = m_zoom[v] * std::pow(zoomPerStep, steps) * std::exp(-pinch / pinchPixels);
    m_zoom[v] = std::clamp(z, lim.x, lim.y);
}

void AimCamera::overviewPose(glm::vec3& pos, glm::quat& rot) const {
    const float t = tanHalfFov(gameObject());
    const LayoutRect view = ScreenLayout::tableView();
    // Whichever way round shows the table larger.
    Fit a = fitOverview(true, tableHalfSize, t, view), b = fitOverview(false, tableHalfSize, t, view);
    const Fit& f = a.distance <= b.distance ? a : b;
    const float d = f.distance * m_zoom[Overview];
    rot = f.rot;
    // Shift sideways so the table's centre lands on the view's centre.
    const float W = float(eng::Screen::width()), H = float(eng::Screen::height());
    const float pixelsPerMetre = H / (2.0f * d * t);
    const glm::vec3 forward = rot * glm::vec3(0, 0, 1), up = rot * glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(forward, up));
    const float dx = (view.x + 0.5f * view.w - 0.5f * W) / pixelsPerMetre;
    const float dy = (view.y + 0.5f * view.h - 0.5f * H) / pixelsPerMetre;
    pos = glm::vec3(0, d, 0) - right * dx - up * dy;
}

WhiteBall* AimCamera::ballAimedByAPerson() const {
    // A replay is watched as the shot was, from the view a rolling shot gets.
    if (ShotReplay::anyPlaying()) return nullptr;
    PoolGameScript* referee = eng::engine().findObjectOfType<PoolGameScript>();
    if (!referee || referee->state() == PoolGameScript::ROLLING || referee->isGameOver()) return nullptr;
    WhiteBall* wb = referee->whiteBall();
    if (!wb || wb->isRolling() || wb->isDragging()) return nullptr;
    // A person whose controls are switched off (the practice set-up) is not aiming.
    for (HumanPlayer* h : eng::engine().findObjectsOfType<HumanPlayer>())
        if (h->isActiveAndEnabled() && h->myTurn()) return wb;
    return nullptr;
}

void AimCamera::behindBallPose(const WhiteBall* aimed, glm::vec3& pos, glm::quat& rot) const {
    const eng::GameObject* ball = aimed->gameObject();
    glm::vec3 b = ball->position();
    glm::vec3 f = ball->forward();
    f.y = 0;
    f = glm::length(f) > 0 ? glm::normalize(f) : glm::vec3(0, 0, 1);
    const float z = m_zoom[BehindBall];
    pos = b - f * (behind * z) + glm::vec3(0, height * z, 0);
    rot = lookRotation(b + f * lookAhead - pos, glm::vec3(0, 1, 0));
}

void AimCamera::lateUpdate() {
    glm::vec3 pos;
    glm::quat rot;
    overviewPose(pos, rot);
    WhiteBall* aimed = ballAimedByAPerson();
    m_aiming = aimed != nullptr;
    const bool behind = aimed && m_view == BehindBall;
    if (behind) behindBallPose(aimed, pos, rot);
    eng::GameObject* go = gameObject();
    if (!m_placed) {
        go->setPosition(pos);
        go->setRotation(rot);
        m_placed = true;
        return;
    }
    // Real time, so the camera still settles while the game is paused.
    const float dt = eng::Time::unscaledDeltaTime();
    const float k = 1.0f - std::exp(-follow * dt);
    const float way = glm::distance(go->position(), pos);
    const float turn = 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(go->rotation(), rot))));
    // A turn moves the picture by its angle times this; a step sideways by
    // its length over the distance to what is looked at (the aimed ball, or
    // the table's centre) times it.
    const float pixelsPerRadian = float(eng::Screen::height()) / (2.0f * tanHalfFov(go));
    const glm::vec3 lookedAt = behind ? aimed->gameObject()->position() : glm::vec3(0);
    const float depth = std::max(glm::distance(pos, lookedAt), 0.1f);
    const float landTurn = kLandPixels / std::max(pixelsPerRadian, 1.0f);
    glm::vec3 p = glm::mix(go->position(), pos, share(way, k, landTurn * depth * dt));
    glm::quat r = glm::slerp(go->rotation(), rot, share(turn, k, landTurn * dt));
    // The easing never quite arrives in floats; within a tenth of a pixel's
    // worth it lands exactly, so a still view stays the same picture.
    const glm::quat rest = glm::conjugate(r) * rot;
    if (glm::distance(p, pos) < kSettled &&
        2.0f * glm::length(glm::vec3(rest.x, rest.y, rest.z)) < kSettled) {
        p = pos;
        r = rot;
    }
    go->setPosition(p);
    go->setRotation(r);
}

} // namespace Baizen
