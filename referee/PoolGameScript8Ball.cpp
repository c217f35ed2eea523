#include "referee/PoolGameScript8Ball.h"

#include "core/BaseGameManager.h"
#include "engine/Engine.h"
#include "players/BasePlayer.h"
#include "referee/FoulCall.h"
#include "table/WhiteBall.h"

namespace Baizen {

namespace {
constexpr int kBreakCushions = 4;
} // namespace

void PoolGameScript8Ball::handleFirstBallHitByWhiteBall(PoolBall*) {
    m_foul = false;
    m_struck = true;
}

void PoolGameScript8Ball::enterPocket(PoolBall* ball) {
    if (ball) enterPocketRPC(ball->name(), m_playerTurn);
}

bool PoolGameScript8Ball::handleFouls() {
    int c = cushionCount();
    bool nothingHappened = c == 0 && m_ballsPocketed == 0;
    FoulCall call;
    call.scratch = m_whiteEnteredPocket;
    if (m_break) {
        call.noCushion = nothingHappened;
    } else {
        m_break = true;
        call.shortBreak = c < kBreakCushions;
        call.noCushion = call.shortBreak && nothingHappened;
    }
    bool foul = call.scratch || call.noCushion || call.shortBreak;
    // A cue ball that touched nothing is what the player sees, whichever
    // cushion rule that broke.
    call.missed = foul && !m_struck;
    // One banner for the shot, however many rules it broke.
    if (foul) BaseGameManager::showTitleCard(call.banner());
    m_struck = false;
    m_foul = foul;
    clearWallHit();
    return foul;
}

void PoolGameScript8Ball::enterPocketRPC(const std::string& name, int playerTurn) {
    m_playerTurn = playerTurn;
    eng::GameObject* obj = eng::engine().find(name);
    PoolBall* ball = obj ? obj->getComponent<PoolBall>() : nullptr;
    if (!ball) return;
    if (ball->ballType == PoolBall::BLACK) blackDropped();
    if (ball == m_whiteBall.get()) {
        m_whiteEnteredPocket = true;
        return;
    }
    if (!ball->pocketed) ++m_ballsPocketed;
}

void PoolGameScript8Ball::blackDropped() {
    m_gameover = true;
    BasePlayer* shooter = playerAt(m_playerTurn);
    bool won = shooter && shooter->areAllBallsDown();
    std::string name = shooter ? shooter->playerName : std::string();
    BaseGameManager::gameover(name + (won ? " Wins!" : " Loses!"));
}

int PoolGameScript8Ball::cushionCount() const {
    // Balls that dropped have left the table and no longer count, and the cue
    // ball never marks a cushion.
    int c = 0;
    for (const eng::Ref<PoolBall>& r : m_balls) {
        PoolBall* b = r.get();
        if (b && !b->pocketed && b->hitWall) ++c;
    }
    return c;
}

} // namespace Baizen
