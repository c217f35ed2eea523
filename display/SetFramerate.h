#pragma once
// Asks the device for a steady frame rate, under the battery saver's cap when
// the player chose it.
#include "engine/Component.h"

namespace Baizen {

class SetFramerate : public eng::Component {
  public:
    int framerate = 60;

    void start() override;
};

} // namespace Baizen
