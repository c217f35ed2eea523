#include "hud/BallRing.h"

#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "table/PoolBall.h"

#include <cmath>

namespace Baizen {

void BallRing::lateUpdate() {
    eng::LineRenderer* l = line.get();
    if (!l) return;
    PoolBall* ball = pick ? pick() : nullptr;
    m_marked = ball;
    const bool shown = ball != nullptr;
    if (l->enabled() != shown) l->setEnabled(shown);
    if (!ball) return;
    const float r = ballRadius;
    // Just above the cloth under the ball, so the ball hides the near side
    // of the ring no more than the cloth hides the far side.
    const glm::vec3 c = ball->gameObject()->position() - glm::vec3(0, 0.9f * r, 0);
    l->setPositionCount(kSegments + 1);
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 6.2831853f * float(i) / float(kSegments);
        l->setPosition(i, c + reach * r * glm::vec3(std::cos(a), 0, std::sin(a)));
    }
    l->setWidth(width, width);
}

} // namespace Baizen
