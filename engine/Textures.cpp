#include "engine/RenderFrame.h"

#include <map>

namespace eng {
namespace {
std::map<std::string, ImagePtr>& registry() {
    static std::map<std::string, ImagePtr> r;
    return r;
}
std::map<std::string, MeshPtr>& meshRegistry() {
    static std::map<std::string, MeshPtr> r;
    return r;
}
} // namespace

void Textures::put(const std::string& name, ImagePtr img) {
    registry()[name] = std::move(img);
}
ImagePtr Textures::get(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}
bool Textures::has(const std::string& name) {
    return registry().count(name) != 0;
}
void Textures::clear() {
    registry().clear();
}
size_t Textures::pixelBytes() {
    size_t n = 0;
    for (const auto& [name, img] : registry())
        if (img) n += img->rgba.capacity();
    return n;
}

void Meshes::put(const std::string& name, MeshPtr mesh) {
    meshRegistry()[name] = std::move(mesh);
}
MeshPtr Meshes::get(const std::string& name) {
    auto it = meshRegistry().find(name);
    return it == meshRegistry().end() ? nullptr : it->second;
}
bool Meshes::has(const std::string& name) {
    return meshRegistry().count(name) != 0;
}
void Meshes::clear() {
    meshRegistry().clear();
}
} // namespace eng
