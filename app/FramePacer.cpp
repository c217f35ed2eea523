#include "app/FramePacer.h"

#include <SDL.h>

namespace Baizen {

void FramePacer::wait(int fps, bool wakeOnEvent) {
    if (fps <= 0) return;
    const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    Clock::time_point now = Clock::now();
    if (fps != m_fps) {
        m_fps = fps;
        m_due = now;
    }
    m_due += budget;
    if (now - m_due > budget) m_due = now;
    while ((now = Clock::now()) < m_due) {
        // Whole milliseconds, rounded up: waking a hair late costs nothing,
        // as the next frame's due time does not move.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_due - now).count();
        if (!wakeOnEvent) {
            SDL_Delay(Uint32(left));
        } else if (SDL_WaitEventTimeout(nullptr, int(left)) == 1) {
            m_due = Clock::now();
            return;
        }
    }
}

bool FramePacer::due(int fps) {
    if (fps <= 0) return true;
    const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const Clock::time_point now = Clock::now();
    if (fps != m_fps) {
        m_fps = fps;
        m_next = now;
    }
    if (now + budget / 4 < m_next) {
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) != SDL_TRUE) return false;
        m_next = now; // input answered in the same moment; the schedule goes on from here
    }
    m_next += budget;
    // More than a frame behind: the schedule starts again rather than racing.
    if (now - m_next > budget) m_next = now + budget;
    return true;
}

} // namespace Baizen
