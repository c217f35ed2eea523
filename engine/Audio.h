#pragma once
// Audio clips made in memory and the backend that plays them. The headless
// backend records plays so tests can check what was heard.
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A clip's sound handed out a block at a time, for clips too long to hold
/// whole (the songs). Read on the audio thread: read() must not block.
class ClipStream {
  public:
    virtual ~ClipStream() = default;
    /// Writes up to `frames` frames (interleaved, the clip's channels) to out
    /// and returns how many it wrote; fewer only at the end of the clip.
    virtual size_t read(short* out, size_t frames) = 0;
    /// Back to the first frame (a looping voice).
    virtual void rewind() = 0;
};

/// Where a streamed clip's sound comes from. Called on the main thread.
class ClipSource {
  public:
    virtual ~ClipSource() = default;
    /// A stream from the first frame, or nullptr while the sound is not made
    /// yet: the voice then waits and starts once it is.
    virtual std::unique_ptr<ClipStream> open() const = 0;
};

/// PCM clip: signed 16-bit samples, interleaved when stereo; or, when
/// `source` is set, a streamed clip of `streamFrames` frames and no samples.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<short> samples;
    std::shared_ptr<const ClipSource> source;
    size_t streamFrames = 0;

    bool streamed() const { return source != nullptr; }
    size_t frames() const { return streamed() ? streamFrames : samples.size() / size_t(channels); }
    float seconds() const { return float(frames()) / float(sampleRate); }
};
using ClipPtr = std::shared_ptr<const AudioClip>;

/// A playing sound. Ids are never reused, so a stale id reads as stopped.
using VoiceId = long long;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Starts the clip; volume 0..1. Returns 0 when nothing could play.
    virtual VoiceId play(const ClipPtr& clip, float volume, bool loop) = 0;
    /// Starts the clip once, for nobody to stop or change. A backend may join
    /// it to the same clip started a moment before (a break reports a score
    /// of contacts at once), so the returned voice may be shared.
    virtual VoiceId playOneShot(const ClipPtr& clip, float volume) { return play(clip, volume, false); }
    virtual bool isPlaying(VoiceId v) = 0;
    virtual void stop(VoiceId v) = 0;
    virtual void setVolume(VoiceId v, float volume) = 0;
    /// Global pause of every voice.
    virtual void setPaused(bool paused) = 0;
    /// Master volume 0..1 applied to every voice.
    virtual void setMasterVolume(float volume) = 0;
    /// Called once per frame with real seconds elapsed.
    virtual void update(float realDt) { (void)realDt; }
};

/// One recorded play of the headless backend.
struct PlayRecord {
    std::string clip;
    float volume = 0;
    bool loop = false;
};

/// Plays nothing but keeps time: a voice counts as playing for its clip's length.
class HeadlessAudio : public AudioBackend {
  public:
    VoiceId play(const ClipPtr& clip, float volume, bool loop) override;
    bool isPlaying(VoiceId v) override;
    void stop(VoiceId v) override;
    void setVolume(VoiceId v, float volume) override;
    void setPaused(bool p) override { paused = p; }
    void setMasterVolume(float v) override { masterVolume = v; }
    void update(float realDt) override;

    std::vector<PlayRecord> played;
    bool paused = false;
    float masterVolume = 1;

  private:
    struct Voice {
        VoiceId id;
        float left;
        bool loop;
    };
    std::vector<Voice> m_voices;
    VoiceId m_next = 1;
};

} // namespace eng
