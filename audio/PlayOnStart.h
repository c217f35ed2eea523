#pragma once
// Starts this object's source once, with whatever clip the scene gave it.
#include "engine/Component.h"

namespace Baizen {

class PlayOnStart : public eng::Component {
  public:
    void start() override;
};

} // namespace Baizen
