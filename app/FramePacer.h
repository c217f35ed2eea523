#pragma once
// Holds the window loop to a frame rate on a fixed schedule, sleeping in
// between: frames fall due at even steps, so sleeping a little long once does
// not slow the rate down, and a loop that falls more than a frame behind
// starts the schedule again instead of racing to catch up.
#include <chrono>

namespace Baizen {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    /// Sleeps until the next frame at fps is due. With wakeOnEvent, an SDL
    /// event arriving (or already queued) ends the sleep at once and the
    /// schedule goes on from then: a still screen answers the player in the
    /// same moment. A change of rate starts the schedule again.
    void wait(int fps, bool wakeOnEvent);
    /// For a host that calls on a beat of its own (the browser's display
    /// refresh) and must never be kept waiting: whether a frame at fps is
    /// due now, a quarter frame early included (the beat jitters). A queued
    /// SDL event makes it due at once; a true answer starts that frame on
    /// the schedule.
    bool due(int fps);

  private:
    Clock::time_point m_due{};
    Clock::time_point m_next{};
    int m_fps = 0;
};

} // namespace Baizen
