#include "engine/Audio.h"

#include <algorithm>

namespace eng {

VoiceId HeadlessAudio::play(const ClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    played.push_back({clip->name, volume, loop});
    VoiceId id = m_next++;
    m_voices.push_back({id, clip->seconds(), loop});
    return id;
}

bool HeadlessAudio::isPlaying(VoiceId v) {
    return std::any_of(m_voices.begin(), m_voices.end(), [v](const Voice& x) { return x.id == v; });
}

void HeadlessAudio::stop(VoiceId v) {
    std::erase_if(m_voices, [v](const Voice& x) { return x.id == v; });
}

void HeadlessAudio::setVolume(VoiceId, float) {}

void HeadlessAudio::update(float realDt) {
    if (paused) return;
    for (auto& v : m_voices)
        v.left -= realDt;
    std::erase_if(m_voices, [](const Voice& x) { return !x.loop && x.left <= 0; });
}
} // namespace eng
