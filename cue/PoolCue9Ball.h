#pragma once
// The 9-ball cue: only the lowest-numbered ball on the table is legal.
#include "cue/PoolCue.h"

namespace Baizen {

class PoolCue9Ball : public PoolCue {
  public:
    bool isBallOkay(PoolBall* ball) override;
    /// Lowest ball number on the table other than this cue's cue ball; 1000 if none.
    int getLowestPoolBall() const;
};

} // namespace Baizen
