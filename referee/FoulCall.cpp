#include "referee/FoulCall.h"

namespace Baizen {

const char* const FoulCall::kScratch = "FOUL - White ball pocketed!";
const char* const FoulCall::kMissed = "FOUL - The cue ball hit no ball!";
const char* const FoulCall::kWrongFirst = "FOUL - Failed to hit the lowest ball first!";
const char* const FoulCall::kNoCushion = "FOUL - No balls hit wall, or were pocketed!";
const char* const FoulCall::kShortBreak = "FOUL - At least 4 balls must hit the wall after a break!";

std::string FoulCall::banner() const {
    if (scratch) return kScratch;
    if (missed) return kMissed;
    // The ball that was on, so the player learns which one to play next time.
    if (wrongFirst > 0) return std::string(kWrongFirst) + " The " + std::to_string(ballOn) + " was on.";
    if (noCushion) return kNoCushion;
    if (shortBreak) return kShortBreak;
    return {};
}

} // namespace Baizen
