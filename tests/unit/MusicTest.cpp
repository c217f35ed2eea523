// Background music: the random picker's cycles and the jukebox's playing.
#include "TestSupport.h"

#include "audio/Jukebox.h"
#include "audio/ListPicker.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// Checks the order in which a ListPicker hands out song indices, then a Jukebox that plays
// generated clips through the fixture's recording audio. The picker tests draw whole cycles of n
// picks and compare them. The jukebox tests advance the audio clock and the engine together and
// read which clips were started from audio.played.
std::vector<int> cycle(ListPicker& p, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(p.pickRandomIndex());
    return out;
}

class MusicTest : public EngineFixture {};

TEST_F(MusicTest, ThreeSongsAlwaysCycleAsZeroOneTwoOrOneZeroTwo) {
    const std::vector<int> a{0, 1, 2}, b{1, 0, 2};
    std::set<std::vector<int>> seen;
    // Twenty seeds of ten cycles each give both permitted orders room to turn up; the set must end
    // with exactly two entries.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        eng::Random::seed(seed);
        ListPicker p(3);
        for (int c = 0; c < 10; ++c) {
            std::vector<int> got = cycle(p, 3);
            EXPECT_TRUE(got == a || got == b) << got[0] << got[1] << got[2];
            seen.insert(got);
        }
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MusicTest, EveryCycleHandsOutEachIndexOnceAndNeverRepeatsAcrossCycles) {
    for (int n : {1, 2, 5, 8}) {
        ListPicker p(n);
        int previous = -1;
        for (int c = 0; c < 30; ++c) {
            std::vector<int> got = cycle(p, n);
            std::vector<int> sorted = got;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(sorted[size_t(i)], i) << "n=" << n;
            // A single index has to repeat from cycle to cycle, so this applies from two upwards.
            // The last pick is n - 1, so the next cycle must open with something else.
            if (n > 1) {
                EXPECT_EQ(got.back(), n - 1);
                EXPECT_NE(got.front(), previous);
            }
            previous = got.back();
        }
    }
}

TEST_F(MusicTest, TwoSongsAlternateAndAnEmptyPickerAlwaysSaysNone) {
    ListPicker two(2);
    // Index 1 closes each cycle of two, which leaves 0 to open it.
    EXPECT_EQ(cycle(two, 6), (std::vector<int>{0, 1, 0, 1, 0, 1}));
    ListPicker none(0);
    EXPECT_EQ(cycle(none, 3), (std::vector<int>{-1, -1, -1}));
    ListPicker negative(-2);
    EXPECT_EQ(negative.pickRandomIndex(), -1);
}

class JukeboxTest : public EngineFixture {
  protected:
    Baizen::Jukebox* jukebox(int songs, float seconds = 0.5f) {
        // The song list is filled between beginBuild and endBuild, so it is complete before the
        // object goes live.
        engine->beginBuild();
        eng::GameObject* go = engine->createObject("Jukebox");
        go->addComponent<eng::AudioSource>();
        auto* j = go->addComponent<Baizen::Jukebox>();
        for (int i = 0; i < songs; ++i) {
            auto c = std::make_shared<eng::AudioClip>();
            c->name = "song" + std::to_string(i);
            // The sample count sets the length: 0.5 seconds gives half of sampleRate samples.
            c->samples.assign(size_t(seconds * float(c->sampleRate)), 1);
            j->songs.push_back(c);
        }
        engine->endBuild(go);
        return j;
    }
    // Audio time runs with the frames, as the mixer's does.
    void play(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            // The audio moves first, so a song that ends in this step is already over when the
            // jukebox has its frame.
            audio.update(dt);
            engine->frame(dt);
        }
    }
    std::vector<std::string> heard() const {
        std::vector<std::string> out;
        for (const auto& p : audio.played)
            out.push_back(p.clip);
        return out;
    }
};

TEST_F(JukeboxTest, PlaysTheNextSongWithinAFrameOfTheLastEnding) {
    jukebox(2, 0.5f);
    play(1);
    EXPECT_EQ(heard(), std::vector<std::string>{"song0"});
    play(4); // 0.4 s in: still the first song
    EXPECT_EQ(audio.played.size(), 1u);
    // Now 0.6 s after the start, past the 0.5 s length of the first song.
    play(2);
    EXPECT_EQ(heard(), (std::vector<std::string>{"song0", "song1"}));
}

TEST_F(JukeboxTest, NoSongsMeansSilenceNotACrash) {
    jukebox(0);
    play(10);
    EXPECT_TRUE(audio.played.empty());
}

TEST_F(JukeboxTest, PausedMusicIsHeldRatherThanSkipped) {
    jukebox(3, 0.5f);
    play(1);
    eng::AudioSource::setPaused(true);
    // Twenty steps of 0.1 s make 2 s, four times the song's length, yet no second clip may start.
    play(20);
    eng::AudioSource::setPaused(false);
    EXPECT_EQ(audio.played.size(), 1u);
}

} // namespace
