/*
 * Does the pitch arithmetic that turns chords and scales into playable notes. Chord tones are
 * semitones above the root and may exceed an octave; everything is folded to a pitch class of 0 to
 * 11 and then placed in the wanted range. The functions keep no state.
 */
#include "content/sound/Harmony.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Baizen {

namespace {
int pitchClass(int p) {
    // % keeps the sign in C++, so -1 needs the added 12 to become 11.
    return ((p % 12) + 12) % 12;
}

int placeAbove(int pc, int low) {
    // The lowest pitch at or above low with that class: class 0 above 53 gives 53 + 7 = 60.
    return low + pitchClass(pc - low);
}

int semitoneGap(int a, int b) {
    const int d = pitchClass(a - b);
    // Measures the shorter way round the octave, so classes 11 and 0 are 1 apart, not 11.
    return std::min(d, 12 - d);
}
} // namespace

float Harmony::hz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

std::vector<int> Harmony::voicing(const Chord& chord, int low, bool rootless) {
    std::vector<int> out;
    // Chords of three tones or fewer keep their root, as they would be too thin without it.
    const bool dropRoot = rootless && chord.tones.size() >= 4;
    for (int t : chord.tones) {
        if (dropRoot && pitchClass(t) == 0) continue;
        const int p = placeAbove(chord.root + t, low);
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

int Harmony::rootFrom(const Chord& chord, int low) {
    return placeAbove(chord.root, low);
}

bool Harmony::isChordTone(const Chord& chord, int pitch) {
    return std::any_of(chord.tones.begin(), chord.tones.end(),
                       [&](int t) { return pitchClass(chord.root + t) == pitchClass(pitch); });
}

std::vector<int> Harmony::melodyPitches(const SongPlan& plan, const Chord& chord, int low, int high) {
    auto clear = [&](int p) {
        return std::all_of(chord.tones.begin(), chord.tones.end(),
                           [&](int t) { return semitoneGap(p, chord.root + t) >= 2; });
    };
    auto inScale = [&](int p) {
        return std::any_of(plan.scale.begin(), plan.scale.end(),
                           [&](int s) { return pitchClass(plan.key + s) == pitchClass(p); });
    };
    // In F major over F A C E G, B flat is dropped because it is a semitone from A, while D stays.
    // The ascending order matters to Melody, which moves by index.
    std::vector<int> out;
    for (int p = low; p <= high; ++p)
        if (isChordTone(chord, p) || (inScale(p) && clear(p))) out.push_back(p);
    return out;
}

} // namespace Baizen
