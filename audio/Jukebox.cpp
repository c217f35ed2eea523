#include "audio/Jukebox.h"

#include "engine/AudioSource.h"

namespace Baizen {

void Jukebox::start() {
    m_listPicker = ListPicker(int(songs.size()));
    playRandomSong();
}

void Jukebox::update() {
    eng::AudioSource* src = gameObject()->getComponent<eng::AudioSource>();
    // A paused mixer holds the song; it has not ended, so do not skip it.
    if (src && !src->isPlaying() && !eng::AudioSource::paused()) playRandomSong();
}

void Jukebox::playRandomSong() {
    eng::AudioSource* src = gameObject()->getComponent<eng::AudioSource>();
    const int i = m_listPicker.pickRandomIndex();
    // No songs: the picker says -1, and silence is the only sound answer.
    if (!src || i < 0 || i >= int(songs.size())) return;
    src->clip = songs[size_t(i)];
    src->play();
}

} // namespace Baizen
