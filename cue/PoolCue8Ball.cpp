#include "cue/PoolCue8Ball.h"

#include "table/PoolBall.h"

namespace Baizen {

bool PoolCue8Ball::isBallOkay(PoolBall* ball) {
    if (!ball) return false;
    if (areAllBallsDown) return ball->ballType == PoolBall::BLACK;
    switch (greaterThen8) {
    case 0:
        return ball->ballType != PoolBall::BLACK;
    case 1:
        return ball->ballType == PoolBall::STRIPE;
    case -1:
        return ball->ballType == PoolBall::SOLID;
    default:
        return true;
    }
}

} // namespace Baizen
