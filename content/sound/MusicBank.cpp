#include "content/sound/MusicBank.h"

#include "content/sound/Composer.h"

#include <array>
#include <mutex>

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

eng::ClipPtr MusicBank::get(int i) {
    if (i < 0 || i >= kSongs) return nullptr;
    static std::array<std::once_flag, kSongs> once;
    static std::array<eng::ClipPtr, kSongs> songs;
    std::call_once(once[size_t(i)], [i] { songs[size_t(i)] = compose(i); });
    return songs[size_t(i)];
}

eng::ClipPtr MusicBank::compose(int i) {
    if (i < 0 || i >= kSongs) return nullptr;
    return Composer::render(planFor(i));
}

} // namespace Baizen
