// How scene pictures are sampled with the two sampler states they share:
// edges that must not bleed, the white stand-in at every distance, and the
// states themselves as the driver sees them.
#include "tests/render/OffscreenGl.h"

#include "engine/platform/GlTextureCache.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace {

using eng::MeshDraw;
using eng::RenderFrame;

constexpr int kSide = 64;

// Red in its top half, blue in its bottom half: any bleed of one edge into
// the other shows as the wrong colour in the quad's outermost rows.
eng::ImagePtr redOverBlue(bool tiles) {
    auto img = std::make_shared<eng::Image>();
    img->width = img->height = kSide;
    img->rgba.resize(std::size_t(kSide * kSide * 4));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &img->rgba[std::size_t((y * kSide + x) * 4)];
            const bool top = y < kSide / 2;
            p[0] = top ? 255 : 0;
            p[1] = 0;
            p[2] = top ? 0 : 255;
            p[3] = 255;
        }
    img->tilesVertically = tiles;
    return img;
}

// A unit square facing +z, texture row 0 at its top.
void putQuad() {
    auto quad = std::make_shared<eng::Mesh>();
    quad->vertices = {{-0.5f, -0.5f, 0, 0, 0, 1, 0, 1},
                      {0.5f, -0.5f, 0, 0, 0, 1, 1, 1},
                      {0.5f, 0.5f, 0, 0, 0, 1, 1, 0},
                      {-0.5f, 0.5f, 0, 0, 0, 1, 0, 0}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    eng::Meshes::put("sampling_quad", quad);
}

// The quad `pixelsTall` high on screen, seen head on.
RenderFrame quadFrame(const std::string& texture, float pixelsTall, int height, int quality) {
    RenderFrame f;
    f.quality = quality;
    f.clearColor = {0, 0, 0, 1};
    const float fov = glm::radians(30.0f);
    const float distance = float(height) / (2.0f * std::tan(fov / 2) * pixelsTall);
    f.cameraPosition = {0, 0, distance};
    f.view = glm::lookAt(f.cameraPosition, glm::vec3(0), glm::vec3(0, 1, 0));
    f.projection = glm::perspective(fov, 4.0f / 3.0f, 0.1f, 100.0f);
    MeshDraw m;
    m.mesh = "sampling_quad";
    m.material.texture = texture;
    m.material.unlit = true;
    m.material.color = {1, 1, 1, 1};
    f.meshes = {m};
    return f;
}

class TextureSamplingTest : public OffscreenGl {
  protected:
    void SetUp() override {
        OffscreenGl::SetUp();
        if (IsSkipped()) return;
        putQuad();
    }
    void TearDown() override {
        eng::Textures::clear();
        eng::Meshes::clear();
    }
    /// The first and last rows of the centre column that the quad covers.
    std::pair<int, int> quadRows() const {
        int first = -1, last = -1;
        for (int y = 0; y < h; ++y)
            if (px(w / 2, y)[0] + px(w / 2, y)[2] > 60) {
                if (first < 0) first = y;
                last = y;
            }
        return {first, last};
    }
};

TEST_F(TextureSamplingTest, APictureThatDoesNotTileKeepsItsEdgesNearAndFar) {
    eng::Textures::put("sampling_edges", redOverBlue(false));
    struct Case {
        float pixelsTall; // magnified, or shrunk to the smaller levels
        int quality;      // the nearer level alone below 2, the two nearest blended at 2
    };
    for (const Case c : {Case{200, 1}, Case{120, 0}, Case{24, 2}}) {
        SCOPED_TRACE("quad " + std::to_string(int(c.pixelsTall)) + " px tall at quality " +
                     std::to_string(c.quality));
        render(quadFrame("sampling_edges", c.pixelsTall, kHeight, c.quality));
        const auto [top, bottom] = quadRows();
        ASSERT_GE(top, 0);
        ASSERT_GT(bottom, top + 8);
        const unsigned char* t = px(w / 2, top);
        const unsigned char* b = px(w / 2, bottom);
        // The very edge rows are where a repeat would mix in the far side.
        EXPECT_LT(t[2], 26) << "blue from the bottom bled into the top edge (r " << int(t[0]) << ")";
        EXPECT_LT(b[0], 26) << "red from the top bled into the bottom edge (b " << int(b[2]) << ")";
        EXPECT_GT(t[0], 200);
        EXPECT_GT(b[2], 200);
    }
}

TEST_F(TextureSamplingTest, AnUntexturedSurfaceShowsItsColourAtEveryDistance) {
    // The white stand-in has a smaller level: a surface that shrinks it
    // (far, or repeating it many times) reads that level.
    for (const float shrink : {0.01f, 40.0f}) {
        SCOPED_TRACE("repeated " + std::to_string(shrink) + " times");
        RenderFrame f = quadFrame("", 16, kHeight, 2);
        f.meshes[0].material.color = {0.2f, 0.6f, 0.4f, 1};
        f.meshes[0].material.uvScale = {shrink, shrink};
        render(f);
        const unsigned char* c = px(w / 2, h / 2);
        EXPECT_NEAR(c[0], 51, 2);
        EXPECT_NEAR(c[1], 153, 2);
        EXPECT_NEAR(c[2], 102, 2);
    }
}

struct SamplerState {
    GLint wrapS = 0, wrapT = 0, minFilter = 0, magFilter = 0, maxLevel = 0;
    bool operator==(const SamplerState&) const = default;
};

SamplerState stateOf(GLuint texture) {
    SamplerState s;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &s.wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &s.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &s.magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &s.maxLevel);
    // Only whether there are smaller levels counts, not how many.
    s.maxLevel = s.maxLevel > 0 ? 1 : 0;
    return s;
}

TEST_F(TextureSamplingTest, ScenePicturesShareTwoSamplerStatesAndTheWhiteStandInTiles) {
    eng::Textures::put("sampling_edges", redOverBlue(false));
    eng::Textures::put("sampling_tiles", redOverBlue(true));
    eng::GlTextureCache cache;
    for (const bool blend : {true, false}) {
        SCOPED_TRACE(blend ? "blended levels" : "nearer level");
        cache.setBlendMipmaps(blend);
        const SamplerState tiles = stateOf(cache.get("sampling_tiles"));
        EXPECT_EQ(tiles.wrapS, GL_REPEAT);
        EXPECT_EQ(tiles.wrapT, GL_REPEAT);
        EXPECT_EQ(tiles.maxLevel, 1);
        // A picture that does not tile differs only in holding its edge rows.
        SamplerState edges = stateOf(cache.get("sampling_edges"));
        EXPECT_EQ(edges.wrapT, GL_CLAMP_TO_EDGE);
        edges.wrapT = tiles.wrapT;
        EXPECT_TRUE(edges == tiles);
        EXPECT_TRUE(stateOf(cache.get("")) == tiles);
        EXPECT_TRUE(stateOf(cache.get("no such picture")) == tiles);
    }
}

} // namespace
