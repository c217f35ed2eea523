#include "content/sound/Comping.h"

#include "content/sound/Harmony.h"

namespace Baizen {

Comping::Comping(const SongPlan& plan, Noise& dice) : m_plan(plan), m_dice(dice) {}

int Comping::voicingLow() const {
    return m_plan.groove == Groove::Ambient ? 50 : 53;
}

std::vector<Comping::Cell> Comping::cellsFor(int bar) {
    using Cells = std::vector<Cell>;
    switch (m_plan.groove) {
    case Groove::Swing: {
        static const std::vector<Cells> swing{{{0, 1.4}, {1.5, 0.45}},
                                              {{0.5, 0.45}, {2.0, 1.4}},
                                              {{1.5, 2.0}},
                                              {{0, 0.9}, {2.5, 1.2}},
                                              {{0, 2.8}},
                                              {{1.0, 0.45}, {2.5, 1.4}}};
        return swing[size_t(m_dice.below(int(swing.size())))];
    }
    case Groove::Ambient:
        return {{0, 4.3}};
    case Groove::Bossa:
        // The two-bar guitar figure, every chord struck short and dry.
        if (bar % 2 == 0) return {{0, 0.45}, {1.5, 0.45}, {3, 0.45}};
        return {{1, 0.45}, {2.5, 0.9}};
    }
    return {};
}

void Comping::strike(std::vector<Note>& out, int bar, Cell c, float velocity) const {
    const auto pitches =
        Harmony::voicing(m_plan.chordAt(bar), voicingLow(), m_plan.groove != Groove::Ambient);
    const double start = m_plan.at(bar, c.beat);
    const double length = m_plan.at(bar, c.beat + c.beats) - start;
    // A hand never lands every finger at once: spread the chord a little.
    double roll = 0;
    for (int p : pitches) {
        out.push_back({start + roll, length - roll, float(p), velocity});
        roll += 0.006;
    }
}

std::vector<Note> Comping::chords() {
    std::vector<Note> out;
    for (int bar = 0; bar < m_plan.bars; ++bar)
        for (Cell c : cellsFor(bar))
            strike(out, bar, c, 0.6f + 0.12f * m_dice.uniform());
    strike(out, m_plan.bars, {0, 6.0}, 0.6f);
    return out;
}

std::vector<Note> Comping::arpeggio() {
    std::vector<Note> out;
    if (m_plan.groove != Groove::Ambient) return out;
    for (int bar = 2; bar < m_plan.bars; ++bar) {
        auto pitches = Harmony::voicing(m_plan.chordAt(bar), 62, false);
        const size_t n = pitches.size();
        for (int step = 0; step < 8; ++step) {
            if (!m_dice.chance(0.7f)) continue;
            // Up the chord then back down, one tone per eighth.
            const size_t i = size_t(step) % (2 * n - 2 > 0 ? 2 * n - 2 : 1);
            const int p = pitches[i < n ? i : 2 * n - 2 - i];
            const double start = m_plan.at(bar, step * 0.5);
            out.push_back({start, m_plan.beat() * 0.45, float(p), 0.45f + 0.15f * m_dice.uniform()});
        }
    }
    return out;
}

} // namespace Baizen
