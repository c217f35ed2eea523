#include "menus/BatterySaverSwitch.h"

#include "display/BatterySaver.h"
#include "engine/UiButton.h"

namespace Baizen {

void BatterySaverSwitch::toggle() {
    BatterySaver::toggle();
    showState();
}

void BatterySaverSwitch::showState() {
    if (auto* button = gameObject()->getComponent<eng::UiButton>())
        button->label = BatterySaver::on() ? whenOn : whenOff;
}

} // namespace Baizen
