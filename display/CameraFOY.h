#pragma once
// Fits the camera's field of view to the screen's shape: one tuned value each
// for 3:2, 16:9 and 4:3; any other shape keeps the scene's own value.
#include "engine/Component.h"

namespace Baizen {

class CameraFOY : public eng::Component {
  public:
    float cameraFOY3by2 = 45;
    float cameraFOY16by9 = 45;
    float camera4by3 = 45;

  private:
    // Starting at 4:3 means an exact 4:3 screen keeps the scene's value.
    float m_ratio = 4.0f / 3.0f;

  public:
    void start() override;
    void update() override;
    void onGUI() override;

    void changeFOV();
    bool isAlmostCorrect(float cameraRatio, float ratio) const;
    /// There is no editor around this game, so the view is fitted once.
    bool inEditor() const { return false; }
};

} // namespace Baizen
