#pragma once
// Ends the match screen: at game over the pause button goes and the
// end-of-game panels of GameplayScript open.
#include "engine/Component.h"
#include "engine/Renderers.h"

#include <string>

namespace Baizen {

class ResultsState : public eng::Component {
  public:
    eng::Ref<eng::GameObject> gameoverPanel;
    eng::Ref<eng::TextLabel> winnerLabel;
    eng::Ref<eng::GameObject> pauseButton;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void onGameOver(std::string results);
    void onButtonClickCBF(std::string buttonID);
};

} // namespace Baizen
