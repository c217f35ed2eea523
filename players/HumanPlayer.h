#pragma once
// A person at the device: a horizontal drag turns the cue ball (and with it
// the aim), the on-screen fire button or the Space key shoots. Power is set
// on the cue's own slider; W/A/S/D move the tip for spin.
#include "engine/Gui.h"
#include "engine/Physics.h"
#include "players/BasePlayer.h"

#include <string>

namespace Baizen {

class HumanPlayer : public BasePlayer {
  public:
    float rotationSpeed = 5;
    float minAngle = 80;
    float maxAngle = 100;
    float powerScalarPerLevel = 0.25f;

  private:
    float m_power = 0;

  public:
    std::string fireTexture;

  private:
    float m_xScalar = 0;

  public:
    eng::LayerMask layermask = 0;
    const eng::GuiSkin* style0 = nullptr;

  private:
    // Set when the shot has been judged, until the referee hands out the next
    // turn: a shot fired in that gap would be out of turn, and the hand-over
    // would freeze its rolling cue ball.
    bool m_awaitingTurn = false;

  public:
    // --- engine steps ---
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onGUI() override;

    // --- turn hooks ---
    void onMyTurn() override;

    // --- hub handlers ---
    void onButtonPress(std::string buttonID);
    void onBallStop() { m_awaitingTurn = true; }

    void rotateBall();
    /// Whether a shot may be asked for now: not while one is under way or
    /// still waiting to be judged and handed over.
    bool mayFire() const;

  private:
    static constexpr float kKeyDegreesPerSecond = 20.0f;
    static constexpr float kKeyPowerPerSecond = 0.5f;
    /// The tip crosses from the centre to the miscue ring in just under a second.
    static constexpr float kKeySpinPerSecond = 1.2f;
    bool keyboardAim();
    bool pointerTurn(float& x) const;
    bool pointerBlocked() const;
    void requestFire();
};

} // namespace Baizen
