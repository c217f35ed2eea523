#pragma once
// The built-in shapes at the tessellation of one graphics quality level.
#include "engine/RenderFrame.h"
#include "engine/platform/GlMesh.h"

#include <array>
#include <memory>

namespace eng {

class GlMeshes {
  public:
    /// Builds all shapes; quality 0 is coarse, 2 is smooth up close.
    void build(int quality);
    int quality() const { return quality_; }
    const GlMesh& get(MeshShape s) const { return *meshes_[static_cast<std::size_t>(s)]; }

    static int sphereSlices(int quality);

  private:
    int quality_ = -1;
    std::array<std::unique_ptr<GlMesh>, 5> meshes_;
};

} // namespace eng
