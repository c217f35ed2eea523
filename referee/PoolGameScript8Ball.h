#pragma once
// 8-ball: a pocketed cue ball is a foul; the break (the first shot on a
// racked table) must send at least four object balls to a cushion; any other
// shot must reach a cushion or pot a ball.
// Dropping the black ends the game: won with the shooter's group cleared,
// lost otherwise. The groups themselves are dealt by the ball icon rack.
#include "referee/PoolGameScript.h"

namespace Baizen {

class PoolGameScript8Ball : public PoolGameScript {
  public:
    void handleFirstBallHitByWhiteBall(PoolBall* ball) override;
    void enterPocket(PoolBall* ball) override;
    bool handleFouls() override;

  private:
    bool m_struck = false; ///< the cue ball has touched a ball this shot

    void enterPocketRPC(const std::string& name, int playerTurn);
    void blackDropped();
    int cushionCount() const;
};

} // namespace Baizen
