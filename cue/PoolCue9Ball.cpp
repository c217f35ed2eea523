#include "cue/PoolCue9Ball.h"

#include "engine/Engine.h"
#include "table/WhiteBall.h"

namespace Baizen {

int PoolCue9Ball::getLowestPoolBall() const {
    int lowest = 1000;
    WhiteBall* own = m_whiteBall.get();
    // Scanned afresh on every aim: a ball pocketed this frame is still seen.
    for (PoolBall* b : eng::engine().findObjectsOfType<PoolBall>()) {
        if (b == own) continue;
        if (b->ballIndex < lowest) lowest = b->ballIndex;
    }
    return lowest;
}

bool PoolCue9Ball::isBallOkay(PoolBall* ball) {
    return ball && ball->ballIndex == getLowestPoolBall();
}

} // namespace Baizen
