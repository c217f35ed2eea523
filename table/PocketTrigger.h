#pragma once
// One pocket: a trigger box that announces every ball entering it with the
// pocket's identifier, then takes the ball out of play.
#include "engine/Collider.h"

#include <glm/glm.hpp>
#include <string>

namespace Baizen {

class PocketTrigger : public eng::Component {
  public:
    glm::vec4 gizmoColor{1, 0, 0, 0.5f};

  private:
    eng::Ref<eng::BoxCollider> m_boxCollider;

  public:
    std::string triggerID = "bowlingPit";

    void start() override;
    void onTriggerEnter(eng::Collider* other) override;
    /// World centre of the trigger box.
    glm::vec3 getPosition() const;
};

} // namespace Baizen
