// The bed is lit at the vertices of a fine grid instead of at every pixel,
// which is cheaper and must not show: the match looks the same either way.
#include "tests/render/GameWindow.h"

#include "engine/platform/GlMeshPass.h"
#include "engine/platform/GlRenderer.h"

#include <algorithm>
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

} // namespace
