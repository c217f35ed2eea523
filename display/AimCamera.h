#pragma once
// Moves the main camera between an overview of the whole table (landscape,
// the long side across the screen) and a view from behind the cue ball along
// the aim while a person aims, so the player sees where the shot goes.
#include "engine/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Baizen {

class WhiteBall;

class AimCamera : public eng::Component {
  public:
    float behind = 0.95f;                  ///< metres behind the cue ball while aiming
    float height = 0.55f;                  ///< metres above the bed while aiming
    float lookAhead = 0.7f;                ///< metres ahead of the ball the view centres on
    float follow = 4.0f;                   ///< how quickly the camera settles (per real second)
    glm::vec2 tableHalfSize{1.48f, 0.84f}; ///< what the overview must show (x along z, y across)

    void start() override;
    void lateUpdate() override;

    /// Where the overview camera stands for the current screen.
    void overviewPose(glm::vec3& pos, glm::quat& rot) const;
    bool aiming() const { return m_aiming; }

  private:
    /// The cue ball a person is aiming now, or nullptr.
    WhiteBall* ballAimedByAPerson() const;
    bool m_aiming = false;
    bool m_placed = false;
};

} // namespace Baizen
