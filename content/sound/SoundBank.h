#pragma once
// The game's sound effects, synthesised on first use rather than loaded, so
// the game ships without sample files. 44.1 kHz mono.
#include "engine/Audio.h"

#include <string>
#include <vector>

namespace Baizen {

class SoundBank {
  public:
    /// The named clip, or nullptr when no effect has that name. The first
    /// call builds every effect.
    static eng::ClipPtr get(const std::string& name);
    /// Synthesises the named effect afresh, bypassing the cache.
    static eng::ClipPtr make(const std::string& name);
    /// ballClick, cushionThud, pocketDrop, cueStrike, foul, button.
    static const std::vector<std::string>& names();
};

} // namespace Baizen
