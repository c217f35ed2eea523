#include "audio/PlayOnStart.h"

#include "engine/AudioSource.h"

namespace Baizen {

void PlayOnStart::start() {
    if (eng::AudioSource* src = gameObject()->getComponent<eng::AudioSource>()) src->play();
}

} // namespace Baizen
