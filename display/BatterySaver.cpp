#include "display/BatterySaver.h"

#include "engine/Screen.h"
#include "engine/Settings.h"

namespace Baizen {

bool BatterySaver::on() {
    return eng::Settings::getInt(kKey, 0, 0, 1) == 1;
}

void BatterySaver::set(bool on) {
    eng::Settings::setInt(kKey, on ? 1 : 0);
    apply();
}

void BatterySaver::apply() {
    eng::Application::setFrameRateCap(on() ? kFrameRate : 0);
}

} // namespace Baizen
