#include "display/CameraFOY.h"

#include "engine/Camera.h"
#include "engine/Screen.h"

namespace Baizen {

void CameraFOY::start() {
    changeFOV();
}

void CameraFOY::update() {
    if (inEditor()) changeFOV();
}

void CameraFOY::onGUI() {
    if (inEditor()) changeFOV();
}

void CameraFOY::changeFOV() {
    const float ratio = float(eng::Screen::width()) / float(eng::Screen::height());
    if (ratio == m_ratio) return;
    eng::Camera* cam = gameObject()->getComponent<eng::Camera>();
    if (cam && isAlmostCorrect(ratio, 1.5f)) cam->fieldOfView = cameraFOY3by2;
    if (cam && isAlmostCorrect(ratio, 16.0f / 9.0f)) cam->fieldOfView = cameraFOY16by9;
    if (cam && isAlmostCorrect(ratio, 4.0f / 3.0f)) cam->fieldOfView = camera4by3;
    m_ratio = ratio;
}

bool CameraFOY::isAlmostCorrect(float cameraRatio, float ratio) const {
    const float lo = ratio - 0.01f, hi = ratio + 0.01f;
    return lo <= cameraRatio && cameraRatio <= hi;
}

} // namespace Baizen
