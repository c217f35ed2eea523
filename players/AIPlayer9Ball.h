#pragma once
// The 9-ball computer player: always aims at the lowest-numbered ball on the
// table, wherever it lies.
#include "players/AIPlayer.h"

namespace Baizen {

class AIPlayer9Ball : public AIPlayer {
  public:
    void findBallAndPocket() override;

  protected:
    ShotRules::Game rulesGame() const override { return ShotRules::Game::NineBall; }

  private:
    static int numberFromName(const std::string& name);
};

} // namespace Baizen
