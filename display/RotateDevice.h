#pragma once
// Lets the screen turn between the two landscape orientations, never into
// portrait, for the whole run.
#include "engine/Component.h"

namespace Baizen {

class RotateDevice : public eng::Component {
  public:
    void start() override;
};

} // namespace Baizen
