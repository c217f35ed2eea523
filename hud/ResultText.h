#pragma once
// Puts the result ("… Wins!" / "… Loses!") on the end-of-game panels, so the
// player sees who won. It must sit on an object that is live during the match:
// the panels it writes to are still hidden when game over is raised.
#include "engine/Component.h"
#include "engine/Renderers.h"

#include <string>
#include <vector>

namespace Baizen {

class ResultText : public eng::Component {
  public:
    std::vector<eng::Ref<eng::TextLabel>> labels;

    void onEnable() override;
    void onDisable() override;

    void onGameOver(std::string results);
};

} // namespace Baizen
