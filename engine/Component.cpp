#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace eng {

Component::~Component() = default;

void Component::setEnabled(bool e) {
    if (m_enabled == e) return;
    m_enabled = e;
    refreshLive();
}

void Component::refreshLive() {
    if (!m_gameObject) return;
    bool objectActive = m_gameObject->activeInHierarchy() && !m_gameObject->isDestroying();
    if (!m_awoken) {
        // Awake waits until the object is first active, as it is built.
        if (!objectActive || Engine::get().building()) return;
        m_awoken = true;
        awake();
    }
    bool live = m_enabled && objectActive;
    if (live == m_live) return;
    m_live = live;
    if (live) {
        onEnable();
        if (!m_started) Engine::get().queueStart(this);
    } else {
        onDisable();
    }
}

void Component::startRoutine(Routine r) {
    if (!m_live) return;
    r.resume();
    if (r.done() || !m_live) return;
    m_routines.push_back(std::make_unique<Routine>(std::move(r)));
}

void Component::stopAllRoutines() {
    if (m_resuming) {
        // The routine running now must not be destroyed under its own feet;
        // they all go once it has suspended.
        m_stopRequested = true;
        return;
    }
    m_routines.clear();
}

void Component::resumeRoutines() {
    if (m_routines.empty()) return;
    double now = Time::time();
    long long frame = Time::frameCount();
    m_resuming = true;
    // Routines started while resuming are appended and wait for the next frame.
    size_t n = m_routines.size();
    for (size_t i = 0; i < n && i < m_routines.size() && !m_stopRequested; ++i) {
        Routine* r = m_routines[i].get();
        if (r->due(now, frame)) r->resume();
    }
    m_resuming = false;
    if (m_stopRequested) {
        m_stopRequested = false;
        m_routines.clear();
        return;
    }
    std::erase_if(m_routines, [](const std::unique_ptr<Routine>& r) { return r->done(); });
}

} // namespace eng
