#include "display/MyQualitySettings.h"

namespace Baizen {

void MyQualitySettings::start() {
    m_fastBloomComponent = gameObject()->getComponent<eng::FastBloom>();
}

void MyQualitySettings::update() {
    const int level = eng::RenderSettings::qualityLevel;
    if (level == QUALITY_SETTINGS) return;
    changeQuality();
    QUALITY_SETTINGS = level;
}

void MyQualitySettings::changeQuality() {
    switch (eng::RenderSettings::qualityLevel) {
    case 0:
        eng::RenderSettings::fog = false;
        setBloom(false);
        break;
    case 1:
        eng::RenderSettings::fog = true;
        setBloom(false);
        break;
    case 2:
        eng::RenderSettings::fog = true;
        setBloom(highqualityFog);
        break;
    default:
        break;
    }
}

void MyQualitySettings::setBloom(bool on) {
    if (eng::FastBloom* b = m_fastBloomComponent.get()) b->setEnabled(on);
}

} // namespace Baizen
