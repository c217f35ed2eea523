#include "content/sound/MusicBank.h"

#include "content/sound/Composer.h"
#include "content/sound/SongMaker.h"
#include "content/sound/SongRender.h"

#include <algorithm>
#include <array>

namespace Baizen {

namespace {
constexpr int kSongs = 3;
const std::vector<int> kMajor{0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor{0, 2, 3, 5, 7, 8, 10};

const std::vector<int> maj9{0, 4, 7, 11, 14}, min9{0, 3, 7, 10, 14}, min7{0, 3, 7, 10},
    dom13{0, 4, 10, 14, 21}, dom7b9{0, 4, 7, 10, 13}, dom9{0, 4, 7, 10, 14}, sus4{0, 5, 7, 10, 14},
    add9{0, 4, 7, 14}, halfDim{0, 3, 6, 10}, maj7{0, 4, 7, 11};

// F major, swung: a turnaround-rich ballad progression.
SongPlan lounge() {
    return {"song0",
            0x5eed0001,
            92,
            0.64,
            5,
            kMajor,
            {{5, maj9}, {2, min9}, {7, min9}, {0, dom13}, {9, min7}, {2, dom7b9}, {7, min9}, {0, sus4}},
            24,
            Groove::Swing};
}

// D minor, slow and straight: pads that drift between related chords.
SongPlan ambient() {
    return {"song1",
            0x5eed0002,
            72,
            0.5,
            2,
            kMinor,
            {{2, min9},
             {10, maj9},
             {5, maj9},
             {0, add9},
             {2, min9},
             {7, min9},
             {10, maj9},
             {5, maj9},
             {7, min9},
             {9, sus4}},
            20,
            Groove::Ambient};
}

// A minor bossa: a minor two-five-one at the end of every eight bars.
SongPlan bossa() {
    return {"song2",
            0x5eed0003,
            124,
            0.5,
            9,
            kMinor,
            {{9, min9}, {2, dom9}, {7, maj7}, {0, maj9}, {5, maj7}, {11, halfDim}, {4, dom7b9}, {9, min9}},
            32,
            Groove::Bossa};
}

SongPlan planFor(int i) {
    switch (i) {
    case 0:
        return lounge();
    case 1:
        return ambient();
    default:
        return bossa();
    }
}
} // namespace

int MusicBank::count() {
    return kSongs;
}

namespace {
class SongSource : public eng::ClipSource {
  public:
    explicit SongSource(int i) : m_index(i) {}
    std::unique_ptr<eng::ClipStream> open() const override { return SongMaker::instance().open(m_index); }

  private:
    int m_index;
};

eng::ClipPtr streamedSong(int i) {
    const SongPlan plan = planFor(i);
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = plan.name;
    clip->channels = 2;
    clip->sampleRate = 44100;
    // The composer's own buffer length, so the clip lasts exactly as its sound.
    clip->streamFrames = size_t(std::max(0.0, Composer::lengthOf(plan)) * clip->sampleRate);
    clip->source = std::make_shared<SongSource>(i);
    return clip;
}

uint64_t mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 0x100000001b3ull;
}
} // namespace

eng::ClipPtr MusicBank::get(int i) {
    if (i < 0 || i >= kSongs) return nullptr;
    static const std::array<eng::ClipPtr, kSongs> songs{streamedSong(0), streamedSong(1), streamedSong(2)};
    return songs[size_t(i)];
}

uint64_t MusicBank::planKey(int i) {
    if (i < 0 || i >= kSongs) return 0;
    const SongPlan p = planFor(i);
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : p.name)
        h = mix(h, uint64_t(static_cast<unsigned char>(c)));
    h = mix(mix(mix(h, p.seed), uint64_t(p.bpm * 1000)), uint64_t(p.swing * 1000));
    h = mix(mix(mix(h, uint64_t(p.key)), uint64_t(p.bars)), uint64_t(p.groove));
    for (int s : p.scale)
        h = mix(h, uint64_t(s));
    for (const Chord& c : p.progression) {
        h = mix(h, uint64_t(c.root) + 100);
        for (int t : c.tones)
            h = mix(h, uint64_t(t));
    }
    return h;
}

eng::ClipPtr MusicBank::compose(int i) {
    if (i < 0 || i >= kSongs) return nullptr;
    return Composer::render(planFor(i));
}

std::unique_ptr<SongRender> MusicBank::startComposing(int i) {
    if (i < 0 || i >= kSongs) return nullptr;
    return std::make_unique<SongRender>(planFor(i));
}

} // namespace Baizen
