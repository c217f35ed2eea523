#include "display/RotateDevice.h"

#include "engine/Engine.h"
#include "engine/Screen.h"

namespace Baizen {
namespace {
// The one kept across scene loads.
eng::Ref<RotateDevice> g_kept;
} // namespace

void RotateDevice::start() {
    eng::Screen::setOrientation(eng::ScreenOrientation::AutoRotation);
    eng::Screen::autorotateToPortrait = false;
    eng::Screen::autorotateToPortraitUpsideDown = false;
    // Each load of the menu scene brings one more; one kept for the run is
    // enough, so a later one goes with its scene instead of piling up.
    if (g_kept && g_kept.get() != this) return;
    g_kept = this;
    eng::engine().dontDestroyOnLoad(gameObject());
}

} // namespace Baizen
