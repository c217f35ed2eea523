#include "content/sound/SoundBank.h"
#include "content/sound/MusicBank.h"
#include "content/sound/SongMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using Baizen::MusicBank;
using Baizen::SoundBank;

constexpr double kFull = 32767.0;

double peakOf(const eng::AudioClip& c, size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < to && i < c.samples.size(); ++i)
        p = std::max(p, std::abs(int(c.samples[i])));
    return p / kFull;
}

double rmsOf(const eng::AudioClip& c, size_t from, size_t to) {
    to = std::min(to, c.samples.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(c.samples[i]) * c.samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) / kFull : 0.0;
}

// A song as a voice hears it: made by the maker, then read through its stream
// in mixer-sized pieces.
eng::ClipPtr heardSong(int i) {
    Baizen::SongMaker::instance().makeAllNow();
    const eng::ClipPtr song = MusicBank::get(i);
    auto heard = std::make_shared<eng::AudioClip>(*song);
    heard->source.reset();
    auto stream = song->source->open();
    if (!stream) return nullptr;
    std::vector<short> piece(1024 * size_t(song->channels));
    for (size_t got; (got = stream->read(piece.data(), 1024)) > 0;)
        heard->samples.insert(heard->samples.end(), piece.begin(),
                              piece.begin() + std::ptrdiff_t(got * size_t(song->channels)));
    return heard;
}

struct EffectCase {
    const char* name;
    float minSeconds, maxSeconds;
};

class SoundBankEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SoundBankEffect, IsShortAudibleUnclippedAndClickFree) {
    const EffectCase e = GetParam();
    const auto clip = SoundBank::get(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, e.name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GE(clip->seconds(), e.minSeconds);
    EXPECT_LE(clip->seconds(), e.maxSeconds);

    const size_t n = clip->samples.size();
    const double peak = peakOf(*clip, 0, n);
    EXPECT_GT(peak, 0.2);
    EXPECT_LT(peak, 0.8) << "must leave headroom when several sounds overlap";
    EXPECT_GT(rmsOf(*clip, 0, n), 0.01);
    // A clip that jumps straight to a high level, or stops short, clicks.
    EXPECT_LT(std::abs(clip->samples.front()) / kFull, 0.01);
    EXPECT_LT(peakOf(*clip, 0, 5), 0.5 * peak);
    EXPECT_LT(peakOf(*clip, n - 220, n), 0.01) << "last 5 ms";
}

INSTANTIATE_TEST_SUITE_P(
    Effects, SoundBankEffect,
    ::testing::Values(EffectCase{"ballClick", 0.03f, 0.2f}, EffectCase{"cushionThud", 0.1f, 0.5f},
                      EffectCase{"pocketDrop", 0.4f, 1.5f}, EffectCase{"cueStrike", 0.05f, 0.3f},
                      EffectCase{"foul", 0.2f, 1.0f}, EffectCase{"button", 0.02f, 0.15f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundBank, LooksUpByNameAndBuildsOnce) {
    EXPECT_EQ(SoundBank::get("noSuchSound"), nullptr);
    EXPECT_EQ(SoundBank::get(""), nullptr);
    EXPECT_EQ(SoundBank::get("ballClick"), SoundBank::get("ballClick"));
    for (const auto& name : SoundBank::names())
        EXPECT_NE(SoundBank::get(name), nullptr) << name;
    EXPECT_EQ(SoundBank::names().size(), 6u);
}

TEST(SoundBank, SynthesisIsRepeatable) {
    for (const auto& name : SoundBank::names())
        EXPECT_EQ(SoundBank::make(name)->samples, SoundBank::get(name)->samples) << name;
    EXPECT_EQ(SoundBank::make("noSuchSound"), nullptr);
}

TEST(SoundBank, EffectsSoundDifferent) {
    const auto& names = SoundBank::names();
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
            EXPECT_NE(SoundBank::get(names[a])->samples, SoundBank::get(names[b])->samples)
                << names[a] << " " << names[b];
}

TEST(MusicBank, EachSongIsLongEnoughAndNeverDropsOut) {
    ASSERT_GE(MusicBank::count(), 3);
    for (int i = 0; i < MusicBank::count(); ++i) {
        SCOPED_TRACE(i);
        const auto song = heardSong(i);
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(song->name, "song" + std::to_string(i));
        EXPECT_EQ(song->samples.size(), MusicBank::get(i)->frames() * 2) << "the clip lasts as its sound";
        EXPECT_EQ(song->sampleRate, 44100);
        EXPECT_GE(song->seconds(), 60.0f);
        EXPECT_LE(song->seconds(), 90.0f);

        const size_t n = song->samples.size();
        const double peak = peakOf(*song, 0, n);
        EXPECT_GT(peak, 0.3);
        EXPECT_LT(peak, 0.8);
        // Faded in and out, so looping or stopping never clicks.
        EXPECT_LT(peakOf(*song, 0, 8), 0.001);
        EXPECT_LT(peakOf(*song, n - 8, n), 0.001);
        // Every four seconds between the fades has something playing.
        const size_t window = size_t(4 * song->sampleRate * song->channels);
        for (size_t at = 2 * window; at + 2 * window < n; at += window)
            EXPECT_GT(rmsOf(*song, at, at + window), 0.02)
                << "silent near " << at / (song->sampleRate * song->channels) << " s";
    }
}

TEST(MusicBank, SongsAreDistinct) {
    for (int i = 0; i < MusicBank::count(); ++i) {
        const auto song = heardSong(i);
        ASSERT_NE(song, nullptr);
        for (int j = 0; j < i; ++j) {
            const auto other = heardSong(j);
            const size_t n = std::min(song->samples.size(), other->samples.size());
            double diff = 0;
            for (size_t k = n / 4; k < n / 2; ++k)
                diff += std::abs(song->samples[k] - other->samples[k]);
            EXPECT_GT(diff / double(n / 4) / kFull, 0.01) << "songs " << i << " and " << j;
        }
    }
}

TEST(MusicBank, LooksUpByIndexAndCaches) {
    EXPECT_EQ(MusicBank::get(-1), nullptr);
    EXPECT_EQ(MusicBank::get(MusicBank::count()), nullptr);
    EXPECT_EQ(MusicBank::get(0), MusicBank::get(0));
    EXPECT_NE(MusicBank::get(0), MusicBank::get(1));
}

} // namespace
