#pragma once
// The game in a real window: SDL2 window and input, the GL renderer, Dear
// ImGui controls and SDL2_mixer sound, paced to the target frame rate.
#include "app/Options.h"

namespace Baizen {

class WindowRunner {
  public:
    explicit WindowRunner(const Options& options) : m_options(options) {}
    /// Runs until the window closes (or the screenshot is written); the exit status.
    int run();

  private:
    const Options& m_options;
};

} // namespace Baizen
