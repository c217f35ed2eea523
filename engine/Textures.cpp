#include "engine/Portability.h"
#include "engine/RenderFrame.h"

#include <atomic>
#include <future>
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
// Pictures being painted by putLater(), moved into the registry when first asked for.
std::map<std::string, std::shared_future<ImagePtr>>& beingPainted() {
    static std::map<std::string, std::shared_future<ImagePtr>> p;
    return p;
}
// Bumped by put() and clear(); atomic so a picture painted off the main
// thread cannot lose a bump.
std::atomic<unsigned> g_textureGeneration{0}, g_meshGeneration{0};
bool g_dropPixels = false;

void keep(const std::string& name, ImagePtr img) {
    if (img && g_dropPixels) img->dropPixelsOnUpload = true;
    registry()[name] = std::move(img);
    ++g_textureGeneration;
}

void settle(const std::string& name) {
    auto it = beingPainted().find(name);
    if (it == beingPainted().end()) return;
    ImagePtr img = it->second.get();
    beingPainted().erase(it);
    keep(name, std::move(img));
}
} // namespace

void Textures::put(const std::string& name, ImagePtr img) {
    beingPainted().erase(name);
    keep(name, std::move(img));
}
void Textures::setDropPixelsOnUpload(bool on) {
    g_dropPixels = on;
}
void Textures::putLater(const std::string& name, std::function<ImagePtr()> paint) {
    registry().erase(name);
    // Where no thread can start, the picture is painted when first asked for.
    const auto launch = kThreads ? std::launch::async : std::launch::deferred;
    beingPainted()[name] = std::async(launch, std::move(paint)).share();
    ++g_textureGeneration;
}
ImagePtr Textures::get(const std::string& name) {
    if (!beingPainted().empty()) settle(name);
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}
bool Textures::has(const std::string& name) {
    return registry().count(name) != 0 || beingPainted().count(name) != 0;
}
void Textures::clear() {
    // Waits for the painters still at work.
    beingPainted().clear();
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

size_t Textures::textureBytes() {
    size_t n = 0;
    for (const auto& [name, img] : registry()) {
        if (!img) continue;
        const size_t level0 = size_t(img->width) * size_t(img->height) * 4;
        // A full chain of halves adds a third.
        n += img->mipmapped ? level0 + level0 / 3 : level0;
    }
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
