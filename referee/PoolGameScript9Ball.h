#pragma once
// 9-ball: the cue ball must strike the lowest-numbered ball first, and a
// pocketed cue ball is a foul. A shot touching nothing keeps the foul flag the
// last turn change handed over. Potting the nine ends the game: won when it
// is the ninth ball down, lost otherwise.
#include "referee/PoolGameScript.h"

namespace Baizen {

class PoolGameScript9Ball : public PoolGameScript {
  private:
    int m_totalBallsPocketed = 0;
    int m_ballIndex = 0;
    int m_ballOn = 0; ///< the lowest ball on the table at the shot's first contact

  public:
    void handleFirstBallHitByWhiteBall(PoolBall* ball) override;
    void enterPocket(PoolBall* ball) override;
    bool handleFouls() override;

    int getLowestPoolBall() const;
    int totalBallsPocketed() const { return m_totalBallsPocketed; }

  private:
    void nineDropped();
    /// Whether no object ball but the 9 is left on the table.
    bool nineWasLast() const;
};

} // namespace Baizen
