#pragma once
// What the composer works from and what it writes: chords, notes, drum hits,
// and the plan of a song. Times are in seconds from the start of the song.
#include <cstdint>
#include <string>
#include <vector>

namespace Baizen {

struct Note {
    double start;
    double length;
    float pitch;    // MIDI note number
    float velocity; // 0..1
};

/// Chord as a root pitch class (0 = C) and intervals above it, root included.
struct Chord {
    int root;
    std::vector<int> tones;
};

enum class Drum { Sweep, Slap, Ride, Kick, Rim, Shaker };

struct Hit {
    double time;
    Drum drum;
    float velocity;
};

enum class Groove { Swing, Ambient, Bossa };

struct SongPlan {
    std::string name;
    uint64_t seed;
    double bpm;
    /// Where the off-beat eighth falls within the beat: 0.5 is straight.
    double swing;
    int key;                        // pitch class of the tonic
    std::vector<int> scale;         // intervals above the tonic
    std::vector<Chord> progression; // one chord per bar, repeated
    int bars;
    Groove groove;

    double beat() const { return 60.0 / bpm; }
    double barLength() const { return 4.0 * beat(); }
    double length() const { return bars * barLength(); }
    const Chord& chordAt(int bar) const { return progression[size_t(bar) % progression.size()]; }
    /// Time of a beat position in a bar, with the swing applied to off-beats.
    double at(int bar, double beatInBar) const {
        const double whole = double(int(beatInBar));
        const double frac = beatInBar - whole;
        const double swung = frac < 0.5 ? frac / 0.5 * swing : swing + (frac - 0.5) / 0.5 * (1.0 - swing);
        return bar * barLength() + (whole + swung) * beat();
    }
};

} // namespace Baizen
