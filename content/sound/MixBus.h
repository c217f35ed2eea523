#pragma once
// Where a part's notes go: the stereo mix and the mono sends feeding the
// shared reverb and echo.
#include "content/sound/SampleBuffer.h"

namespace Baizen {

/// main is stereo; the sends are mono and at least as long as main.
struct MixBus {
    SampleBuffer& main;
    SampleBuffer& reverb;
    SampleBuffer& echo;
};

/// How loudly and where a part sits in the mix.
struct Placement {
    float pan = 0; // -1 left .. 1 right
    float reverbSend = 0;
    float echoSend = 0;
};

} // namespace Baizen
