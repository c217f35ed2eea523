#pragma once
// CPU triangles of the built-in shapes (see eng::MeshShape for their sizes).
//
// Sphere texture convention (equirectangular): v runs from the +y pole (v=0)
// to the -y pole (v=1); u runs around the y axis with u=0.5 facing +z and
// u=0.75 facing +x, so a picture's centre looks at a camera on the +z axis,
// unmirrored. Cylinders: u around the axis, v=0 at the +y end (+z for
// CylinderZ); caps and discs use planar u=x+0.5, v=z+0.5.
#include "engine/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace eng {

class MeshGeometry {
  public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    static MeshGeometry sphere(int slices, int stacks);
    static MeshGeometry box();
    /// The same box with its top face cut into divisions x divisions quads.
    static MeshGeometry boxWithFineTop(int divisions);
    static MeshGeometry cylinder(int slices, bool alongZ);
    static MeshGeometry disc(int slices);

  private:
    void addQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);
    void addCap(int slices, float y, float normalY);
    void rotateYToZ();
};

} // namespace eng
