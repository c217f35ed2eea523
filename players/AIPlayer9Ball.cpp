#include "players/AIPlayer9Ball.h"

#include "table/WhiteBall.h"

namespace Baizen {

namespace {
constexpr int kNoBall = 10;
constexpr size_t kNumberAt = 4;
} // namespace

void AIPlayer9Ball::findBallAndPocket() {
    int lowest = kNoBall;
    for (const eng::Ref<PoolBall>& r : m_balls) {
        PoolBall* b = r.get();
        if (!b || b->ballType == PoolBall::WHITE) continue;
        int number = numberFromName(b->name());
        if (number < lowest && !b->pocketed && b != m_whiteBall.get()) {
            m_targetBall = b;
            lowest = number;
        }
    }
    if (PoolBall* target = m_targetBall.get()) {
        float d0 = 100000.0f;
        m_targetPos = findClosestPocketToBall(target, d0);
    }
}

int AIPlayer9Ball::numberFromName(const std::string& name) {
    // Ball names are four letters and the number; a 9-ball rack has one digit.
    // Anything else reads as out of reach rather than as its first digit.
    if (name.size() != kNumberAt + 1) return kNoBall;
    char c = name[kNumberAt];
    return c >= '0' && c <= '9' ? c - '0' : kNoBall;
}

} // namespace Baizen
