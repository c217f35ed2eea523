/*
 * Synthesises notes by adding sine partials, optionally bent by one FM modulator, into the mix and
 * its two sends. play() sets up a fresh NoteState and Envelope for a note, then works block by
 * block: envelope, FM offsets, partials, and last tremolo, pan and sends. Output is added to what
 * the bus holds, so parts can be played in any order. The instrument itself stays unchanged while
 * playing.
 */
#include "content/sound/Instrument.h"

#include "content/sound/Envelope.h"
#include "content/sound/Harmony.h"
#include "content/sound/SineTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Baizen {

namespace {
// A full turn is 2^32 phase units, so a 32-bit phase wraps by itself at the end of a cycle.
constexpr float kPhasePerRadian = 4294967296.0f / (2.0f * std::numbers::pi_v<float>);
constexpr size_t kMaxPartials = 8;
// The envelope, vibrato, tremolo and partial fades move slowly enough to
// update once a block and ramp in between; only FM runs at the full rate.
constexpr size_t kBlock = 32;

struct PartialState {
    uint32_t phase = 0;
    float step = 0;
    float amp = 0;
    float keepPerBlock = 1;
};

// For vibrato and tremolo next() runs once a block, so their steps are worked out with the rate
// times kBlock. The FM modulator uses the fields directly, sample by sample.
struct Lfo {
    uint32_t phase = 0;
    uint32_t step = 0;
    float depth = 0;
    float next(const float* sine) {
        const float v = SineTable::at(sine, phase);
        phase += step;
        return depth * v;
    }
};

// Everything that changes while one note sounds.
struct NoteState {
    PartialState parts[kMaxPartials];
    size_t partials = 0;
    Lfo mod, vibrato, tremolo;
    float modKeepPerBlock = 1, tremoloCentre = 1;
};

// Adds the partials into acc, which the caller must have cleared. Bend scales the step and leaves
// the phase alone, so pitch changes cause no jump in the wave.
void renderPartials(NoteState& s, const float* sine, const uint32_t* offset, float bend, size_t n,
                    float* acc) {
    for (size_t k = 0; k < s.partials; ++k) {
        PartialState& p = s.parts[k];
        const uint32_t step = uint32_t(p.step * bend);
        // The fade is exponential from block to block and a straight line within one. The slope is
        // per full block, so a short last block just stops partway down.
        const float a0 = p.amp, da = (p.amp * p.keepPerBlock - p.amp) / float(kBlock);
        uint32_t phase = p.phase;
        for (size_t i = 0; i < n; ++i, phase += step)
            acc[i] += (a0 + da * float(i)) * SineTable::at(sine, phase + offset[i]);
        p.phase = phase;
        p.amp *= p.keepPerBlock;
    }
}
} // namespace

Instrument::Instrument(Patch patch, Placement place) : m_patch(std::move(patch)), m_place(place) {
    // Equal-power panning: -1..1 becomes 0 to a quarter turn, and the squares of the two gains add
    // up to 1. The centre gives about 0.707 on both sides.
    const float angle = (std::clamp(place.pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    m_left = std::cos(angle);
    m_right = std::sin(angle);
}

size_t Instrument::ringFrames(const Note& note, float rate) const {
    const float held = float(note.length) + m_patch.release;
    if (m_patch.sustain > 0) return size_t(held * rate);
    // With no sustain the level has fallen to e^-9, about 0.0001, after nine decays, so a long
    // note can stop there without being missed.
    return size_t(std::min(held, m_patch.attack + 9.0f * m_patch.decay) * rate);
}

void Instrument::play(const Note& note, MixBus& bus) const {
    const float rate = float(bus.main.sampleRate());
    // A start before zero is moved to the first frame, and notes running past the end of the bus
    // are cut by count below.
    const size_t first = size_t(std::max(0.0, note.start) * rate);
    if (first >= bus.main.frames()) return;
    const size_t count = std::min(ringFrames(note, rate), bus.main.frames() - first);
    const size_t offAt = size_t(note.length * rate);
    const float hz = Harmony::hz(note.pitch);
    // Squaring widens the dynamics: half the velocity gives a quarter of the level.
    const float loud = m_patch.gain * note.velocity * note.velocity;

    NoteState s;
    s.partials = std::min(kMaxPartials, m_patch.partials.size());
    for (size_t k = 0; k < s.partials; ++k) {
        const Partial& p = m_patch.partials[k];
        s.parts[k].step = float(SineTable::step(hz * p.ratio, rate));
        s.parts[k].amp = p.gain * loud;
        s.parts[k].keepPerBlock = p.decay > 0 ? std::exp(-float(kBlock) / (p.decay * rate)) : 1.0f;
    }
    const float* sine = SineTable::data();
    const bool fm = m_patch.fmIndex > 0;
    // Harder notes sound brighter. The cap of 3 radians is just under half a turn, so the offset
    // below still fits the signed 32-bit cast.
    s.mod = {0, SineTable::step(hz * m_patch.fmRatio, rate),
             std::min(3.0f, m_patch.fmIndex * (0.5f + 0.5f * note.velocity)) * kPhasePerRadian};
    s.modKeepPerBlock = std::exp(-float(kBlock) / (m_patch.fmDecay * rate));
    s.vibrato = {0, SineTable::step(m_patch.vibratoHz * kBlock, rate), m_patch.vibratoDepth};
    // A quarter turn in puts the tremolo's first swing at full level.
    s.tremolo = {1u << 30, SineTable::step(m_patch.tremoloHz * kBlock, rate), m_patch.tremoloDepth * 0.5f};
    s.tremoloCentre = 1.0f - m_patch.tremoloDepth * 0.5f;
    // next() is called once a block, so the envelope gets the block rate and its times stay true
    // in seconds.
    Envelope env(m_patch.attack, m_patch.decay, m_patch.sustain, m_patch.release, rate / float(kBlock));
    float envStart = 0;

    float* out = bus.main.frame(first);
    float* reverb = bus.reverb.frame(first);
    float* echo = bus.echo.frame(first);
    uint32_t offset[kBlock] = {};
    float acc[kBlock];
    for (size_t b = 0; b < count; b += kBlock) {
        const size_t n = std::min(kBlock, count - b);
        // Must come before next() so that the release begins in the block holding the note's end,
        // at most 31 samples early.
        if (b <= offAt && offAt < b + kBlock) env.noteOff();
        const float envEnd = env.next();
        const float envStep = (envEnd - envStart) / float(kBlock);
        if (fm) {
            const float d0 = s.mod.depth, dd = (d0 * s.modKeepPerBlock - d0) / float(kBlock);
            uint32_t phase = s.mod.phase;
            // Goes through a signed integer because converting a negative float straight to
            // unsigned is undefined; the wrapped result then subtracts from the phase as wanted.
            for (size_t i = 0; i < n; ++i, phase += s.mod.step)
                offset[i] = uint32_t(int32_t((d0 + dd * float(i)) * SineTable::at(sine, phase)));
            s.mod.phase = phase;
            s.mod.depth *= s.modKeepPerBlock;
        }
        std::fill_n(acc, n, 0.0f);
        renderPartials(s, sine, offset, 1.0f + s.vibrato.next(sine), n, acc);
        // Swings between 1 - depth and 1: a depth of 0.25 moves the level between 0.75 and 1.
        const float trem = s.tremoloCentre + s.tremolo.next(sine);
        for (size_t i = 0; i < n; ++i) {
            const float v = acc[i] * (envStart + envStep * float(i)) * trem;
            const size_t f = b + i;
            out[2 * f] += v * m_left;
            out[2 * f + 1] += v * m_right;
            reverb[f] += v * m_place.reverbSend;
            echo[f] += v * m_place.echoSend;
        }
        envStart = envEnd;
    }
}

void Instrument::playAll(const std::vector<Note>& notes, MixBus& bus) const {
    for (const Note& n : notes)
        play(n, bus);
}

} // namespace Baizen
