#pragma once
// Sound through SDL2_mixer. Opening can fail on machines without a sound
// card; the backend then stays closed and every call does nothing, so the
// game can keep running silent.
#include "engine/Audio.h"

#include <SDL_mixer.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class MixerAudio : public AudioBackend {
  public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    /// Opens the device at 44.1 kHz 16-bit stereo. On failure prints one line
    /// to stderr and returns false.
    bool open();
    void close();
    bool isOpen() const { return m_open; }

    VoiceId play(const ClipPtr& clip, float volume, bool loop) override;
    bool isPlaying(VoiceId v) override;
    void stop(VoiceId v) override;
    void setVolume(VoiceId v, float volume) override;
    /// Voices started while paused wait, and begin when play resumes.
    void setPaused(bool paused) override;
    void setMasterVolume(float volume) override;

  private:
    struct Chunk;
    struct Waiting {
        VoiceId id;
        Mix_Chunk* chunk;
        float volume;
        bool loop;
    };
    bool start(VoiceId id, Mix_Chunk* chunk, float volume, bool loop);
    Waiting* waiting(VoiceId v);
    Mix_Chunk* chunkFor(const ClipPtr& clip);
    std::unique_ptr<Chunk> convert(const ClipPtr& clip) const;
    int freeChannel();
    int channelOf(VoiceId v) const;
    void freeChunks();

    bool m_open = false;
    bool m_paused = false;
    float m_master = 1.0f;
    int m_freq = 44100;
    Uint16 m_format = AUDIO_S16SYS;
    int m_channels = 2;
    VoiceId m_next = 1;
    std::vector<VoiceId> m_owner; // voice that last took each mixer channel
    std::vector<Waiting> m_waiting;
    std::unordered_map<const AudioClip*, std::unique_ptr<Chunk>> m_chunks;
};

} // namespace eng
