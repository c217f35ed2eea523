#include "content/sound/Harmony.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Baizen::Chord;
using Baizen::Harmony;

Baizen::SongPlan aMinor() {
    return {"t", 1, 100, 0.5, 9, {0, 2, 3, 5, 7, 8, 10}, {{9, {0, 3, 7, 10, 14}}}, 8, Baizen::Groove::Bossa};
}

int pc(int p) {
    return ((p % 12) + 12) % 12;
}

// Whatever the tune picks over a chord must never rub a semitone against it.
TEST(Harmony, MelodyNotesNeverClashWithTheChord) {
    const auto plan = aMinor();
    const Chord chords[] = {
        {9, {0, 3, 7, 10, 14}}, {2, {0, 4, 7, 10, 14}}, {4, {0, 4, 7, 10, 13}}, {11, {0, 3, 6, 10}}};
    for (const Chord& c : chords) {
        const auto pitches = Harmony::melodyPitches(plan, c, 60, 84);
        EXPECT_GE(pitches.size(), 8u) << "root " << c.root;
        for (int p : pitches) {
            if (Harmony::isChordTone(c, p)) continue;
            for (int t : c.tones) {
                const int gap = pc(p - (c.root + t));
                EXPECT_TRUE(gap >= 2 && gap <= 10) << "pitch " << p << " over root " << c.root;
            }
        }
    }
}

TEST(Harmony, VoicingsStayInTheirOctaveAndDropTheRootWhenAsked) {
    const Chord c13{0, {0, 4, 10, 14, 21}};
    const auto rootless = Harmony::voicing(c13, 53, true);
    EXPECT_EQ(rootless, (std::vector<int>{57, 58, 62, 64})); // A Bb D E
    const auto full = Harmony::voicing(c13, 53, false);
    EXPECT_EQ(full.size(), 5u);
    EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](int p) { return p >= 53 && p < 65; }));
    EXPECT_NEAR(Harmony::hz(69), 440.0f, 1e-3f);
    EXPECT_NEAR(Harmony::hz(57), 220.0f, 1e-3f);
}

TEST(Harmony, SwingDelaysOnlyTheOffBeat) {
    auto plan = aMinor();
    plan.bpm = 120;
    plan.swing = 2.0 / 3.0;
    EXPECT_DOUBLE_EQ(plan.at(0, 1.0), 0.5);
    EXPECT_NEAR(plan.at(0, 1.5), 0.5 + 0.5 * 2.0 / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(plan.at(2, 0.0), 4.0);
}

} // namespace
