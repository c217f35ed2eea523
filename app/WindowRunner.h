#pragma once
// The game in a real window: SDL2 window and input, the GL renderer, Dear
// ImGui controls and SDL2_mixer sound, paced to the target frame rate.
//
// Every pass runs one logic frame at the frame rate, so game time, routines
// and waits keep their timing whatever is on screen. The picture is drawn
// and swapped only when it changed (see PictureWatch), when the player gave
// any input, or when the window asks for it; otherwise the pass sleeps until
// the next frame is due, and any input wakes it at once.
#include "app/Options.h"

#include <functional>

namespace eng {
struct RenderFrame;
}

namespace Baizen {

class WindowRunner {
  public:
    explicit WindowRunner(const Options& options) : m_options(options) {}
    /// Runs until the window closes (or the screenshot is written); the exit status.
    int run();

    /// What one pass of the loop did.
    struct Pass {
        long long index = 0;                     ///< passes so far, this one included
        bool drew = false;                       ///< the picture was drawn and swapped
        const eng::RenderFrame* frame = nullptr; ///< what the pass described (valid during the call)
    };
    /// Called after every pass, on the loop's thread: for tests that run the
    /// window in-process and watch what it draws.
    void setPassWatch(std::function<void(const Pass&)> watch) { m_watch = std::move(watch); }

  private:
    const Options& m_options;
    std::function<void(const Pass&)> m_watch;
};

} // namespace Baizen
