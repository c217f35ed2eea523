// The bed is lit, and everything fogged, at vertices instead of at every
// pixel, which is cheaper and must not show: the match looks the same.
#include "tests/render/GameWindow.h"

#include "content/look/RoomModel.h"
#include "engine/platform/GlMeshPass.h"
#include "engine/platform/GlRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class VertexLight : public GameWindow {
  protected:
    void SetUp() override { startMatch(320, 240); }
};

TEST_F(VertexLight, TheBedLooksAsLitAtEveryPixel) {
    eng::RenderFrame lit = drawn;
    auto bed = std::find_if(lit.meshes.begin(), lit.meshes.end(),
                            [](const eng::MeshDraw& m) { return m.material.lightAtVertices; });
    ASSERT_NE(bed, lit.meshes.end()) << "the bed is lit at its vertices";
    EXPECT_EQ(bed->shape, eng::MeshShape::Box);
    EXPECT_EQ(bed->material.specular, 0.0f) << "only a matt surface can be";
    EXPECT_NE(eng::GlMeshPass::variantOf(bed->material, true, true) & eng::GlMeshPass::kVertexLight, 0);

    eng::RenderFrame perPixel = lit;
    perPixel.meshes[std::size_t(bed - lit.meshes.begin())].material.lightAtVertices = false;
    for (int quality : {0, 2}) {
        lit.quality = perPixel.quality = quality;
        eng::GlRenderer a, b;
        ASSERT_TRUE(a.init());
        ASSERT_TRUE(b.init());
        const std::vector<unsigned char> va = drawnBy(a, lit), vb = drawnBy(b, perPixel);
        ASSERT_EQ(va.size(), vb.size());
        int apart = 0, changed = 0;
        for (std::size_t i = 0; i + 3 < va.size(); i += 4) {
            int most = 0;
            for (std::size_t c = i; c < i + 3; ++c)
                most = std::max(most, std::abs(int(va[c]) - int(vb[c])));
            apart += most > 2 ? 1 : 0;
            changed += most > 0 ? 1 : 0;
        }
        // Rounding moves many pixels of the bed by a level; past two levels
        // only a few on the edges of its cells' triangles.
        EXPECT_LE(apart, int(va.size() / 4 / 2000)) << "quality " << quality;
        EXPECT_GT(changed, 0) << "quality " << quality << ": both ways were drawn alike";
    }
}

// The room's floor alone, white and unlit under black fog: each pixel then
// shows exactly the fog's share at the floor point it sees, which a ray
// from the match camera finds.
TEST_F(VertexLight, TheFloorsFogIsTheFogAtEveryPixel) {
    eng::RenderFrame f = drawn;
    auto floor = std::find_if(f.meshes.begin(), f.meshes.end(),
                              [](const eng::MeshDraw& m) { return m.mesh == "room/floor"; });
    ASSERT_NE(floor, f.meshes.end());
    eng::MeshDraw plain = *floor;
    plain.material = eng::Material{};
    plain.material.unlit = true;
    f.meshes = {plain};
    f.lines.clear();
    f.quads.clear();
    f.texts.clear();
    f.quality = 1;
    f.bloom = false; // the white floor would glow
    f.fog = true;
    f.fogColor = {0, 0, 0, 1};
    f.clearColor = {0, 0, 1, 1};
    eng::GlRenderer r;
    ASSERT_TRUE(r.init());
    const std::vector<unsigned char> px = drawnBy(r, f);
    ASSERT_EQ(px.size(), std::size_t(f.width) * std::size_t(f.height) * 4);

    const glm::mat4 toWorld = glm::inverse(f.projection * f.view);
    const glm::vec3 onFloor(plain.model * glm::vec4(0, Baizen::RoomModel::floorY, 0, 1));
    int seen = 0, off = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const unsigned char* p = &px[(std::size_t(y) * std::size_t(f.width) + std::size_t(x)) * 4];
            if (p[2] > p[0]) continue; // the clear colour: no floor there
            // The pixel's centre, top row first, to a ray in the world.
            const glm::vec2 ndc(2.0f * (float(x) + 0.5f) / float(f.width) - 1.0f,
                                1.0f - 2.0f * (float(y) + 0.5f) / float(f.height));
            glm::vec4 nearP = toWorld * glm::vec4(ndc, -1, 1), farP = toWorld * glm::vec4(ndc, 1, 1);
            const glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
            if (std::fabs(b.y - a.y) < 1e-6f) continue;
            const glm::vec3 hit = glm::mix(a, b, (onFloor.y - a.y) / (b.y - a.y));
            const glm::vec3 r3 = (hit - f.cameraPosition) * f.fogDensity;
            const float expected = 255.0f * std::exp(-glm::dot(r3, r3));
            ++seen;
            off += std::fabs(float(p[0]) - expected) > 1.5f ? 1 : 0;
        }
    ASSERT_GT(seen, f.width * f.height / 20) << "the match camera sees the floor";
    // Within a level and a half but at a few pixels on the floor's edges.
    EXPECT_LE(off, seen / 1000) << "of " << seen << " floor pixels";
}

} // namespace
