#pragma once
// Routines: C++20 coroutines that wait in scaled game time and are resumed
// once per frame by their component. Write them as member functions of the
// component (no capturing lambdas):
//     eng::Routine AIPlayer::think() { co_await eng::seconds(1.0f); fire(); }
// A destroyed routine never resumes.
#include "engine/Portability.h"

#include <utility>

namespace eng {

class Routine {
  public:
    struct promise_type {
        double wakeTime = 0;    ///< game time at which it may go on
        long long minFrame = 0; ///< earliest frame it may go on in
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    bool done() const { return !m_h || m_h.done(); }
    /// Whether its wait has passed at this game time and frame.
    bool due(double gameTime, long long frame) const;
    void resume() {
        if (!done()) m_h.resume();
    }

  private:
    void destroy() {
        if (m_h) m_h.destroy();
        m_h = {};
    }
    Handle m_h;
};

/// Waits this many seconds of scaled game time; even 0 ends no earlier than the next frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds seconds(float s) {
    return WaitSeconds{s};
}
/// Waits until the next frame.
inline WaitSeconds nextFrame() {
    return WaitSeconds{0.0f};
}

} // namespace eng
