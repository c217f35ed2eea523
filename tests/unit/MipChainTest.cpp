// The smaller texture levels made on the CPU: sizes as GL counts them, each
// texel the mean of the block it covers, and odd or one-texel sides.
#include "engine/platform/MipChain.h"

#include <gtest/gtest.h>

namespace {
using eng::MipChain;

TEST(MipChain, LevelsAreCountedDownToOneTexelAlongTheLongerSide) {
    struct Case {
        int w, h, levels;
    };
    for (const Case c :
         {Case{1, 1, 1}, Case{2, 1, 2}, Case{512, 256, 10}, Case{580, 430, 10}, Case{32, 1024, 11}})
        EXPECT_EQ(MipChain::levels(c.w, c.h), c.levels) << c.w << "x" << c.h;
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfTheBlockBelowIt) {
    // 4x2 RGBA: the left block averages to 100/50/1/255, the right one
    // (0 and 255, twice) to 128 after rounding.
    const std::vector<unsigned char> src{
        100, 0, 0, 255, 100, 100, 2, 255, 0, 0, 0, 0, 255, 255, 255, 255,
        100, 0, 2, 255, 100, 100, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255,
    };
    std::vector<unsigned char> out;
    int w = 0, h = 0;
    MipChain::halve(src, 4, 2, 4, out, w, h);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(out, (std::vector<unsigned char>{100, 50, 1, 255, 128, 128, 128, 128}));
}

TEST(MipChain, OddAndOneTexelSidesHalveAsGlSizesThem) {
    // 3x1, one channel: the width halves to 1 from the first two texels, the
    // height stays 1 and its single row stands for both.
    std::vector<unsigned char> out;
    int w = 0, h = 0;
    MipChain::halve({10, 30, 200}, 3, 1, 1, out, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(out, (std::vector<unsigned char>{20}));

    // 1x5: one column, rows 0+1 and 2+3 averaged, row 4 left out.
    MipChain::halve({0, 100, 50, 50, 255}, 1, 5, 1, out, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(out, (std::vector<unsigned char>{50, 50}));
}

} // namespace
