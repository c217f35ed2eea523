// Pictures painted aside: known at once, handed out once painted, and
// replaced like any other picture.
#include "engine/RenderFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

eng::ImagePtr square(int side) {
    auto img = std::make_shared<eng::Image>();
    img->width = img->height = side;
    img->rgba.assign(std::size_t(side * side * 4), 200);
    return img;
}

class TexturesLater : public ::testing::Test {
  protected:
    void TearDown() override { eng::Textures::clear(); }
};

TEST_F(TexturesLater, APictureStillBeingPaintedIsKnownAndHandedOutWhenDone) {
    std::atomic<bool> release{false};
    const unsigned before = eng::Textures::generation();
    eng::Textures::putLater("test/slow", [&release] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return square(8);
    });
    // Known while the painter is still held, so a screen can name it.
    EXPECT_TRUE(eng::Textures::has("test/slow"));
    EXPECT_NE(eng::Textures::generation(), before);
    release = true;
    eng::ImagePtr img = eng::Textures::get("test/slow");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 8);
    EXPECT_EQ(eng::Textures::get("test/slow"), img) << "painted once, then kept";
}

TEST_F(TexturesLater, PutReplacesAPictureBeingPaintedAndPutLaterReplacesAPutOne) {
    eng::Textures::putLater("test/a", [] { return square(4); });
    eng::Textures::put("test/a", square(2));
    EXPECT_EQ(eng::Textures::get("test/a")->width, 2);

    eng::Textures::putLater("test/a", [] { return square(6); });
    EXPECT_EQ(eng::Textures::get("test/a")->width, 6);

    eng::Textures::putLater("test/b", [] { return square(4); });
    eng::Textures::clear();
    EXPECT_FALSE(eng::Textures::has("test/b"));
    EXPECT_FALSE(eng::Textures::get("test/b"));
}

} // namespace
