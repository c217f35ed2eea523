#include "referee/PoolGameScript9Ball.h"

#include "core/BaseGameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "players/BasePlayer.h"
#include "referee/FoulCall.h"
#include "table/TableScope.h"
#include "table/WhiteBall.h"

namespace Baizen {

namespace {
constexpr int kNine = 9;
} // namespace

void PoolGameScript9Ball::handleFirstBallHitByWhiteBall(PoolBall* ball) {
    if (!ball) {
        eng::Log::info("NUllball");
        return;
    }
    m_ballIndex = ball->ballIndex;
    int lowest = getLowestPoolBall();
    eng::Log::info(eng::str("m_ballIndex", m_ballIndex, " getLowesBall() + ", lowest));
    m_foul = m_ballIndex != lowest;
    m_ballOn = lowest;
}

void PoolGameScript9Ball::enterPocket(PoolBall* ball) {
    // A report without a ball has nothing to count or to read a number from.
    if (!ball) return;
    if (ball == m_whiteBall.get()) {
        m_whiteEnteredPocket = true;
    } else {
        ++m_totalBallsPocketed;
        ++m_ballsPocketed;
    }
    if (ball->ballIndex == kNine) nineDropped();
    eng::Log::info(eng::str("enterPocket", ball->ballIndex, "  m_totalBallsPocketed ", m_totalBallsPocketed));
}

bool PoolGameScript9Ball::handleFouls() {
    eng::Log::info(eng::str("hitBall", m_ballIndex));
    if (m_whiteEnteredPocket) m_foul = true;
    if (!m_foul) {
        m_ballIndex = -1;
        return false;
    }
    // A shot that touched nothing is called as what it was, though the rule
    // that makes it a foul is the carried flag of the shot before.
    FoulCall call;
    call.scratch = m_whiteEnteredPocket;
    call.missed = m_ballIndex <= 0;
    if (!call.missed) {
        call.wrongFirst = m_ballIndex;
        call.ballOn = m_ballOn;
    }
    m_foulSTR = call.banner();
    BaseGameManager::showTitleCard(m_foulSTR);
    m_ballIndex = -1;
    return true;
}

int PoolGameScript9Ball::getLowestPoolBall() const {
    return PoolBall::lowestIndexOnTable(m_whiteBall.get());
}

void PoolGameScript9Ball::nineDropped() {
    m_gameover = true;
    BasePlayer* shooter = playerAt(m_playerTurn);
    std::string name = shooter ? shooter->playerName : std::string();
    BaseGameManager::gameover(name + (nineWasLast() ? " Wins!" : " Loses!"));
}

bool PoolGameScript9Ball::nineWasLast() const {
    // Asked of the table, not of a count from a full rack: a laid-out table
    // or a loaded position starts with fewer balls, and there the 9 is as
    // much the last ball when every other one is down.
    const WhiteBall* white = m_whiteBall.get();
    for (const PoolBall* b : TableScope::all<PoolBall>(white ? white->gameObject() : nullptr))
        if (b->ballType != PoolBall::WHITE && b->ballIndex != kNine && !b->pocketed) return false;
    return true;
}

} // namespace Baizen
