#pragma once
// The table's sound effects, played as one-shots on this object's source so
// that quick successive clicks overlap instead of cutting each other off.
#include "engine/AudioSource.h"

#include <glm/glm.hpp>
#include <string>

namespace Baizen {

class PoolBall;

class AudioHelper : public eng::Component {
  public:
    eng::ClipPtr onBallEnterPocketAC;
    eng::ClipPtr onBallFiredAC;
    eng::ClipPtr onBallHitBallAC;
    eng::ClipPtr onBallHitWallAC;
    eng::ClipPtr onFoulAC;

    void onEnable() override;
    void onDisable() override;

    void onBallEnterPocket(std::string pocketID, PoolBall* ball);
    void onFireBall();
    void onBallHitBall(glm::vec3 vel);
    void onBallHitWall(glm::vec3 vel);
    void onFoul(std::string onFoul);

    /// How loud a contact at this velocity sounds.
    static float impactScale(const glm::vec3& vel);

  private:
    void play(const eng::ClipPtr& clip, float scale);
};

} // namespace Baizen
