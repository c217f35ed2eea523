#pragma once
// The sound of one melodic instrument: additive partials, optional FM for
// the bell-like attack of electric pianos, and a level envelope.
#include <vector>

namespace Baizen {

struct Partial {
    float ratio; // to the note's frequency
    float gain;
    float decay; // time constant in seconds; 0 keeps it for the whole note
};

struct Patch {
    std::vector<Partial> partials;
    float attack = 0.005f, decay = 1.0f, sustain = 0.0f, release = 0.1f;
    /// One modulator shared by every partial; index is in radians and falls
    /// with its own time constant.
    float fmRatio = 0, fmIndex = 0, fmDecay = 1;
    float vibratoHz = 0, vibratoDepth = 0; // depth as a frequency ratio
    float tremoloHz = 0, tremoloDepth = 0;
    float gain = 1;

    static Patch electricPiano();
    static Patch vibes();
    static Patch pad();
    static Patch bass();
    static Patch bell();
    static Patch flute();
};

} // namespace Baizen
