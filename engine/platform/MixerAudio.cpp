#include "engine/platform/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {
constexpr int kFirstChannels = 16;
// Frames read from a streamed clip at a time on the audio thread.
constexpr size_t kStreamScratchFrames = 4096;

int mixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A voice's channel volume: its own level within the mix's headroom.
int voiceVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MixerAudio::kHeadroom * MIX_MAX_VOLUME));
}

void warnSilent(const char* reason) {
    std::fprintf(stderr, "audio: %s; playing silent\n", reason);
}
} // namespace

// The converted PCM lives here rather than in SDL_mixer so the chunk can be
// a cheap view over it; the clip is held so its address cannot be reused by
// another clip while it keys the cache.
struct MixerAudio::Chunk {
    ClipPtr clip;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

MixerAudio::MixerAudio() = default;
MixerAudio::~MixerAudio() {
    close();
}

bool MixerAudio::open() {
    if (m_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warnSilent(SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        warnSilent(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&m_freq, &m_format, &m_channels);
    m_owner.assign(size_t(Mix_AllocateChannels(kFirstChannels)), 0);
    Mix_MasterVolume(mixVolume(m_master));
    // Opened as 16-bit, so that is what the mix is; checked all the same,
    // since the limiter reads the buffer as such.
    if (m_format == AUDIO_S16SYS) {
        Limiter::Params p;
        p.sampleRate = m_freq;
        p.channels = m_channels;
        p.makeup = 1.0f / kHeadroom;
        p.ceiling = kCeiling;
        m_limiter = std::make_unique<Limiter>(p);
        Mix_SetPostMix(&MixerAudio::limit, this);
    }
    m_streamScratch.assign(kStreamScratchFrames * size_t(std::max(2, m_channels)), 0);
    Mix_HookMusic(&MixerAudio::mixStream, this);
    m_open = true;
    m_paused = false;
    return true;
}

void MixerAudio::close() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    // Taken off under the mixer's lock, so the audio thread is done with them.
    Mix_HookMusic(nullptr, nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    endStreamed();
    m_limiter.reset();
    m_waiting.clear();
    m_recent.clear();
    freeChunks();
    m_owner.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
}

void MixerAudio::freeChunks() {
    m_chunks.clear();
}

void MixerAudio::limit(void* self, Uint8* stream, int len) {
    auto* me = static_cast<MixerAudio*>(self);
    const int frames = len / int(sizeof(short) * size_t(me->m_channels));
    me->m_limiter->process(reinterpret_cast<short*>(stream), frames);
}

std::unique_ptr<MixerAudio::Chunk> MixerAudio::convert(const ClipPtr& clip) const {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels), clip->sampleRate, m_format,
                          Uint8(m_channels), m_freq) < 0)
        return nullptr;
    auto out = std::make_unique<Chunk>();
    out->clip = clip;
    const size_t bytes = clip->samples.size() * sizeof(short);
    out->pcm.resize(bytes * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(out->pcm.data(), clip->samples.data(), bytes);
    if (cvt.needed) {
        cvt.buf = out->pcm.data();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        out->pcm.resize(size_t(cvt.len_cvt));
    }
    out->chunk = Mix_QuickLoad_RAW(out->pcm.data(), Uint32(out->pcm.size()));
    return out->chunk ? std::move(out) : nullptr;
}

Mix_Chunk* MixerAudio::chunkFor(const ClipPtr& clip) {
    auto it = m_chunks.find(clip.get());
    if (it != m_chunks.end()) return it->second->chunk;
    auto made = convert(clip);
    if (!made) return nullptr;
    Mix_Chunk* chunk = made->chunk;
    m_chunks.emplace(clip.get(), std::move(made));
    return chunk;
}

int MixerAudio::freeChannel() {
    const int n = int(m_owner.size());
    for (int c = 0; c < n; ++c)
        if (!Mix_Playing(c)) return c;
    m_owner.resize(size_t(Mix_AllocateChannels(n * 2)), 0);
    return int(m_owner.size()) > n ? n : -1;
}

int MixerAudio::channelOf(VoiceId v) const {
    if (v <= 0) return -1;
    auto it = std::find(m_owner.begin(), m_owner.end(), v);
    return it == m_owner.end() ? -1 : int(it - m_owner.begin());
}

MixerAudio::Waiting* MixerAudio::waiting(VoiceId v) {
    auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [v](const Waiting& w) { return w.id == v; });
    return it == m_waiting.end() ? nullptr : &*it;
}

bool MixerAudio::start(VoiceId id, Mix_Chunk* chunk, float volume, bool loop) {
    const int channel = freeChannel();
    if (channel < 0) return false;
    // Volume first so the opening samples are mixed at the right level.
    Mix_Volume(channel, voiceVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return false;
    m_owner[size_t(channel)] = id;
    return true;
}

VoiceId MixerAudio::play(const ClipPtr& clip, float volume, bool loop) {
    if (m_open && clip && clip->streamed()) return playStreamed(clip, volume, loop);
    if (!m_open || !clip || clip->samples.empty()) return 0;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    const VoiceId id = m_next++;
    // Starting on a channel and pausing it after would race the mixer thread,
    // which could let the first few milliseconds out.
    if (m_paused)
        m_waiting.push_back({id, chunk, volume, loop});
    else if (!start(id, chunk, volume, loop))
        return 0;
    return id;
}

VoiceId MixerAudio::playOneShot(const ClipPtr& clip, float volume) {
    if (m_open && clip && clip->streamed()) return playStreamed(clip, volume, false);
    if (!m_open || !clip || clip->samples.empty()) return 0;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::erase_if(m_recent, [now](const Recent& r) { return now - r.startedAt >= kTogether; });
    auto same =
        std::find_if(m_recent.begin(), m_recent.end(), [chunk](const Recent& r) { return r.chunk == chunk; });
    if (same != m_recent.end() && isPlaying(same->id)) {
        // Independent knocks add up in power, not in amplitude.
        same->volume = std::min(1.0f, std::hypot(same->volume, std::clamp(volume, 0.0f, 1.0f)));
        setVolume(same->id, same->volume);
        return same->id;
    }
    const VoiceId id = play(clip, volume, false);
    if (id) m_recent.push_back({id, chunk, std::clamp(volume, 0.0f, 1.0f), now});
    return id;
}

bool MixerAudio::isPlaying(VoiceId v) {
    if (!m_open) return false;
    {
        std::lock_guard lock(m_streamLock);
        if (v > 0 && v == m_streamed.id) return !m_streamed.ended;
    }
    if (waiting(v)) return true;
    const int c = channelOf(v);
    return c >= 0 && Mix_Playing(c) != 0;
}

void MixerAudio::stop(VoiceId v) {
    if (!m_open) return;
    if (v > 0 && v == m_streamed.id) {
        endStreamed();
        return;
    }
    std::erase_if(m_waiting, [v](const Waiting& w) { return w.id == v; });
    const int c = channelOf(v);
    if (c < 0) return;
    Mix_HaltChannel(c);
    m_owner[size_t(c)] = 0;
}

void MixerAudio::setVolume(VoiceId v, float volume) {
    if (!m_open) return;
    if (v > 0 && v == m_streamed.id) {
        std::lock_guard lock(m_streamLock);
        m_streamed.voiceLevel = volume;
        m_streamed.volume = streamVolume(volume);
        return;
    }
    if (Waiting* w = waiting(v)) w->volume = volume;
    const int c = channelOf(v);
    if (c >= 0 && Mix_Playing(c)) Mix_Volume(c, voiceVolume(volume));
}

void MixerAudio::setPaused(bool paused) {
    m_paused = paused;
    if (!m_open) return;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    Mix_Resume(-1);
    for (const Waiting& w : m_waiting)
        start(w.id, w.chunk, w.volume, w.loop);
    m_waiting.clear();
}

void MixerAudio::setMasterVolume(float volume) {
    m_master = std::clamp(volume, 0.0f, 1.0f);
    if (m_open) Mix_MasterVolume(mixVolume(m_master));
    std::lock_guard lock(m_streamLock);
    m_streamed.volume = streamVolume(m_streamed.voiceLevel);
}

size_t MixerAudio::bytesHeld() const {
    size_t n = 0;
    for (const auto& [clip, chunk] : m_chunks)
        n += chunk->pcm.size();
    return n;
}

// The music stream is mixed without SDL_mixer's channel or master volume,
// so the voice's level, the headroom and the master are applied here, in the
// same integer steps as a channel's.
int MixerAudio::streamVolume(float voiceLevel) const {
    return voiceVolume(voiceLevel) * mixVolume(m_master) / MIX_MAX_VOLUME;
}

VoiceId MixerAudio::playStreamed(const ClipPtr& clip, float volume, bool loop) {
    endStreamed();
    const VoiceId id = m_next++;
    SDL_AudioStream* convert = nullptr;
    if (clip->channels != m_channels || clip->sampleRate != m_freq || m_format != AUDIO_S16SYS) {
        convert = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(clip->channels), clip->sampleRate, m_format,
                                     Uint8(m_channels), m_freq);
        if (!convert) return 0;
    }
    std::unique_ptr<ClipStream> stream = clip->source->open();
    std::lock_guard lock(m_streamLock);
    m_streamed.id = id;
    m_streamed.clip = clip;
    m_streamed.stream = std::move(stream);
    m_streamed.convert = convert;
    m_streamed.voiceLevel = volume;
    m_streamed.volume = streamVolume(volume);
    m_streamed.loop = loop;
    m_streamed.ended = false;
    return id;
}

void MixerAudio::endStreamed() {
    Streamed old;
    {
        std::lock_guard lock(m_streamLock);
        std::swap(old, m_streamed);
    }
    // Freed here, off the audio thread.
    if (old.convert) SDL_FreeAudioStream(old.convert);
}

void MixerAudio::update(float) {
    if (!m_open) return;
    ClipPtr waiting;
    VoiceId id = 0;
    {
        std::lock_guard lock(m_streamLock);
        if (m_streamed.id == 0 || m_streamed.stream) return;
        waiting = m_streamed.clip;
        id = m_streamed.id;
    }
    std::unique_ptr<ClipStream> stream = waiting->source->open();
    if (!stream) return;
    std::lock_guard lock(m_streamLock);
    if (m_streamed.id == id) m_streamed.stream = std::move(stream);
}

size_t MixerAudio::readStream(Streamed& s, short* out, size_t frames) {
    size_t got = s.stream->read(out, frames);
    if (got < frames && s.loop) {
        s.stream->rewind();
        got += s.stream->read(out + got * size_t(s.clip->channels), frames - got);
    }
    return got;
}

void MixerAudio::fillStream(Streamed& s, Uint8* out, int len) {
    const int frameBytes = int(sizeof(short)) * s.clip->channels;
    short* scratch = m_streamScratch.data();
    if (!s.convert) {
        for (int at = 0; at < len;) {
            const size_t want = std::min(kStreamScratchFrames, size_t((len - at) / frameBytes));
            const size_t got = readStream(s, scratch, want);
            const int bytes = int(got) * frameBytes;
            SDL_MixAudioFormat(out + at, reinterpret_cast<const Uint8*>(scratch), m_format, Uint32(bytes),
                               s.volume);
            at += bytes;
            if (got < want) {
                s.ended = true;
                return;
            }
        }
        return;
    }
    bool atEnd = false;
    while (SDL_AudioStreamAvailable(s.convert) < len && !atEnd) {
        const size_t got = readStream(s, scratch, 1024);
        if (got > 0) SDL_AudioStreamPut(s.convert, scratch, int(got) * frameBytes);
        if (got < 1024) {
            atEnd = true;
            SDL_AudioStreamFlush(s.convert);
        }
    }
    const int outBytes = std::min(len, int(m_streamScratch.size() * sizeof(short)));
    const int got = SDL_AudioStreamGet(s.convert, scratch, outBytes);
    if (got > 0)
        SDL_MixAudioFormat(out, reinterpret_cast<const Uint8*>(scratch), m_format, Uint32(got), s.volume);
    if (atEnd && SDL_AudioStreamAvailable(s.convert) == 0) s.ended = true;
}

void MixerAudio::mixStream(void* self, Uint8* stream, int len) {
    auto* me = static_cast<MixerAudio*>(self);
    std::lock_guard lock(me->m_streamLock);
    Streamed& s = me->m_streamed;
    if (!s.stream || s.ended || me->m_paused) return;
    me->fillStream(s, stream, len);
}

} // namespace eng
