#include "content/sound/Composer.h"

#include "content/sound/SongRender.h"

namespace Baizen {

namespace {
constexpr double kTail = 2.5; // room for the last chord's reverb to die away
} // namespace

double Composer::lengthOf(const SongPlan& plan) {
    return plan.length() + plan.barLength() + kTail;
}

eng::ClipPtr Composer::render(const SongPlan& plan) {
    SongRender song(plan);
    while (!song.step()) {
    }
    return song.take();
}

} // namespace Baizen
