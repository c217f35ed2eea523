#include "players/HumanPlayer.h"

#include "core/BaseGameManager.h"
#include "cue/PoolCue.h"
#include "cue/SpinControl.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "hud/ScreenLayout.h"
#include "table/WhiteBall.h"

#include <algorithm>

namespace Baizen {

namespace {
constexpr float kRayLength = 1000.0f;
} // namespace

void HumanPlayer::start() {
    BasePlayer::start();
    int level = eng::Settings::getInt("Rank", 0, 0, 100); // keeps the derived power within 75..100
    m_power = power - powerScalarPerLevel * float(level);
    m_xScalar = xScalar * float(level);
}

void HumanPlayer::onEnable() {
    BasePlayer::onEnable();
    BaseGameManager::onButtonPress.add<&HumanPlayer::onButtonPress>(this);
    BaseGameManager::onBallStop.add<&HumanPlayer::onBallStop>(this);
}

void HumanPlayer::onDisable() {
    BasePlayer::onDisable();
    BaseGameManager::onButtonPress.remove<&HumanPlayer::onButtonPress>(this);
    BaseGameManager::onBallStop.remove<&HumanPlayer::onBallStop>(this);
}

void HumanPlayer::update() {
    if (!m_myTurn || m_gameOver) return;
    rotateBall();
    if (eng::Input::getKeyDown(eng::Key::Space) && mayFire()) {
        eng::Log::info(eng::str("FIRE BALL", eng::Time::time()));
        requestFire();
    }
}

void HumanPlayer::onGUI() {
    fireTexture.clear();
    if (!m_myTurn) return;
    // Bottom right in the shared layout; the GUI counts from the top.
    const LayoutRect fire = ScreenLayout::fireButton();
    eng::GuiRect r{fire.x, float(eng::Screen::height()) - fire.top(), fire.w, fire.h};
    eng::Gui::setSkin(style0);
    bool clicked = eng::Gui::button(r, "", fireTexture);
    eng::Gui::setSkin(nullptr);
    WhiteBall* ball = m_ball.get();
    if (clicked && !(ball && ball->isRolling()) && mayFire()) requestFire();
}

void HumanPlayer::onMyTurn() {
    BasePlayer::onMyTurn();
    m_awaitingTurn = false;
    if (PoolCue* cue = m_cue.get()) cue->requestRotateRPC();
}

void HumanPlayer::onButtonPress(std::string buttonID) {
    // "Fire" is heard but left alone: the fire button and Space already shoot,
    // and a third path would fire twice.
    (void)buttonID;
}

// Keyboard players: the arrows turn the aim finely and move the power
// slider; W/A/S/D move the tip over the cue ball's face.
bool HumanPlayer::keyboardAim() {
    using eng::Input;
    using eng::Key;
    float turn = float(Input::getKey(Key::Right)) - float(Input::getKey(Key::Left));
    float power = float(Input::getKey(Key::Up)) - float(Input::getKey(Key::Down));
    glm::vec2 spin(float(Input::getKey(Key::D)) - float(Input::getKey(Key::A)),
                   float(Input::getKey(Key::W)) - float(Input::getKey(Key::S)));
    PoolCue* cue = m_cue.get();
    if (spin != glm::vec2(0.0f) && cue && mayFire())
        cue->setTipOffset(SpinControl::clampTip(cue->tipOffset() +
                                                spin * kKeySpinPerSecond * eng::Time::unscaledDeltaTime()));
    if (power != 0 && cue && cue->state() == PoolCue::ROTATE)
        cue->setPowerScalar(
            std::clamp(cue->powerScalar() + power * kKeyPowerPerSecond * eng::Time::unscaledDeltaTime(),
                       cue->minPowerScalar, 1.0f));
    if (turn == 0) return false;
    if (WhiteBall* ball = m_ball.get()) {
        eng::GameObject* go = ball->gameObject();
        // Seen from behind the ball, +x is on the left: Right turns the aim clockwise.
        float degrees = -turn * kKeyDegreesPerSecond * eng::Time::deltaTime();
        go->setRotation(go->rotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    }
    if (cue) cue->requestRotateRPC();
    return true;
}

void HumanPlayer::rotateBall() {
    if (keyboardAim()) return;
    float x = eng::Input::getAxis("Mouse X");
    bool pressed = pointerTurn(x);
    float y = eng::Input::mousePosition().y;
    if (!pressed || y <= ScreenLayout::controlStrip() || pointerBlocked()) return;
    if (WhiteBall* ball = m_ball.get()) {
        eng::GameObject* go = ball->gameObject();
        float degrees = x * rotationSpeed * eng::Time::deltaTime();
        go->setRotation(go->rotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    }
    if (PoolCue* cue = m_cue.get()) cue->requestRotateRPC();
}

bool HumanPlayer::pointerTurn(float& x) const {
    eng::RuntimePlatform p = eng::Input::platform();
    if (p != eng::RuntimePlatform::Android && p != eng::RuntimePlatform::IPhonePlayer)
        return eng::Input::getMouseButton(0);
    // No finger down counts as a still press, so the aim is refreshed.
    x = 0;
    if (eng::Input::touchCount() == 0) return true;
    const eng::Touch& t = eng::Input::getTouch(0);
    if (t.phase != eng::TouchPhase::Moved) return false;
    x = t.deltaPosition.x;
    return true;
}

bool HumanPlayer::pointerBlocked() const {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return false;
    eng::Ray ray = cam->screenPointToRay(glm::vec3(eng::Input::mousePosition(), 0.0f));
    return eng::Physics::raycast(ray.origin, ray.direction, kRayLength, layermask).has_value();
}

bool HumanPlayer::mayFire() const {
    // A request made while the shot is under way would wait on the cue and go
    // off in the gap before the referee hands out the next turn.
    // Nor while the game is paused: the shot would hang until play resumes.
    // Nor while the cue ball is in the player's hand: it is put down first.
    PoolCue* cue = m_cue.get();
    WhiteBall* ball = m_ball.get();
    bool paused = eng::Time::timeScale() < 0.01f;
    bool held = ball && ball->isDragging();
    return !m_awaitingTurn && !paused && !held && !(cue && cue->state() == PoolCue::ROLL);
}

void HumanPlayer::requestFire() {
    if (PoolCue* cue = m_cue.get()) cue->requestFireRPC();
}

} // namespace Baizen
