#pragma once
// One song being composed, a part at a time: each step() writes and plays one
// part (keys, arpeggio, bass, lead, drums) or adds the room or the master, so
// a loop that may not stall (the browser's, which has no other thread) can
// make a song between its frames. Run to the end it makes what
// Composer::render() makes, sample for sample.
#include "content/sound/Comping.h"
#include "content/sound/Instrument.h"
#include "content/sound/MixBus.h"
#include "content/sound/Noise.h"
#include "content/sound/SampleBuffer.h"
#include "content/sound/Score.h"
#include "engine/Audio.h"

#include <optional>

namespace Baizen {

class SongRender {
  public:
    explicit SongRender(const SongPlan& plan);
    SongRender(const SongRender&) = delete;
    SongRender& operator=(const SongRender&) = delete;

    /// Does the next part of the work; true once the song is finished.
    bool step();
    /// The finished song, once step() has said so (else nullptr).
    eng::ClipPtr take() { return std::move(m_song); }

  private:
    struct Band {
        Instrument keys, lead, bass, arpeggio;
        float drums;
        float room, damping, wet;
    };
    static Band bandFor(Groove g);

    SongPlan m_plan;
    SampleBuffer m_main, m_reverbSend, m_echoSend, m_drums;
    MixBus m_bus;
    Noise m_dice;
    Band m_band;
    std::optional<Comping> m_comping;
    int m_stage = 0;
    eng::ClipPtr m_song;
};

} // namespace Baizen
