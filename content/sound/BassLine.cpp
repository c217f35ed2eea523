#include "content/sound/BassLine.h"

#include "content/sound/Harmony.h"

#include <algorithm>
#include <cstdlib>

namespace Baizen {

namespace {
constexpr int kLowest = 33; // A1
constexpr int kHighest = 55;
} // namespace

BassLine::BassLine(const SongPlan& plan, Noise& dice) : m_plan(plan), m_dice(dice) {}

std::vector<Note> BassLine::write() {
    for (int bar = 0; bar < m_plan.bars; ++bar) {
        switch (m_plan.groove) {
        case Groove::Swing:
            walk(bar);
            break;
        case Groove::Ambient:
            hold(bar);
            break;
        case Groove::Bossa:
            bossa(bar);
            break;
        }
    }
    ending(m_plan.bars);
    return std::move(m_notes);
}

int BassLine::rootNear(int bar, int pitch) const {
    const int low = Harmony::rootFrom(m_plan.chordAt(bar), 36);
    const int high = low + 12;
    return (std::abs(high - pitch) < std::abs(low - pitch) && high <= kHighest - 5) ? high : low;
}

int BassLine::chordTone(int bar, int root, size_t index) const {
    const auto& tones = m_plan.chordAt(bar).tones;
    return root + tones[std::min(index, tones.size() - 1)] % 12;
}

void BassLine::add(int bar, double beat, double beats, int pitch, float velocity) {
    while (pitch < kLowest)
        pitch += 12;
    while (pitch > kHighest)
        pitch -= 12;
    const double start = m_plan.at(bar, beat) + 0.004 * m_dice.white();
    const double end = m_plan.at(bar, beat + beats);
    m_notes.push_back({start, end - start, float(pitch), velocity * (0.92f + 0.08f * m_dice.uniform())});
    m_last = pitch;
}

// Root on one, chord tones through the bar, then a step into the next root.
void BassLine::walk(int bar) {
    const int root = rootNear(bar, m_last);
    const int shape = m_dice.below(3);
    const int second = shape == 0   ? chordTone(bar, root, 1)
                       : shape == 1 ? chordTone(bar, root, 2)
                                    : root + 12;
    const int third = shape == 1 ? chordTone(bar, root, 3) : chordTone(bar, root, 2);
    // Lead into the next root from whichever side the line already is.
    const int next = rootNear(bar + 1, third);
    const int approach = m_dice.chance(0.7f) ? next + (third > next ? 1 : -1) : next - 5;
    add(bar, 0, 0.9, root, 0.9f);
    add(bar, 1, 0.9, second, 0.75f);
    add(bar, 2, 0.9, third, 0.8f);
    add(bar, 3, 0.9, approach, 0.75f);
}

void BassLine::hold(int bar) {
    const int root = rootNear(bar, 40);
    add(bar, 0, 3.0, root, 0.7f);
    if (m_dice.chance(0.5f)) add(bar, 3, 0.9, chordTone(bar, root, 2), 0.5f);
}

void BassLine::bossa(int bar) {
    const int root = rootNear(bar, 40);
    const int fifth = root + 7 <= 50 ? root + 7 : root - 5;
    add(bar, 0, 1.4, root, 0.85f);
    add(bar, 1.5, 0.45, fifth, 0.65f);
    add(bar, 2, 1.4, fifth, 0.75f);
    add(bar, 3.5, 0.45, root, 0.6f);
}

void BassLine::ending(int bar) {
    add(bar, 0, 4.0, rootNear(bar, 40), 0.8f);
}

} // namespace Baizen
