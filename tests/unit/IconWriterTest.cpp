// The desktop icon the install step writes, and the home-screen sizes
// filtered from it: real pictures, the same picture at every size.
#include "app/IconWriter.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    /// The colour at a point given as a fraction of the width and height.
    const unsigned char* at(float fx, float fy) const {
        const int x = std::min(w - 1, int(fx * float(w))), y = std::min(h - 1, int(fy * float(h)));
        return &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
    }
};

Picture written(int size) {
    char name[] = "/tmp/baizen-icon-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    Picture p;
    EXPECT_EQ(Baizen::IconWriter::write(name, size), 0) << size;
    int n = 0;
    unsigned char* px = stbi_load(name, &p.w, &p.h, &n, 4);
    EXPECT_NE(px, nullptr) << size;
    if (px) p.rgba.assign(px, px + std::size_t(p.w) * std::size_t(p.h) * 4);
    stbi_image_free(px);
    std::remove(name);
    return p;
}

int colourDistance(const unsigned char* a, const unsigned char* b) {
    int d = 0;
    for (int c = 0; c < 3; ++c)
        d += std::abs(int(a[c]) - int(b[c]));
    return d;
}

TEST(IconWriter, WritesAPaintedSquarePngAndRefusesAnUnwritablePath) {
    const Picture icon = written(256);
    ASSERT_EQ(icon.w, 256);
    EXPECT_EQ(icon.h, 256);
    // Not blank: the middle differs from the corner.
    EXPECT_GT(colourDistance(icon.at(0, 0), icon.at(0.5f, 0.5f)), 30);
    testing::internal::CaptureStderr();
    EXPECT_NE(Baizen::IconWriter::write("/nonexistent-dir/icon.png"), 0);
    EXPECT_NE(Baizen::IconWriter::write("/nonexistent-dir/icon.png", 512), 0);
    testing::internal::GetCapturedStderr();
}

// Smaller and larger icons show the same ball on the same cloth in the same
// place: a scale or offset gone wrong moves the ball's edge past the samples.
TEST(IconWriter, OtherSizesAreThePaintedIconFilteredToThatSize) {
    const Picture painted = written(256);
    ASSERT_EQ(painted.w, 256);
    for (int size : {192, 512, 48}) {
        const Picture icon = written(size);
        ASSERT_EQ(icon.w, size);
        ASSERT_EQ(icon.h, size);
        long total = 0;
        int samples = 0;
        for (float fy = 0.05f; fy < 1.0f; fy += 0.1f)
            for (float fx = 0.05f; fx < 1.0f; fx += 0.1f) {
                const int d = colourDistance(icon.at(fx, fy), painted.at(fx, fy));
                total += d;
                ++samples;
            }
        EXPECT_LT(total / samples, 24) << size;
        EXPECT_EQ(icon.at(0.5f, 0.5f)[3], 255) << size << ": the icon stays opaque";
    }
}

} // namespace
