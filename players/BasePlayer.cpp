#include "players/BasePlayer.h"

#include "core/BaseGameManager.h"
#include "cue/PoolCue.h"
#include "engine/Engine.h"
#include "table/TableScope.h"
#include "table/WhiteBall.h"

namespace Baizen {

void BasePlayer::awake() {
    // The cue and balls of this player's own table.
    m_cue = TableScope::first<PoolCue>(gameObject());
    m_balls.clear();
    for (PoolBall* b : TableScope::all<PoolBall>(gameObject()))
        m_balls.emplace_back(b);
    m_ball = gameObject()->getComponentInChildren<WhiteBall>();
}

void BasePlayer::start() {
    // The table's cue ball, not one of the player's own: every player plays
    // the ball the referee hands over.
    m_ball = TableScope::first<WhiteBall>(gameObject());
    // Before the first shot: every player starts at the cue's own power.
    if (PoolCue* cue = m_cue.get()) m_ownPower = cue->powerScalar();
    m_myTurn = playerIndex == 0;
    onPlayerTurn(0);
}

void BasePlayer::onEnable() {
    BaseGameManager::onGameOver.add<&BasePlayer::onGameOver>(this);
    BaseGameManager::onPlayerTurn.add<&BasePlayer::onPlayerTurn>(this);
    BaseGameManager::onResetPlayer.add<&BasePlayer::onResetPlayer>(this);
    BaseGameManager::onSetStripesOrSolids.add<&BasePlayer::onSetStripesOrSolids>(this);
    BaseGameManager::onGameStart.add<&BasePlayer::onGameStart>(this);
    BaseGameManager::onFireBall.add<&BasePlayer::onFireBall>(this);
}

void BasePlayer::onDisable() {
    BaseGameManager::onSetStripesOrSolids.remove<&BasePlayer::onSetStripesOrSolids>(this);
    BaseGameManager::onGameOver.remove<&BasePlayer::onGameOver>(this);
    BaseGameManager::onPlayerTurn.remove<&BasePlayer::onPlayerTurn>(this);
    BaseGameManager::onResetPlayer.remove<&BasePlayer::onResetPlayer>(this);
    BaseGameManager::onGameStart.remove<&BasePlayer::onGameStart>(this);
    BaseGameManager::onFireBall.remove<&BasePlayer::onFireBall>(this);
}

void BasePlayer::onMyTurn() {
    PoolCue* cue = m_cue.get();
    if (!cue) return;
    cue->greaterThen8 = m_greaterThen8;
    cue->areAllBallsDown = areAllBallsDown();
    if (m_ownPower < 0) m_ownPower = cue->powerScalar();
    cue->setPowerScalar(m_ownPower);
    cue->gameObject()->setActive(true);
}

void BasePlayer::onPlayerTurn(int pi) {
    if (pi == playerIndex) {
        onMyTurn();
        m_fired = false;
        m_myTurn = true;
    } else {
        notMyTurn();
        m_myTurn = false;
    }
}

void BasePlayer::onFireBall() {
    // The shooter is the player in turn (it stays so until the hand-over).
    if (PoolCue* cue = m_cue.get(); cue && m_myTurn) m_ownPower = cue->powerScalar();
}

void BasePlayer::onGameOver(std::string) {
    m_gameOver = true;
}

void BasePlayer::onSetStripesOrSolids(int pi, bool greater8) {
    if (pi == playerIndex) m_greaterThen8 = greater8 ? 1 : -1;
}

void BasePlayer::onResetPlayer(int pi) {
    if (pi == playerIndex) onMyTurn();
    reset();
}

bool BasePlayer::areAllBallsDown() const {
    // Without a group there is nothing to have cleared, even on an empty table.
    if (m_greaterThen8 == 0) return false;
    for (const eng::Ref<PoolBall>& r : m_balls) {
        PoolBall* b = r.get();
        if (b && !b->pocketed && inMyGroup(*b)) return false;
    }
    return true;
}

bool BasePlayer::inMyGroup(const PoolBall& b) const {
    return (m_greaterThen8 == 1 && b.ballType == PoolBall::STRIPE) ||
           (m_greaterThen8 == -1 && b.ballType == PoolBall::SOLID);
}

PoolCue* BasePlayer::getCue() const {
    return m_cue.get();
}

WhiteBall* BasePlayer::getWhiteBall() const {
    return m_ball.get();
}

void BasePlayer::onShotExpires() {
    if (m_myTurn) fireBall();
}

} // namespace Baizen
