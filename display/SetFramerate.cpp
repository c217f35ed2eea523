#include "display/SetFramerate.h"

#include "engine/Screen.h"

namespace Baizen {

void SetFramerate::start() {
    eng::Application::setTargetFrameRate(framerate);
}

} // namespace Baizen
