#include "menus/ComputerLevelSwitch.h"

#include "engine/Renderers.h"
#include "engine/Settings.h"
#include "engine/UiButton.h"

namespace Baizen {

int ComputerLevelSwitch::level() const {
    const int top = names.empty() ? 0 : int(names.size()) - 1;
    return eng::Settings::getInt(key, 0, 0, top);
}

void ComputerLevelSwitch::cycle() {
    if (names.empty()) return;
    eng::Settings::setInt(key, (level() + 1) % int(names.size()));
    showState();
}

void ComputerLevelSwitch::showState() {
    if (names.empty()) return;
    const std::string& name = names[std::size_t(level())];
    if (auto* button = gameObject()->getComponent<eng::UiButton>()) button->label = caption + name;
    if (eng::TextLabel* line = setupLine.get()) line->text = lineCaption + name;
}

} // namespace Baizen
