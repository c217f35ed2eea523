#pragma once
// The options panel's battery-saver button: a click switches the saver, and
// the caption says which way it is now, not what a click would do.
#include "engine/Component.h"

#include <string>

namespace Baizen {

class BatterySaverSwitch : public eng::Component {
  public:
    std::string whenOn = "Battery saver: on";
    std::string whenOff = "Battery saver: off";

    void start() override { showState(); }

    /// Switches the saver (stored at once) and updates the caption.
    void toggle();

  private:
    void showState();
};

} // namespace Baizen
