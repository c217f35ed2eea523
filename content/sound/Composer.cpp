#include "content/sound/Composer.h"

#include "content/sound/BassLine.h"
#include "content/sound/BrushKit.h"
#include "content/sound/Comping.h"
#include "content/sound/DrumPart.h"
#include "content/sound/Echo.h"
#include "content/sound/Instrument.h"
#include "content/sound/Melody.h"
#include "content/sound/Reverb.h"

namespace Baizen {

namespace {
constexpr double kTail = 2.5; // room for the last chord's reverb to die away
constexpr float kPeak = 0.5f; // about -6 dBFS, leaving room for effects on top
constexpr double kFadeIn = 1.0, kFadeOut = 4.0;

struct Band {
    Instrument keys, lead, bass, arpeggio;
    float drums;
    float room, damping, wet;
};

Band bandFor(Groove g) {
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

void mixDrums(const SampleBuffer& drums, MixBus& bus, float level) {
    for (size_t i = 0; i < drums.frames(); ++i) {
        const float v = drums.frame(i)[0] * level;
        bus.main.add(i, v);
        bus.reverb.frame(i)[0] += v * 0.2f;
    }
}
} // namespace

double Composer::lengthOf(const SongPlan& plan) {
    return plan.length() + plan.barLength() + kTail;
}

eng::ClipPtr Composer::render(const SongPlan& plan) {
    const double seconds = lengthOf(plan);
    SampleBuffer main(2, seconds), reverbSend(1, seconds), echoSend(1, seconds), drums(1, seconds);
    MixBus bus{main, reverbSend, echoSend};
    Noise dice(plan.seed);
    const Band band = bandFor(plan.groove);

    Comping comping(plan, dice);
    band.keys.playAll(comping.chords(), bus);
    band.arpeggio.playAll(comping.arpeggio(), bus);
    band.bass.playAll(BassLine(plan, dice).write(), bus);
    band.lead.playAll(Melody(plan, dice).write(), bus);
    BrushKit(drums, plan.beat(), plan.seed + 1).playAll(DrumPart(plan, dice).write());
    mixDrums(drums, bus, band.drums);

    Reverb(band.room, band.damping, main.sampleRate()).process(reverbSend, main, band.wet);
    Echo(plan.beat() * 0.75, 0.35f, main.sampleRate()).process(echoSend, main);

    main.fadeIn(kFadeIn);
    main.fadeOut(kFadeOut);
    main.normalise(kPeak);
    return main.toClip(plan.name);
}

} // namespace Baizen
