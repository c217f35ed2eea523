// Closed built-in shapes skip their back faces; the picture must be the one
// drawn with every face, from outside, from inside and under mirroring.
#include "engine/platform/GlMeshPass.h"
#include "engine/platform/GlMeshes.h"
#include "engine/platform/MeshGeometry.h"
#include "tests/render/OffscreenGl.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using eng::MeshDraw;
using eng::MeshShape;
using eng::RenderFrame;

RenderFrame lookingAt(const glm::vec3& eye, const glm::vec3& at) {
    RenderFrame f;
    f.cameraPosition = eye;
    f.view = glm::lookAt(eye, at, glm::vec3(0, 1, 0));
    f.projection = glm::perspective(glm::radians(50.0f), 4.0f / 3.0f, 0.05f, 30.0f);
    f.lamp = true;
    f.lampPosition = {0, 1.2f, 0};
    return f;
}

MeshDraw shape(MeshShape s, const glm::mat4& model, const glm::vec4& color, float specular) {
    MeshDraw m;
    m.shape = s;
    m.model = model;
    m.material.color = color;
    m.material.specular = specular;
    return m;
}

glm::mat4 placed(const glm::vec3& at, const glm::vec3& size, float turnDegrees = 0.0f) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1), at), glm::radians(turnDegrees), {0, 1, 0}),
                      size);
}

// Every kind of built-in shape, plain, turned and mirrored, on a slab.
std::vector<MeshDraw> shapes() {
    const glm::vec3 flipX(-1, 1, 1);
    return {
        shape(MeshShape::Box, placed({0, -0.05f, 0}, {3, 0.1f, 3}), {0.1f, 0.45f, 0.2f, 1}, 0.0f),
        shape(MeshShape::Box, placed({-0.6f, 0.15f, 0}, {0.3f, 0.3f, 0.3f}, 30), {0.8f, 0.3f, 0.2f, 1}, 0.3f),
        shape(MeshShape::Box, placed({-0.6f, 0.15f, 0.6f}, glm::vec3(0.3f) * flipX, 20),
              {0.2f, 0.3f, 0.8f, 1}, 0.3f),
        shape(MeshShape::Sphere, placed({0, 0.15f, 0}, glm::vec3(0.3f)), {0.9f, 0.9f, 0.2f, 1}, 0.9f),
        shape(MeshShape::Sphere, placed({0, 0.15f, 0.6f}, glm::vec3(0.3f) * flipX, 40), {0.9f, 0.5f, 0.9f, 1},
              0.9f),
        shape(MeshShape::Cylinder, placed({0.6f, 0.2f, 0}, {0.25f, 0.4f, 0.25f}), {0.6f, 0.4f, 0.3f, 1},
              0.4f),
        shape(MeshShape::CylinderZ, placed({0.6f, 0.1f, 0.6f}, glm::vec3(0.2f, 0.2f, 0.5f) * flipX, 60),
              {0.3f, 0.7f, 0.7f, 1}, 0.4f),
    };
}

// The same geometry as a registered mesh, which is always drawn with both
// sides: the picture every face gives.
std::string registerAsMesh(const MeshDraw& d, const RenderFrame& f, int quality, int index) {
    eng::MeshGeometry g;
    switch (d.shape) {
    case MeshShape::Sphere: {
        const int slices = eng::GlMeshes::sphereSlicesFor(eng::GlMeshPass::pixelRadius(f, d.model), quality);
        g = eng::MeshGeometry::sphere(slices, slices / 2);
        break;
    }
    case MeshShape::Box:
        g = eng::MeshGeometry::box();
        break;
    case MeshShape::Cylinder:
        g = eng::MeshGeometry::cylinder(eng::GlMeshes::sphereSlices(quality), false);
        break;
    case MeshShape::CylinderZ:
        g = eng::MeshGeometry::cylinder(eng::GlMeshes::sphereSlices(quality), true);
        break;
    case MeshShape::Disc:
        g = eng::MeshGeometry::disc(eng::GlMeshes::sphereSlices(quality) * 2);
        break;
    }
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->vertices = g.vertices;
    mesh->indices = g.indices;
    const std::string name = "test/every-face-" + std::to_string(index);
    eng::Meshes::put(name, mesh);
    return name;
}

int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 6;
    return n;
}

class BackFaceCullTest : public OffscreenGl {
  protected:
    void TearDown() override { eng::Meshes::clear(); }

    // The frame as drawn, and drawn again with every shape as a two-sided mesh.
    void compare(RenderFrame f, const std::string& what) {
        for (int quality = 0; quality <= 2; ++quality) {
            f.quality = quality;
            f.width = kWidth;
            f.height = kHeight;
            render(f);
            const std::vector<unsigned char> culled = pixels;
            RenderFrame both = f;
            for (std::size_t i = 0; i < both.meshes.size(); ++i)
                both.meshes[i].mesh = registerAsMesh(f.meshes[i], f, quality, int(i));
            render(both);
            // Where a front and a back face meet at a silhouette they tie in
            // depth: a few edge pixels may take either; a shape drawn wrong
            // differs over hundreds.
            EXPECT_LE(differingPixels(culled, pixels), 12) << what << ", quality " << quality;
        }
    }
};

TEST_F(BackFaceCullTest, ShapesLookAsWithEveryFaceDrawn) {
    struct View {
        const char* what;
        glm::vec3 eye, at;
    } views[] = {
        {"above at an angle", {0.4f, 1.4f, 1.8f}, {0, 0, 0.3f}},
        {"low along the slab", {-1.8f, 0.2f, 0.9f}, {0, 0.1f, 0.3f}},
        {"from below the slab", {0.3f, -1.0f, 1.5f}, {0, 0, 0.3f}},
        {"inside the red box", {-0.6f, 0.15f, 0.0f}, {1, 0.1f, 0.3f}},
        {"against the yellow ball, nearer than the near plane can clear", {0, 0.15f, 0.19f}, {0, 0.15f, 0}},
    };
    for (const View& v : views) {
        RenderFrame f = lookingAt(v.eye, v.at);
        f.meshes = shapes();
        compare(f, v.what);
    }
}

TEST(BackFaceCulling, OnlyClosedShapesWellOutsideTheCameraSkipBackFaces) {
    const RenderFrame f = lookingAt({0, 0, 3}, {0, 0, 0}); // near plane 0.05 m
    struct Case {
        const char* what;
        MeshShape shape;
        const char* mesh;
        glm::mat4 model;
        bool culls;
    } cases[] = {
        {"box ahead", MeshShape::Box, "", placed({0, 0, 0}, glm::vec3(1)), true},
        {"ball ahead", MeshShape::Sphere, "", placed({0, 0, 0}, glm::vec3(0.06f)), true},
        {"cylinder ahead", MeshShape::Cylinder, "", placed({0, 0, 0}, glm::vec3(0.5f)), true},
        {"mirrored box", MeshShape::Box, "", placed({0, 0, 0}, {-1, 1, 1}), true},
        {"disc: one-sided", MeshShape::Disc, "", placed({0, 0, 0}, glm::vec3(1)), false},
        {"registered mesh: its winding is unknown", MeshShape::Box, "room/floor",
         placed({0, 0, 0}, glm::vec3(1)), false},
        {"box around the camera", MeshShape::Box, "", placed({0, 0, 2}, {4, 4, 4}), false},
        {"box within reach of the near plane", MeshShape::Box, "", placed({0, 0, 2.46f}, glm::vec3(1)),
         false},
        {"box just clear of it", MeshShape::Box, "", placed({0, 0, 2.3f}, glm::vec3(1)), true},
        {"flattened to nothing", MeshShape::Box, "", placed({0, 0, 0}, {1, 0, 1}), false},
    };
    for (const Case& c : cases) {
        MeshDraw d;
        d.shape = c.shape;
        d.mesh = c.mesh;
        d.model = c.model;
        EXPECT_EQ(eng::GlMeshPass::cullsBackFaces(f, d), c.culls) << c.what;
    }
}

} // namespace
