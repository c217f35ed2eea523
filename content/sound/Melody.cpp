/*
 * Composes the lead line phrase by phrase from a small stock of one-bar rhythms. write() picks or
 * reuses a rhythm, phrase() lays it over the bars, and nextPitch() walks a pool of pitches that
 * fit the current chord. m_pitch carries the last note from call to call, so notes must be made in
 * playing order. The random draws are order-dependent too: one more or one fewer changes the rest
 * of the tune.
 */
#include "content/sound/Melody.h"

#include "content/sound/Harmony.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Baizen {

namespace {
constexpr int kPhraseBars = 4;
constexpr int kIntroBars = 2;
} // namespace

Melody::Melody(const SongPlan& plan, Noise& dice) : m_plan(plan), m_dice(dice) {
    m_low = plan.groove == Groove::Ambient ? 67 : 65;
    // Twenty semitones hold all twelve pitch classes, so a chord with at least one tone gives
    // nextPitch() a pool that isn't empty.
    m_high = m_low + 19;
    m_pitch = (m_low + m_high) / 2;
}

// Pairs are start beat and length in beats. Cells are in time order, don't overlap and end by beat
// 4; the empty ambient one is a bar of rest.
const std::vector<Melody::Rhythm>& Melody::cells() const {
    static const std::vector<Rhythm> swing{
        {{0, 1}, {1, 0.5}, {1.5, 1.5}, {3, 1}}, {{0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 1.5}},
        {{0, 1.5}, {1.5, 0.5}, {2, 2}},         {{1, 0.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
        {{0, 2}, {2.5, 0.5}, {3, 1}},           {{0, 0.5}, {0.5, 0.5}, {1, 2}}};
    static const std::vector<Rhythm> ambient{{{0, 3}},         {{0, 1.5}, {1.5, 2.5}}, {{1, 3}},
                                             {{0, 1}, {2, 2}}, {{0.5, 1.5}, {2, 2}},   {}};
    static const std::vector<Rhythm> bossa{{{0, 1.5}, {1.5, 1}, {2.5, 1.5}},
                                           {{0.5, 1}, {1.5, 0.5}, {2, 2}},
                                           {{0, 1}, {1, 0.5}, {1.5, 1.5}, {3, 1}},
                                           {{1, 1}, {2, 0.5}, {2.5, 1.5}},
                                           {{0, 0.5}, {0.5, 1}, {1.5, 2.5}}};
    switch (m_plan.groove) {
    case Groove::Swing:
        return swing;
    case Groove::Ambient:
        return ambient;
    case Groove::Bossa:
        return bossa;
    }
    return swing;
}

Melody::Rhythm Melody::closingCell() const {
    if (m_plan.groove == Groove::Ambient) return {{0, 4}};
    return {{0, 3}};
}

// Three drawn bars and a closing one. phrase() indexes the result by bar, so it must hold
// kPhraseBars entries.
std::vector<Melody::Rhythm> Melody::phraseRhythm() {
    const auto& pool = cells();
    std::vector<Rhythm> r;
    for (int i = 0; i + 1 < kPhraseBars; ++i)
        r.push_back(pool[size_t(m_dice.below(int(pool.size())))]);
    r.push_back(closingCell());
    return r;
}

int Melody::nextPitch(int bar, double beat, bool closing) {
    const Chord& chord = m_plan.chordAt(bar);
    const auto pool = Harmony::melodyPitches(m_plan, chord, m_low, m_high);
    // The last pitch may not fit the new chord, so the walk restarts from the closest one that
    // does.
    auto nearest = std::min_element(pool.begin(), pool.end(), [&](int a, int b) {
        return std::abs(a - m_pitch) < std::abs(b - m_pitch);
    });
    int i = int(nearest - pool.begin());
    // Mostly steps, now and then a leap; drift back towards the middle.
    static const int moves[] = {-2, -1, -1, 0, 1, 1, 2, -3, 3};
    // Moves count places in the pool, not semitones. The 9 must match the number of entries above.
    int move = moves[m_dice.below(9)];
    const int middle = (m_low + m_high) / 2;
    // More than five semitones from the middle, a move further out is turned round. For the range
    // 65 to 84 the middle is 74, so this starts at 80 and at 68.
    if (m_pitch > middle + 5 && move > 0) move = -move;
    if (m_pitch < middle - 5 && move < 0) move = -move;
    i = std::clamp(i + move, 0, int(pool.size()) - 1);
    int p = pool[size_t(i)];
    const bool strong = std::fmod(beat, 2.0) == 0.0;
    if ((strong || closing) && !Harmony::isChordTone(chord, p)) {
        // Tries the neighbour above first and otherwise takes the one below; the clamps keep both
        // inside the pool.
        const int up = std::min(i + 1, int(pool.size()) - 1), down = std::max(i - 1, 0);
        p = Harmony::isChordTone(chord, pool[size_t(up)]) ? pool[size_t(up)] : pool[size_t(down)];
    }
    return m_pitch = p;
}

void Melody::phrase(int firstBar, const std::vector<Rhythm>& rhythm) {
    for (int k = 0; k < kPhraseBars; ++k) {
        const int bar = firstBar + k;
        // The plan's last bar is left free of melody, which can cut a phrase short: with 24 bars,
        // the one starting at bar 22 gets a single bar.
        if (bar >= m_plan.bars - 1) return;
        const Rhythm& cellsOfBar = rhythm[size_t(k)];
        for (size_t c = 0; c < cellsOfBar.size(); ++c) {
            const Cell cell = cellsOfBar[c];
            const bool closing = k == kPhraseBars - 1;
            const int pitch = nextPitch(bar, cell.beat, closing);
            const double start = m_plan.at(bar, cell.beat) + 0.005 * m_dice.white();
            // Measured from the shifted start to the written end, so timing jitter doesn't add up.
            // The 0.92 leaves a small gap before the next note.
            const double length = (m_plan.at(bar, cell.beat + cell.beats) - start) * 0.92;
            const float accent = (k == 0 && c == 0) ? 0.1f : 0.0f;
            m_notes.push_back({start, length, float(pitch), 0.62f + accent + 0.15f * m_dice.uniform()});
        }
    }
}

std::vector<Note> Melody::write() {
    std::vector<Rhythm> rhythm;
    int index = 0;
    // The first pass always draws a rhythm, so phrase() gets a full one. Drawing before the skip
    // test means an omitted call still lends its rhythm to the answer.
    for (int bar = kIntroBars; bar < m_plan.bars - 1; bar += kPhraseBars, ++index) {
        // An answering phrase keeps the call's rhythm so the tune hangs together.
        if (index % 2 == 0 || m_dice.chance(0.3f)) rhythm = phraseRhythm();
        // Leave a phrase out now and then so the tune breathes.
        if (index > 0 && m_dice.chance(0.15f)) continue;
        phrase(bar, rhythm);
    }
    return std::move(m_notes);
}

} // namespace Baizen
