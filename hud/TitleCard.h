#pragma once
// The banner across the match screen: whose turn it is, the foul just made.
// A banner stays until the next one replaces it.
#include "engine/Component.h"
#include "engine/Renderers.h"

#include <string>

namespace Baizen {

class TitleCard : public eng::Component {
  public:
    eng::Ref<eng::TextLabel> label;
    float displayTime = 2;

    void onEnable() override;
    void onDisable() override;

    void onShowTitleCard(std::string str);

    void moveUp() {}
    void moveDown() {}
};

} // namespace Baizen
