#pragma once
// The 8-ball computer player: aims only at balls the rules allow it and, of
// those, takes the one lying nearest to a pocket.
#include "players/AIPlayer.h"

namespace Baizen {

class AIPlayer8Ball : public AIPlayer {
  public:
    void findBallAndPocket() override;
    bool canUseBall(PoolBall* ball) override;
};

} // namespace Baizen
