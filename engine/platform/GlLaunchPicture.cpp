#include "engine/platform/GlLaunchPicture.h"

#include <epoxy/gl.h>
#include <stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace eng {
namespace {
// stb_easy_font's capitals are 7 units tall on a 1-unit grid.
constexpr float kCapUnits = 7.0f;
} // namespace

std::vector<float> GlLaunchPicture::titleTriangles(const std::string& title, int width, int height) {
    std::vector<float> out;
    if (title.empty() || width <= 0 || height <= 0) return out;
    std::vector<float> quads(8000);
    std::vector<char> text(title.begin(), title.end());
    text.push_back('\0');
    const int n =
        stb_easy_font_print(0, 0, text.data(), nullptr, quads.data(), int(quads.size() * sizeof(float)));
    const float unitsWide = float(std::max(stb_easy_font_width(text.data()), 1));
    // Whole pixels per unit keep the blocks' edges crisp.
    const float unit = std::max(
        1.0f, std::floor(std::min(float(height) / 7.0f / kCapUnits, float(width) * 0.8f / unitsWide)));
    const float left = std::round((float(width) - unitsWide * unit) * 0.5f);
    const float top = std::round(float(height) * 0.58f + kCapUnits * unit * 0.5f);
    out.reserve(std::size_t(n) * 12);
    for (int q = 0; q < n; ++q) {
        const float* v = quads.data() + q * 16; // 4 corners of x, y, z, colour; y grows down
        const float x0 = left + v[0] * unit, x1 = left + v[8] * unit;
        const float y0 = top - v[1] * unit, y1 = top - v[9] * unit;
        out.insert(out.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    return out;
}

bool GlLaunchPicture::draw(int width, int height, const std::string& title, const LaunchLook& look) {
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(look.cloth.r, look.cloth.g, look.cloth.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Every block of the title is an upright rectangle, so each is a
    // scissored clear: no program of ours to compile, no buffer to fill.
    // A drop shadow down and to the right first, then the title over it.
    const std::vector<float> tris = titleTriangles(title, width, height);
    const int drop = std::max(2, height / 240);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& [colour, dx, dy] :
         {std::tuple{look.shadow, drop, -drop}, std::tuple{look.title, 0, 0}}) {
        glClearColor(colour.r, colour.g, colour.b, 1.0f);
        for (std::size_t i = 0; i + 12 <= tris.size(); i += 12) {
            // Corners 0 (x0, y0) and 2 (x1, y1) of the block's first triangle.
            const int x0 = int(std::lround(std::min(tris[i], tris[i + 4]))) + dx;
            const int x1 = int(std::lround(std::max(tris[i], tris[i + 4]))) + dx;
            const int y0 = int(std::lround(std::min(tris[i + 1], tris[i + 5]))) + dy;
            const int y1 = int(std::lround(std::max(tris[i + 1], tris[i + 5]))) + dy;
            glScissor(x0, y0, x1 - x0, y1 - y0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    return true;
}

} // namespace eng
