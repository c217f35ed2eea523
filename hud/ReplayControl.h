#pragma once
// The replay's control on the match screen: "Replay" plays the last shot
// again (and stops a replay that plays), "ReplaySpeed" switches between
// normal and quarter speed. Both are shown only while a replay is offered or
// plays (see ShotReplay).
#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace eng {
class GameObject;
class TextLabel;
} // namespace eng

namespace Baizen {

class ShotReplay;

class ReplayControl : public eng::Component {
  public:
    static constexpr const char* kReplayId = "Replay";
    static constexpr const char* kSpeedId = "ReplaySpeed";

    eng::Ref<eng::GameObject> replayButton;
    eng::Ref<eng::GameObject> speedButton;
    eng::Ref<eng::TextLabel> replayCaption;
    eng::Ref<eng::TextLabel> speedCaption;

  private:
    float m_speed = 1.0f;
    eng::Ref<ShotReplay> m_replay;

  public:
    // --- engine steps ---
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // --- hub handlers ---
    void onButtonPress(std::string buttonID);

    /// The speed the next replay plays at.
    float speed() const { return m_speed; }

  private:
    ShotReplay* replay();
    void show(bool shown, bool playing);
};

} // namespace Baizen
