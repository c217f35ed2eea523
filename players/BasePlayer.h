#pragma once
// What the referee and the cue need to know about a participant, human or
// computer: its place in the turn order, its name, its group in 8-ball and
// whether the shot before its turn was a foul. When its turn begins it hands
// the cue its group data and shows the cue; what it then does with the turn
// belongs to the subclasses.
#include "engine/Component.h"

#include <string>
#include <vector>

namespace Baizen {

class PoolBall;
class PoolCue;
class WhiteBall;

class BasePlayer : public eng::Component {
  public:
    float xScalar = 0.25f;
    float power = 100;

  protected:
    bool m_fired = false;
    bool m_gameOver = false;

  public:
    int playerIndex = 0;

  protected:
    bool m_myTurn = false;
    eng::Ref<WhiteBall> m_ball;
    eng::Ref<PoolCue> m_cue;
    int m_greaterThen8 = 0;
    std::vector<eng::Ref<PoolBall>> m_balls;
    /// The power of this player's last shot (the cue's own at the start),
    /// put back on the cue's slider at each of its turns: the shared cue
    /// would otherwise show the last shooter's, the computer's included.
    float m_ownPower = -1;

  public:
    std::string playerName = "Player 1";
    bool foul = true;

    // --- engine steps ---
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    // --- turn hooks ---
    virtual void notMyTurn() {}
    virtual void onMyTurn();
    virtual void onPlayerTurn(int pi);
    virtual void reset() { m_fired = false; }
    virtual void fireBall() {}

    // --- hub handlers ---
    void onGameStart() { m_myTurn = playerIndex == 0; }
    void onGameOver(std::string vic);
    void onSetStripesOrSolids(int pi, bool greater8);
    void onResetPlayer(int pi);
    void onFireBall();

    // --- queries and entries kept for the scene ---
    bool areAllBallsDown() const;
    PoolCue* getCue() const;
    WhiteBall* getWhiteBall() const;
    void myTurnRPC(int pi) { onPlayerTurn(pi); }
    void onShotExpires();

    bool myTurn() const { return m_myTurn; }
    bool fired() const { return m_fired; }
    /// What this player's turns start the power at (negative: the cue's own).
    float ownPower() const { return m_ownPower; }
    bool gameOver() const { return m_gameOver; }
    int greaterThen8() const { return m_greaterThen8; }

  private:
    bool inMyGroup(const PoolBall& b) const;
};

} // namespace Baizen
