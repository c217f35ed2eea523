#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <exception>

namespace eng {

void Routine::promise_type::unhandled_exception() {
    Log::error("routine ended by an exception");
    std::terminate();
}

bool Routine::due(double gameTime, long long frame) const {
    if (done()) return false;
    const auto& p = m_h.promise();
    return frame >= p.minFrame && gameTime >= p.wakeTime;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wakeTime = Time::time() + seconds;
    h.promise().minFrame = Time::frameCount() + 1;
}
} // namespace eng
