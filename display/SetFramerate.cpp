#include "display/SetFramerate.h"

#include "display/BatterySaver.h"
#include "engine/Screen.h"

namespace Baizen {

void SetFramerate::start() {
    eng::Application::setTargetFrameRate(framerate);
    BatterySaver::apply();
}

} // namespace Baizen
