#pragma once
// A ring drawn on the cloth round one ball: round the cue ball while a person
// may pick it up and place it, round the ball on in 9-ball. It follows the
// ball every frame and goes when there is no ball to mark.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>
#include <glm/glm.hpp>

namespace eng {
class LineRenderer;
}

namespace Baizen {

class PoolBall;

class BallRing : public eng::Component {
  public:
    static constexpr int kSegments = 40;
    /// The ring's radius, in ball radii, and its line's width in metres.
    float reach = 1.45f;
    float width = 0.005f;
    /// The radius of the balls it marks (the builder gives the table's).
    float ballRadius = 0.028575f;

    eng::Ref<eng::LineRenderer> line;
    /// The ball to mark now (nullptr: none).
    std::function<PoolBall*()> pick;

    void lateUpdate() override;

    /// The ball marked in the last frame, or nullptr.
    PoolBall* marked() const { return m_marked.get(); }

  private:
    eng::Ref<PoolBall> m_marked;
};

} // namespace Baizen
