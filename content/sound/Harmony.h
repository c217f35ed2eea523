#pragma once
// Pitch arithmetic shared by the parts: voicings, bass roots and the notes a
// melody may use over a chord.
#include "content/sound/Score.h"

#include <vector>

namespace Baizen {

class Harmony {
  public:
    static float hz(float midi);
    /// The chord's pitch classes laid out in [low, low + 12), low to high.
    /// Rootless leaves the root to the bass, as a jazz pianist would.
    static std::vector<int> voicing(const Chord& chord, int low, bool rootless);
    /// The chord root in [low, low + 12).
    static int rootFrom(const Chord& chord, int low);
    static bool isChordTone(const Chord& chord, int pitch);
    /// Chord tones plus scale notes at least a tone away from every chord
    /// tone, in [low, high]: nothing a melody could play will rub.
    static std::vector<int> melodyPitches(const SongPlan& plan, const Chord& chord, int low, int high);
};

} // namespace Baizen
