#pragma once
// Follows the graphics quality level: fog from level 1 up, bloom only at the
// top level (and only when highqualityFog asks for it).
#include "engine/Component.h"
#include "engine/Renderers.h"

namespace Baizen {

class MyQualitySettings : public eng::Component {
  private:
    int QUALITY_SETTINGS = -1;

  public:
    bool highqualityFog = true;

  private:
    eng::Ref<eng::FastBloom> m_fastBloomComponent;

  public:
    void start() override;
    void update() override;

    void changeQuality();

  private:
    void setBloom(bool on);
};

} // namespace Baizen
