#pragma once
// The 8-ball cue: the shooter's group is legal, or the black once it is cleared.
#include "cue/PoolCue.h"

namespace Baizen {

class PoolCue8Ball : public PoolCue {
  public:
    bool isBallOkay(PoolBall* ball) override;
};

} // namespace Baizen
