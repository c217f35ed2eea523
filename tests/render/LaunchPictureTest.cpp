// The picture a window shows before anything of the game is made: cloth
// with the title on it, in the window's own framebuffer.
#include "engine/platform/GlLaunchPicture.h"
#include "tests/render/OffscreenGl.h"

#include <algorithm>

namespace {

TEST(LaunchTitle, IsCentredAndFitsWideAndNarrowWindows) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1280, 720}, Case{320, 240}, Case{360, 800}, Case{2400, 300}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::vector<float> t = eng::GlLaunchPicture::titleTriangles("BAIZEN", c.w, c.h);
        ASSERT_FALSE(t.empty());
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
            x0 = std::min(x0, t[i]);
            x1 = std::max(x1, t[i]);
            y0 = std::min(y0, t[i + 1]);
            y1 = std::max(y1, t[i + 1]);
        }
        EXPECT_GE(x0, 0.0f);
        EXPECT_LE(x1, float(c.w));
        EXPECT_GE(y0, 0.0f);
        EXPECT_LE(y1, float(c.h));
        // Centred across (to the block grid), in the upper middle.
        EXPECT_NEAR(x0, float(c.w) - x1, float(c.w) * 0.05f + 8.0f);
        EXPECT_GT(0.5f * (y0 + y1), 0.45f * float(c.h));
        EXPECT_GT(x1 - x0, 0.2f * float(std::min(c.w, c.h)));
    }
    EXPECT_TRUE(eng::GlLaunchPicture::titleTriangles("", 640, 480).empty());
}

TEST_F(OffscreenGl, LaunchPictureIsClothWithAGoldTitle) {
    const int dw = window.drawableWidth(), dh = window.drawableHeight();
    ASSERT_TRUE(eng::GlLaunchPicture::draw(dw, dh, "BAIZEN"));
    pixels.assign(std::size_t(dw) * std::size_t(dh) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    w = dw;
    h = dh;
    const eng::LaunchLook look;
    auto near = [](const unsigned char* p, const glm::vec3& c) {
        return std::abs(p[0] - c.r * 255.0f) < 4 && std::abs(p[1] - c.g * 255.0f) < 4 &&
               std::abs(p[2] - c.b * 255.0f) < 4;
    };
    const int cloth = count([&](const unsigned char* p) { return near(p, look.cloth); });
    const int title = count([&](const unsigned char* p) { return near(p, look.title); });
    EXPECT_GT(cloth, w * h * 8 / 10);
    EXPECT_GT(title, w * h / 200) << "the title shows";
    EXPECT_EQ(cloth + title + count([&](const unsigned char* p) { return near(p, look.shadow); }), w * h)
        << "nothing but cloth, title and its shadow";
    // Each block of the title is where its layout puts it, the right way up
    // (rows from the bottom, as GL reads them).
    const std::vector<float> tris = eng::GlLaunchPicture::titleTriangles("BAIZEN", dw, dh);
    for (std::size_t i = 0; i + 12 <= tris.size(); i += 12) {
        const int x = int(0.5f * (tris[i] + tris[i + 4])), y = int(0.5f * (tris[i + 1] + tris[i + 5]));
        EXPECT_TRUE(near(&pixels[(std::size_t(y) * std::size_t(dw) + std::size_t(x)) * 4], look.title))
            << "block " << i / 12 << " at " << x << ", " << y;
    }
}

} // namespace
