/*
 * Writes a song's percussion as a list of timed hits. write() walks the bars, hands them to the
 * pattern for the plan's groove, adds a closing downbeat and gives the list away. The patterns
 * count beats from 0 and go through hit(), which draws from the shared dice, so adding or
 * reordering hits changes what later draws give.
 */
#include "content/sound/DrumPart.h"

namespace Baizen {

DrumPart::DrumPart(const SongPlan& plan, Noise& dice) : m_plan(plan), m_dice(dice) {}

void DrumPart::hit(int bar, double beat, Drum drum, float velocity) {
    // Up to 4 ms early or late. An early hit on the very first beat would land before zero, hence
    // the clamp below.
    const double t = m_plan.at(bar, beat) + 0.004 * m_dice.white();
    m_hits.push_back({t < 0 ? 0 : t, drum, velocity * (0.88f + 0.12f * m_dice.uniform())});
}

std::vector<Hit> DrumPart::write() {
    for (int bar = 0; bar < m_plan.bars; ++bar) {
        switch (m_plan.groove) {
        case Groove::Swing:
            swing(bar);
            break;
        case Groove::Ambient:
            ambient(bar);
            break;
        case Groove::Bossa:
            bossa(bar);
            break;
        }
    }
    // Bar number bars is one past the last, so the song ends on a struck downbeat.
    hit(m_plan.bars, 0, m_plan.groove == Groove::Bossa ? Drum::Rim : Drum::Ride, 0.6f);
    hit(m_plan.bars, 0, Drum::Kick, 0.5f);
    return std::move(m_hits);
}

// Brushes stir every beat and slap two and four; the ride keeps the swing.
void DrumPart::swing(int bar) {
    for (int b = 0; b < 4; ++b) {
        hit(bar, b, Drum::Sweep, 0.5f);
        hit(bar, b, Drum::Kick, 0.22f);
        hit(bar, b, Drum::Ride, b % 2 ? 0.6f : 0.45f);
        if (b % 2) {
            hit(bar, b, Drum::Slap, 0.7f);
            hit(bar, b + 0.5, Drum::Ride, 0.35f);
        }
    }
}

void DrumPart::ambient(int bar) {
    if (bar < 2) return;
    hit(bar, 0, Drum::Kick, 0.5f);
    if (bar % 2) hit(bar, 2, Drum::Sweep, 0.35f);
    for (int e = 0; e < 8; ++e)
        if (m_dice.chance(0.85f)) hit(bar, e * 0.5, Drum::Shaker, e % 2 ? 0.3f : 0.18f);
}

// Rim clicks on the two-bar bossa clave over a soft heartbeat kick.
void DrumPart::bossa(int bar) {
    // -1 fills the spare third slot of the two-click bar and is skipped below.
    static const double clave[2][3] = {{0, 1.5, 3}, {1, 2.5, -1}};
    for (double b : clave[bar % 2])
        if (b >= 0) hit(bar, b, Drum::Rim, 0.6f);
    for (double b : {0.0, 1.5, 2.0, 3.5})
        hit(bar, b, Drum::Kick, b == 0.0 || b == 2.0 ? 0.5f : 0.3f);
    for (int s = 0; s < 16; ++s)
        hit(bar, s * 0.25, Drum::Shaker, s % 2 ? 0.32f : 0.2f);
}

} // namespace Baizen
