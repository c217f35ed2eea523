#pragma once
// The background music, composed in code on first use: a swung lounge
// ballad, an ambient piece and a bossa. Stereo, 44.1 kHz.
#include "engine/Audio.h"

namespace Baizen {

class MusicBank {
  public:
    static int count();
    /// Song i, named "song<i>", or nullptr when out of range. Each song is
    /// made the first time it is asked for; safe to call from any thread.
    static eng::ClipPtr get(int i);
    /// Composes song i afresh, bypassing the cache (for measuring).
    static eng::ClipPtr compose(int i);
};

} // namespace Baizen
