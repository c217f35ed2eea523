#include "content/sound/SongRender.h"

#include "content/sound/BassLine.h"
#include "content/sound/BrushKit.h"
#include "content/sound/Composer.h"
#include "content/sound/DrumPart.h"
#include "content/sound/Echo.h"
#include "content/sound/Melody.h"
#include "content/sound/Reverb.h"

namespace Baizen {

namespace {
constexpr float kPeak = 0.5f; // about -6 dBFS, leaving room for effects on top
constexpr double kFadeIn = 1.0, kFadeOut = 4.0;

void mixDrums(const SampleBuffer& drums, MixBus& bus, float level) {
    for (size_t i = 0; i < drums.frames(); ++i) {
        const float v = drums.frame(i)[0] * level;
        bus.main.add(i, v);
        bus.reverb.frame(i)[0] += v * 0.2f;
    }
}
} // namespace

SongRender::Band SongRender::bandFor(Groove g) {
    const Instrument bass(Patch::bass(), {0.0f, 0.05f, 0.0f});
    switch (g) {
    case Groove::Swing:
        return {Instrument(Patch::electricPiano(), {-0.3f, 0.3f, 0.0f}),
                Instrument(Patch::vibes(), {0.25f, 0.35f, 0.12f}),
                bass,
                Instrument(Patch::electricPiano(), {}),
                0.5f,
                0.8f,
                0.3f,
                0.5f};
    case Groove::Ambient:
        return {Instrument(Patch::pad(), {0.0f, 0.6f, 0.0f}),
                Instrument(Patch::bell(), {-0.2f, 0.5f, 0.35f}),
                bass,
                Instrument(Patch::electricPiano(), {0.35f, 0.45f, 0.25f}),
                0.35f,
                0.86f,
                0.4f,
                0.7f};
    case Groove::Bossa:
        return {Instrument(Patch::electricPiano(), {-0.35f, 0.25f, 0.0f}),
                Instrument(Patch::flute(), {0.2f, 0.35f, 0.15f}),
                bass,
                Instrument(Patch::electricPiano(), {}),
                0.45f,
                0.78f,
                0.3f,
                0.45f};
    }
    return bandFor(Groove::Swing);
}

SongRender::SongRender(const SongPlan& plan)
    : m_plan(plan), m_main(2, Composer::lengthOf(plan)), m_reverbSend(1, Composer::lengthOf(plan)),
      m_echoSend(1, Composer::lengthOf(plan)),
      m_drums(1, Composer::lengthOf(plan)), m_bus{m_main, m_reverbSend, m_echoSend}, m_dice(plan.seed),
      m_band(bandFor(plan.groove)) {}

bool SongRender::step() {
    // The parts draw on one stream of dice, in this order.
    switch (m_stage++) {
    case 0:
        m_comping.emplace(m_plan, m_dice);
        m_band.keys.playAll(m_comping->chords(), m_bus);
        return false;
    case 1:
        m_band.arpeggio.playAll(m_comping->arpeggio(), m_bus);
        return false;
    case 2:
        m_band.bass.playAll(BassLine(m_plan, m_dice).write(), m_bus);
        return false;
    case 3:
        m_band.lead.playAll(Melody(m_plan, m_dice).write(), m_bus);
        return false;
    case 4:
        BrushKit(m_drums, m_plan.beat(), m_plan.seed + 1).playAll(DrumPart(m_plan, m_dice).write());
        mixDrums(m_drums, m_bus, m_band.drums);
        return false;
    case 5:
        Reverb(m_band.room, m_band.damping, m_main.sampleRate()).process(m_reverbSend, m_main, m_band.wet);
        return false;
    case 6:
        Echo(m_plan.beat() * 0.75, 0.35f, m_main.sampleRate()).process(m_echoSend, m_main);
        m_main.fadeIn(kFadeIn);
        m_main.fadeOut(kFadeOut);
        m_main.normalise(kPeak);
        m_song = m_main.toClip(m_plan.name);
        return true;
    default:
        return true;
    }
}

} // namespace Baizen
