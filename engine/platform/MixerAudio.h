#pragma once
// Sound through SDL2_mixer. Opening can fail on machines without a sound
// card; the backend then stays closed and every call does nothing, so the
// game can keep running silent.
//
// Voices are mixed at half their level, which leaves the 16-bit mix 6 dB of
// room above full scale; a limiter on the finished mix then brings the level
// back up and holds the loud moments (a break over the music) under the
// ceiling instead of letting them clip. One-shots of one clip asked for
// together (the score of contacts of a break) sound as one voice, as loud as
// their summed power: started on the same sample, copies would add up in
// phase to several times full scale, more than any headroom holds.
//
// A streamed clip (the songs) plays on the mixer's music stream, read a block
// at a time on the audio thread; one plays at a time, and a new one replaces
// it. Until its sound is made the voice waits, silent but playing, and
// begins from its first frame once the clip's source can open it.
#include "engine/Audio.h"
#include "engine/Limiter.h"

#include <SDL_mixer.h>

#include <atomic>
#include <memory>
#include <mutex>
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
    /// Joins a one-shot of the same clip started less than kTogether ago.
    VoiceId playOneShot(const ClipPtr& clip, float volume) override;
    bool isPlaying(VoiceId v) override;
    void stop(VoiceId v) override;
    void setVolume(VoiceId v, float volume) override;
    /// Voices started while paused wait, and begin when play resumes.
    void setPaused(bool paused) override;
    void setMasterVolume(float volume) override;
    /// Opens a waiting streamed voice once its sound is made.
    void update(float realDt) override;
    /// Bytes of converted samples held for the clips played so far.
    size_t bytesHeld() const;

    /// Each voice's share of the mix before the limiter restores the level.
    static constexpr float kHeadroom = 0.5f;
    /// The highest level the limiter lets out, as a fraction of full scale.
    static constexpr float kCeiling = 0.89f;
    /// One-shots of one clip asked for within this many seconds sound as one.
    static constexpr double kTogether = 0.005;

  private:
    struct Chunk;
    struct Waiting {
        VoiceId id;
        Mix_Chunk* chunk;
        float volume;
        bool loop;
    };
    struct Recent {
        VoiceId id;
        Mix_Chunk* chunk;
        float volume;
        double startedAt; // seconds on the steady clock
    };
    bool start(VoiceId id, Mix_Chunk* chunk, float volume, bool loop);
    Waiting* waiting(VoiceId v);
    Mix_Chunk* chunkFor(const ClipPtr& clip);
    std::unique_ptr<Chunk> convert(const ClipPtr& clip) const;
    int freeChannel();
    int channelOf(VoiceId v) const;
    void freeChunks();
    static void limit(void* self, Uint8* stream, int len);

    // The streamed voice: set on the main thread, read on the audio thread,
    // both under m_streamLock.
    struct Streamed {
        VoiceId id = 0;
        ClipPtr clip;
        std::unique_ptr<ClipStream> stream; // none while the sound is not made
        SDL_AudioStream* convert = nullptr; // when the clip's format is not the device's
        int volume = 0;                     // SDL mix volume, voice and master together
        float voiceLevel = 1;
        bool loop = false;
        bool ended = false;
    };
    VoiceId playStreamed(const ClipPtr& clip, float volume, bool loop);
    void endStreamed();
    int streamVolume(float voiceLevel) const;
    static void mixStream(void* self, Uint8* stream, int len);
    void fillStream(Streamed& s, Uint8* out, int len);
    size_t readStream(Streamed& s, short* out, size_t frames);

    bool m_open = false;
    std::atomic<bool> m_paused{false};
    float m_master = 1.0f;
    int m_freq = 44100;
    Uint16 m_format = AUDIO_S16SYS;
    int m_channels = 2;
    VoiceId m_next = 1;
    std::vector<VoiceId> m_owner; // voice that last took each mixer channel
    std::vector<Waiting> m_waiting;
    std::vector<Recent> m_recent; // one-shots started less than kTogether ago
    std::unordered_map<const AudioClip*, std::unique_ptr<Chunk>> m_chunks;
    std::unique_ptr<Limiter> m_limiter; // run on the audio thread only
    mutable std::mutex m_streamLock;
    Streamed m_streamed;
    std::vector<short> m_streamScratch; // the audio thread's, sized at open
};

} // namespace eng
