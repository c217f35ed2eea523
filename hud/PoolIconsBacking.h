#pragma once
// The band behind the ball icon rack: a dark slate, nearly opaque rounded band
// under the icons, so the rack reads the same over the room's wall, the
// ceiling lamp or anything else the camera puts behind it (the black icons
// of the groups not yet known most of all). It follows the icons as they
// are placed now, whatever the window and however the 8-ball groups have
// moved them, and shows only while the rack does.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace eng {
class ScreenQuad;
}

namespace Baizen {

class PoolIcons;

class PoolIconsBacking : public eng::Component {
  public:
    /// Its colour over a grey face (0.5 neutral): a dark slate.
    static constexpr glm::vec4 kTint{0.13f, 0.14f, 0.17f, 0.47f};
    /// How far the band reaches past the icons, in icon sizes.
    static constexpr float kPad = 0.18f;

    /// The band's picture, on this object or another at the screen's origin.
    eng::Ref<eng::ScreenQuad> band;
    /// The name of a rounded face of w x h reference pixels for it.
    std::function<std::string(int w, int h)> face;

    /// After the icons have been placed for the frame.
    void lateUpdate() override;

  private:
    eng::Ref<PoolIcons> m_rack;

    PoolIcons* rack();
    void show(bool shown);
};

} // namespace Baizen
