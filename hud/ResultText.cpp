#include "hud/ResultText.h"

#include "core/BaseGameManager.h"

namespace Baizen {

void ResultText::onEnable() {
    BaseGameManager::onGameOver.add<&ResultText::onGameOver>(this);
}

void ResultText::onDisable() {
    BaseGameManager::onGameOver.remove<&ResultText::onGameOver>(this);
}

void ResultText::onGameOver(std::string results) {
    for (const eng::Ref<eng::TextLabel>& r : labels)
        if (eng::TextLabel* l = r.get()) l->text = results;
}

} // namespace Baizen
