#pragma once
// The background music, composed in code: a swung lounge ballad, an ambient
// piece and a bossa. Stereo, 44.1 kHz. The songs are streamed clips whose
// sound SongMaker makes in the background; their names and lengths are known
// at once, so a scene can hold them before a note is composed.
#include "engine/Audio.h"

#include <memory>

namespace Baizen {

class SongRender;

class MusicBank {
  public:
    static int count();
    /// Song i, named "song<i>", as a streamed clip, or nullptr when out of
    /// range. Costs nothing: the sound is made by SongMaker. Any thread.
    static eng::ClipPtr get(int i);
    /// Composes song i whole, as samples (the maker's work; tests, benches).
    static eng::ClipPtr compose(int i);
    /// Song i to be composed a part at a time (see SongRender); nullptr
    /// when out of range.
    static std::unique_ptr<SongRender> startComposing(int i);
    /// A key that changes whenever song i's plan does.
    static uint64_t planKey(int i);
};

} // namespace Baizen
