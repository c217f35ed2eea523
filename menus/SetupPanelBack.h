#pragma once
// The way back from the match set-up panel to the main panel, for the touch
// button "SetupBack" and for a standard-UI button bound to back().
#include "engine/Component.h"

#include <string>

namespace Baizen {

class SetupPanelBack : public eng::Component {
  public:
    eng::Ref<eng::GameObject> configPanel;
    eng::Ref<eng::GameObject> mainPanel;

    void onEnable() override;
    void onDisable() override;

    void onButtonClickCBF(std::string buttonID);

    void back();
};

} // namespace Baizen
