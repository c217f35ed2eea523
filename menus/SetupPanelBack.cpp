#include "menus/SetupPanelBack.h"

#include "core/BaseGameManager.h"

namespace Baizen {

void SetupPanelBack::onEnable() {
    BaseGameManager::onButtonPress.add<&SetupPanelBack::onButtonClickCBF>(this);
}

void SetupPanelBack::onDisable() {
    BaseGameManager::onButtonPress.remove<&SetupPanelBack::onButtonClickCBF>(this);
}

void SetupPanelBack::onButtonClickCBF(std::string buttonID) {
    if (buttonID == "SetupBack") back();
}

void SetupPanelBack::back() {
    if (eng::GameObject* p = configPanel.get()) p->setActive(false);
    if (eng::GameObject* p = mainPanel.get()) p->setActive(true);
}

} // namespace Baizen
