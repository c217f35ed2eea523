#include "content/sound/SoundBank.h"

#include "content/sound/Synth.h"

#include <map>

namespace Baizen {

namespace {
constexpr float kRate = 44100.0f;

// Ivory on ivory: bright, very short inharmonic ring with a hard transient.
eng::ClipPtr ballClick() {
    SampleBuffer b(1, 0.09);
    Synth s(b, 11);
    s.ring(0, 2750, {1.0f, 0.0004f, 0.011f});
    s.ring(0, 4300, {0.6f, 0.0004f, 0.007f});
    s.ring(0, 6900, {0.35f, 0.0004f, 0.004f});
    s.ring(0, 9800, {0.15f, 0.0004f, 0.0025f});
    s.burst(0, Biquad::bandPass(5000, 0.8f, kRate), {0.9f, 0.0003f, 0.0015f});
    b.fadeOut(0.01);
    b.normalise(0.6f);
    return b.toClip("ballClick");
}

// Rubber swallows the highs: a low body that sags in pitch, a puff of dull noise.
eng::ClipPtr cushionThud() {
    SampleBuffer b(1, 0.28);
    Synth s(b, 12);
    s.thump(0, 150, 78, 0.035f, {1.0f, 0.003f, 0.055f});
    s.ring(0, 235, {0.3f, 0.003f, 0.03f});
    s.burst(0, Biquad::lowPass(450, 0.7f, kRate), {1.6f, 0.002f, 0.02f});
    s.burst(0, Biquad::bandPass(1400, 1.0f, kRate), {0.12f, 0.0008f, 0.004f});
    b.fadeOut(0.05);
    b.normalise(0.55f);
    return b.toClip("cushionThud");
}

// The knock as the ball meets the pocket, then ever softer rattles as it
// runs down the gully, with a low roll underneath.
void pocketRattle(Synth& s, Noise& dice) {
    double t = 0.09;
    float amp = 0.45f;
    while (t < 0.7) {
        s.ring(t, 1700.0f + 1500.0f * dice.uniform(), {amp, 0.0004f, 0.004f + 0.004f * dice.uniform()});
        s.ring(t, 650.0f + 300.0f * dice.uniform(), {amp * 0.5f, 0.001f, 0.012f});
        t += 0.025 + 0.05 * dice.uniform();
        amp *= 0.86f;
    }
}

eng::ClipPtr pocketDrop() {
    SampleBuffer b(1, 0.9);
    Synth s(b, 13);
    Noise dice(130);
    s.ring(0, 520, {0.8f, 0.001f, 0.03f});
    s.ring(0, 1250, {0.4f, 0.001f, 0.015f});
    s.thump(0, 180, 90, 0.03f, {0.6f, 0.002f, 0.05f});
    s.burst(0, Biquad::bandPass(3000, 1.0f, kRate), {0.5f, 0.0004f, 0.003f});
    pocketRattle(s, dice);
    s.burst(0.06, Biquad::lowPass(300, 0.7f, kRate), {0.9f, 0.06f, 0.18f});
    s.ring(0.72, 410, {0.25f, 0.002f, 0.025f});
    b.fadeOut(0.08);
    b.normalise(0.55f);
    return b.toClip("pocketDrop");
}

// Leather tip on ivory: duller and rounder than a ball click.
eng::ClipPtr cueStrike() {
    SampleBuffer b(1, 0.13);
    Synth s(b, 14);
    s.ring(0, 1100, {1.0f, 0.0008f, 0.010f});
    s.ring(0, 2300, {0.45f, 0.0008f, 0.006f});
    s.ring(0, 3900, {0.2f, 0.0008f, 0.003f});
    s.ring(0, 320, {0.35f, 0.001f, 0.02f});
    s.burst(0, Biquad::bandPass(1800, 0.7f, kRate), {0.8f, 0.0008f, 0.004f});
    b.fadeOut(0.02);
    b.normalise(0.5f);
    return b.toClip("cueStrike");
}

// Two falling buzzer tones: unmistakably "no", without being shrill.
eng::ClipPtr foul() {
    SampleBuffer b(1, 0.5);
    Synth s(b, 15);
    s.buzz(0.0, 0.2, 233.1f, 0.5f);
    s.buzz(0.22, 0.26, 174.6f, 0.5f);
    // Dense tones sound far louder than clicks at the same peak.
    b.normalise(0.3f);
    return b.toClip("foul");
}

// A small, soft tick for menus; quiet so it never competes with the table.
eng::ClipPtr button() {
    SampleBuffer b(1, 0.05);
    Synth s(b, 16);
    s.ring(0, 1600, {1.0f, 0.0015f, 0.008f});
    s.ring(0, 3200, {0.2f, 0.0015f, 0.004f});
    b.fadeOut(0.01);
    b.normalise(0.3f);
    return b.toClip("button");
}

using Recipe = eng::ClipPtr (*)();

const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> r{{"ballClick", ballClick},
                                                 {"cushionThud", cushionThud},
                                                 {"pocketDrop", pocketDrop},
                                                 {"cueStrike", cueStrike},
                                                 {"foul", foul},
                                                 {"button", button}};
    return r;
}

const std::map<std::string, eng::ClipPtr>& bank() {
    static const auto clips = [] {
        std::map<std::string, eng::ClipPtr> m;
        for (const auto& [name, recipe] : recipes())
            m.emplace(name, recipe());
        return m;
    }();
    return clips;
}
} // namespace

eng::ClipPtr SoundBank::make(const std::string& name) {
    auto it = recipes().find(name);
    return it == recipes().end() ? nullptr : it->second();
}

eng::ClipPtr SoundBank::get(const std::string& name) {
    const auto& m = bank();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const std::vector<std::string>& SoundBank::names() {
    static const std::vector<std::string> n{"ballClick", "cushionThud", "pocketDrop",
                                            "cueStrike", "foul",        "button"};
    return n;
}

} // namespace Baizen
