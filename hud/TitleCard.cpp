#include "hud/TitleCard.h"

#include "core/BaseGameManager.h"

namespace Baizen {

void TitleCard::onEnable() {
    BaseGameManager::onShowTitleCard.add<&TitleCard::onShowTitleCard>(this);
}

void TitleCard::onDisable() {
    BaseGameManager::onShowTitleCard.remove<&TitleCard::onShowTitleCard>(this);
}

void TitleCard::onShowTitleCard(std::string str) {
    if (eng::TextLabel* l = label.get()) l->text = std::move(str);
}

} // namespace Baizen
