#pragma once
// The end-of-game panels and a pause panel of their own, driven by the
// standard-UI buttons the scene binds to these operations. Its pause is a
// tiny positive time scale rather than 0, so the touch pause leaves it alone.
#include "engine/Component.h"

class GameplayScript : public eng::Component {
  public:
    static eng::Ref<GameplayScript> gameScript;
    eng::Ref<eng::GameObject> PausePanel;
    eng::Ref<eng::GameObject> LevelCompletePanel;
    eng::Ref<eng::GameObject> LevelFailed;
    static float powerValues;

    static constexpr float kPausedScale = 0.000001f;

    void start() override;

    void OnPause(bool isPuase);
    void OnLevelComplete();
    void GameOver();
    void OnRestart();
    void Home();
    void OnShot();
    void SliderValues(float) {}

  private:
    static void show(const eng::Ref<eng::GameObject>& panel, bool shown);
    static void leaveTo(int sceneIndex);
};
