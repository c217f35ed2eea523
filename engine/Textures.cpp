#include "engine/RenderFrame.h"

#include <atomic>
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
// Bumped by put() and clear(); atomic so a picture painted off the main
// thread cannot lose a bump.
std::atomic<unsigned> g_textureGeneration{0}, g_meshGeneration{0};
} // namespace

void Textures::put(const std::string& name, ImagePtr img) {
    registry()[name] = std::move(img);
    ++g_textureGeneration;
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
    ++g_textureGeneration;
}
unsigned Textures::generation() {
    return g_textureGeneration;
}
size_t Textures::pixelBytes() {
    size_t n = 0;
    for (const auto& [name, img] : registry())
        if (img) n += img->rgba.capacity();
    return n;
}

void Meshes::put(const std::string& name, MeshPtr mesh) {
    meshRegistry()[name] = std::move(mesh);
    ++g_meshGeneration;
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
    ++g_meshGeneration;
}
unsigned Meshes::generation() {
    return g_meshGeneration;
}
} // namespace eng
