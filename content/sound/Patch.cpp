#include "content/sound/Patch.h"

namespace Baizen {

// Tine piano: FM at 1:1 gives the bark of the attack, which fades to an
// almost pure tone; a faint high partial adds the tine's ping.
Patch Patch::electricPiano() {
    Patch p;
    p.partials = {{1.0f, 1.0f, 0}, {2.0f, 0.12f, 0.4f}, {7.0f, 0.04f, 0.05f}};
    p.attack = 0.004f;
    p.decay = 1.6f;
    p.sustain = 0.15f;
    p.release = 0.25f;
    p.fmRatio = 1.0f;
    p.fmIndex = 1.3f;
    p.fmDecay = 0.35f;
    p.tremoloHz = 4.5f;
    p.tremoloDepth = 0.12f;
    p.gain = 0.22f;
    return p;
}

// Vibraphone: fundamental plus the bar's fourth partial, motor tremolo.
Patch Patch::vibes() {
    Patch p;
    p.partials = {{1.0f, 1.0f, 0}, {3.93f, 0.22f, 0.25f}, {9.8f, 0.05f, 0.06f}};
    p.attack = 0.003f;
    p.decay = 1.2f;
    p.sustain = 0.0f;
    p.release = 0.3f;
    p.tremoloHz = 5.2f;
    p.tremoloDepth = 0.25f;
    p.gain = 0.3f;
    return p;
}

// Slow, warm pad from slightly detuned pairs that beat gently.
Patch Patch::pad() {
    Patch p;
    p.partials = {{1.0f, 1.0f, 0}, {1.004f, 0.8f, 0}, {2.0f, 0.35f, 0}};
    p.attack = 0.9f;
    p.decay = 2.0f;
    p.sustain = 0.8f;
    p.release = 1.4f;
    p.vibratoHz = 0.3f;
    p.vibratoDepth = 0.0015f;
    p.gain = 0.08f;
    return p;
}

// Round upright-style bass: the overtones fade fast after the pluck.
Patch Patch::bass() {
    Patch p;
    p.partials = {{1.0f, 1.0f, 0}, {2.0f, 0.45f, 0.25f}, {3.0f, 0.18f, 0.12f}, {4.0f, 0.06f, 0.06f}};
    p.attack = 0.006f;
    p.decay = 0.7f;
    p.sustain = 0.35f;
    p.release = 0.08f;
    p.gain = 0.36f;
    return p;
}

// Soft glass bell: inharmonic FM ratio, long decay, for sparse ambient lines.
Patch Patch::bell() {
    Patch p;
    p.partials = {{1.0f, 1.0f, 0}, {2.0f, 0.15f, 0.8f}};
    p.attack = 0.004f;
    p.decay = 1.8f;
    p.sustain = 0.0f;
    p.release = 0.5f;
    p.fmRatio = 3.5f;
    p.fmIndex = 1.2f;
    p.fmDecay = 0.5f;
    p.gain = 0.22f;
    return p;
}

// Breathy, rounded lead with a gentle delayed-feeling vibrato.
Patch Patch::flute() {
    Patch p;
    p.partials = {{1.0f, 1.0f, 0}, {2.0f, 0.18f, 0}, {3.0f, 0.07f, 0}};
    p.attack = 0.06f;
    p.decay = 0.6f;
    p.sustain = 0.75f;
    p.release = 0.15f;
    p.vibratoHz = 5.0f;
    p.vibratoDepth = 0.004f;
    p.gain = 0.26f;
    return p;
}

} // namespace Baizen
