#pragma once
// The replay's control on the match screen: "Replay" plays the last shot
// again (and stops a replay that plays), "ReplaySpeed" switches between
// normal and quarter speed, for a replay that plays as for the next. Both
// are shown only while a replay is offered or plays (see ShotReplay). While
// one plays, a badge in the banner's place says so and at what pace
// ("Replay 1x", "Replay 1/4x"), so it is never taken for live play.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace eng {
class GameObject;
class ScreenQuad;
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
    /// The badge's face and its caption, on objects at the screen's origin.
    eng::Ref<eng::ScreenQuad> badge;
    eng::Ref<eng::TextLabel> badgeCaption;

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
    /// How a pace reads on screen: "1x", "1/4x".
    static std::string speedText(float speed);

  private:
    ShotReplay* replay();
    void show(bool shown, bool playing);
    void showBadge(const ShotReplay* playing);
};

} // namespace Baizen
