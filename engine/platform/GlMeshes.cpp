#include "engine/platform/GlMeshes.h"

namespace eng {

int GlMeshes::sphereSlices(int quality) {
    static const int slices[3] = {12, 28, 56};
    return slices[quality < 0 ? 0 : (quality > 2 ? 2 : quality)];
}

void GlMeshes::build(int quality) {
    quality_ = quality;
    ++uploads_;
    int slices = sphereSlices(quality);
    auto make = [](const MeshGeometry& g) {
        auto m = std::make_unique<GlMesh>();
        m->upload(g);
        return m;
    };
    meshes_[std::size_t(MeshShape::Sphere)] = make(MeshGeometry::sphere(slices, slices / 2));
    meshes_[std::size_t(MeshShape::Box)] = make(MeshGeometry::box());
    meshes_[std::size_t(MeshShape::Cylinder)] = make(MeshGeometry::cylinder(slices, false));
    meshes_[std::size_t(MeshShape::CylinderZ)] = make(MeshGeometry::cylinder(slices, true));
    meshes_[std::size_t(MeshShape::Disc)] = make(MeshGeometry::disc(slices * 2));
}

const GlMesh* GlMeshes::get(const MeshDraw& d) {
    if (d.mesh.empty()) return &get(d.shape);
    MeshPtr src = Meshes::get(d.mesh);
    if (!src || src->indices.empty()) return nullptr;
    Entry& e = named_[d.mesh];
    if (!e.mesh || e.source.lock() != src || e.version != src->version) {
        if (!e.mesh) e.mesh = std::make_unique<GlMesh>();
        e.mesh->upload(src->vertices, src->indices);
        ++uploads_;
        e.source = src;
        e.version = src->version;
    }
    return e.mesh.get();
}

} // namespace eng
