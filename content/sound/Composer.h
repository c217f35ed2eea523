#pragma once
// Turns a song plan into finished stereo music: writes the parts, plays
// them on their instruments, adds the room and masters the result.
#include "content/sound/Score.h"
#include "engine/Audio.h"

namespace Baizen {

class Composer {
  public:
    static eng::ClipPtr render(const SongPlan& plan);
    /// Seconds of audio render() makes for the plan, tail included.
    static double lengthOf(const SongPlan& plan);
};

} // namespace Baizen
