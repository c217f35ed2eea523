/*
 * Builds the unit-sized shapes that meshes are drawn from: sphere, box, cylinder and disc, as
 * vertices with normals and texture coordinates plus triangle indices. Solids span -0.5 to 0.5 on
 * each axis, so scaling one by a size gives that size. Triangles run counter-clockwise seen from
 * outside, and a new shape has to keep to that for face culling to work. addQuad() and addCap()
 * append to whatever is there, offsetting their indices by the vertices already present.
 */
#include "engine/platform/MeshGeometry.h"

#include <cmath>

namespace eng {
namespace {
constexpr float kPi = 3.14159265358979f;
}

// Both counts must be at least 1, as they are divided by. Each ring repeats its first point at the
// end with u = 1 instead of 0; without that the last slice would squeeze the whole picture in
// backwards.
MeshGeometry MeshGeometry::sphere(int slices, int stacks) {
    MeshGeometry g;
    for (int j = 0; j <= stacks; ++j) {
        float v = float(j) / float(stacks);
        float theta = kPi * v;
        for (int i = 0; i <= slices; ++i) {
            float u = float(i) / float(slices);
            // The middle of the picture, u = 0.5, gives angle 0 and so faces +z.
            float a = 2.0f * kPi * (u - 0.5f);
            float nx = std::sin(a) * std::sin(theta), ny = std::cos(theta),
                  nz = std::cos(a) * std::sin(theta);
            g.vertices.push_back({0.5f * nx, 0.5f * ny, 0.5f * nz, nx, ny, nz, u, v});
        }
    }
    const std::uint32_t row = std::uint32_t(slices + 1);
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            // a is the upper corner and b the one below it. With 4 slices a row has 5 vertices, so
            // for j = 1, i = 2 the triangles are 7, 12, 8 and 8, 12, 13.
            std::uint32_t a = std::uint32_t(j) * row + std::uint32_t(i), b = a + row;
            g.indices.insert(g.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return g;
}

// The corners go round counter-clockwise as seen from the front; the quad is split along a to c.
void MeshGeometry::addQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                           const MeshVertex& d) {
    std::uint32_t base = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshGeometry MeshGeometry::box() {
    return boxWithFineTop(1);
}

MeshGeometry MeshGeometry::boxWithFineTop(int divisions) {
    MeshGeometry g;
    // Each face: normal n, and two in-plane axes s, t with s x t = n.
    const float faces[6][9] = {
        {1, 0, 0, 0, 0, -1, 0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},
        {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
    };
    for (const auto& f : faces) {
        auto corner = [&](float su, float tv) {
            float sx = su - 0.5f, ty = tv - 0.5f;
            return MeshVertex{0.5f * f[0] + sx * f[3] + ty * f[6],
                              0.5f * f[1] + sx * f[4] + ty * f[7],
                              0.5f * f[2] + sx * f[5] + ty * f[8],
                              f[0],
                              f[1],
                              f[2],
                              su,
                              1.0f - tv};
        };
        // Only the +y face is divided. With 2 divisions it has 4 quads, which with the other five
        // faces makes 9 quads and 36 vertices, as quads share none.
        const int n = f[1] > 0 ? std::max(divisions, 1) : 1;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const float u0 = float(i) / float(n), u1 = float(i + 1) / float(n);
                const float v0 = float(j) / float(n), v1 = float(j + 1) / float(n);
                g.addQuad(corner(u0, v0), corner(u1, v0), corner(u1, v1), corner(u0, v1));
            }
    }
    return g;
}

// The rim has its own vertices, apart from a cylinder's sides, because its normals point along y.
// normalY is stored as the normal, so it should be 1 or -1.
void MeshGeometry::addCap(int slices, float y, float normalY) {
    std::uint32_t centre = std::uint32_t(vertices.size());
    vertices.push_back({0, y, 0, 0, normalY, 0, 0.5f, 0.5f});
    for (int i = 0; i <= slices; ++i) {
        float a = 2.0f * kPi * float(i) / float(slices);
        float x = 0.5f * std::sin(a), z = 0.5f * std::cos(a);
        vertices.push_back({x, y, z, 0, normalY, 0, x + 0.5f, z + 0.5f});
    }
    for (int i = 0; i < slices; ++i) {
        std::uint32_t a = centre + 1 + std::uint32_t(i);
        // The rim runs from +z towards +x, which is counter-clockwise from above; a cap facing
        // down swaps two corners to face outwards.
        if (normalY > 0)
            indices.insert(indices.end(), {centre, a, a + 1});
        else
            indices.insert(indices.end(), {centre, a + 1, a});
    }
}

MeshGeometry MeshGeometry::cylinder(int slices, bool alongZ) {
    MeshGeometry g;
    for (int i = 0; i < slices; ++i) {
        float u0 = float(i) / float(slices), u1 = float(i + 1) / float(slices);
        float a0 = 2.0f * kPi * (u0 - 0.5f), a1 = 2.0f * kPi * (u1 - 0.5f);
        float x0 = std::sin(a0), z0 = std::cos(a0), x1 = std::sin(a1), z1 = std::cos(a1);
        g.addQuad(
            {0.5f * x0, 0.5f, 0.5f * z0, x0, 0, z0, u0, 0}, {0.5f * x0, -0.5f, 0.5f * z0, x0, 0, z0, u0, 1},
            {0.5f * x1, -0.5f, 0.5f * z1, x1, 0, z1, u1, 1}, {0.5f * x1, 0.5f, 0.5f * z1, x1, 0, z1, u1, 0});
    }
    g.addCap(slices, 0.5f, 1.0f);
    g.addCap(slices, -0.5f, -1.0f);
    if (alongZ) g.rotateYToZ();
    return g;
}

void MeshGeometry::rotateYToZ() {
    // A quarter turn about +x takes +y to +z.
    for (auto& v : vertices) {
        // y is saved before it is overwritten. As a pure rotation this keeps the winding: the cap
        // at y = 0.5 ends up at z = 0.5, still facing outwards.
        float py = v.py, ny = v.ny;
        v.py = -v.pz;
        v.pz = py;
        v.ny = -v.nz;
        v.nz = ny;
    }
}

MeshGeometry MeshGeometry::disc(int slices) {
    MeshGeometry g;
    // A single cap at height 0, so the disc has a front only on its +y side.
    g.addCap(slices, 0.0f, 1.0f);
    return g;
}

} // namespace eng
