// The desktop icon the install step writes: a real 256x256 picture.
#include "app/IconWriter.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <unistd.h>

namespace {
TEST(IconWriter, WritesAPaintedSquarePngAndRefusesAnUnwritablePath) {
    char name[] = "/tmp/baizen-icon-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(Baizen::IconWriter::write(name), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(name, &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    // Not blank: the middle differs from the corner.
    const unsigned char* corner = px;
    const unsigned char* middle = px + (128 * 256 + 128) * 4;
    int diff = 0;
    for (int c = 0; c < 3; ++c) diff += std::abs(int(corner[c]) - int(middle[c]));
    EXPECT_GT(diff, 30);
    stbi_image_free(px);
    std::remove(name);
    testing::internal::CaptureStderr();
    EXPECT_NE(Baizen::IconWriter::write("/nonexistent-dir/icon.png"), 0);
    testing::internal::GetCapturedStderr();
}
} // namespace
