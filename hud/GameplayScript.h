#pragma once
// The end-of-game panels and a pause panel of their own, driven by the
// standard-UI buttons the scene binds to these operations. Its pause is a
// tiny positive time scale rather than 0, so the touch pause leaves it alone.
// Leaving a match in progress for the menu asks first, as quitting the game
// does: AskHome puts the question in the paused panel's place, and the
// answer leaves (Home) or goes back to the paused panel (OnLeaveCancel).
// Once the match is over there is nothing to lose and it does not ask.
#include "engine/Component.h"

class GameplayScript : public eng::Component {
  public:
    static eng::Ref<GameplayScript> gameScript;
    eng::Ref<eng::GameObject> PausePanel;
    eng::Ref<eng::GameObject> LevelCompletePanel;
    eng::Ref<eng::GameObject> LevelFailed;
    eng::Ref<eng::GameObject> LeavePanel; ///< "Leave the match?", hidden until asked
    static float powerValues;

    static constexpr float kPausedScale = 0.000001f;

    void start() override;

    void OnPause(bool isPuase);
    void OnLevelComplete();
    void GameOver();
    void OnRestart();
    void Home();
    void AskHome();
    void OnLeaveCancel();
    /// Whether the question of leaving is on screen.
    bool asking() const;
    void OnShot();
    void SliderValues(float) {}

  private:
    static void show(const eng::Ref<eng::GameObject>& panel, bool shown);
    static bool shown(const eng::Ref<eng::GameObject>& panel);
    static void leaveTo(int sceneIndex);
};
