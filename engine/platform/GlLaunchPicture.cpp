#include "engine/platform/GlLaunchPicture.h"

#include "engine/platform/GlApi.h"
#include "engine/platform/GlRenderTarget.h"

#include <stb_easy_font.h>

#include <algorithm>
#include <array>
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

GlLaunchPicture::TitlePicture GlLaunchPicture::paintTitle(const std::string& title, int width, int height,
                                                          const LaunchLook& look, bool bgra) {
    TitlePicture out;
    const std::vector<float> tris = titleTriangles(title, width, height);
    if (tris.empty()) return out;
    // Every block of the title is an upright rectangle: corners 0 (x0, y0)
    // and 2 (x1, y1) of its first triangle. A drop shadow down and to the
    // right first, then the title over it.
    struct Block {
        int x0, y0, x1, y1;
    };
    const int drop = std::max(2, height / 240);
    std::vector<std::pair<Block, glm::vec3>> blocks;
    int bx0 = width, by0 = height, bx1 = 0, by1 = 0;
    for (const auto& [colour, dx, dy] :
         {std::tuple{look.shadow, drop, -drop}, std::tuple{look.title, 0, 0}}) {
        for (std::size_t i = 0; i + 12 <= tris.size(); i += 12) {
            Block b{int(std::lround(std::min(tris[i], tris[i + 4]))) + dx,
                    int(std::lround(std::min(tris[i + 1], tris[i + 5]))) + dy,
                    int(std::lround(std::max(tris[i], tris[i + 4]))) + dx,
                    int(std::lround(std::max(tris[i + 1], tris[i + 5]))) + dy};
            b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width), std::min(b.y1, height)};
            if (b.x0 >= b.x1 || b.y0 >= b.y1) continue;
            blocks.push_back({b, colour});
            bx0 = std::min(bx0, b.x0);
            by0 = std::min(by0, b.y0);
            bx1 = std::max(bx1, b.x1);
            by1 = std::max(by1, b.y1);
        }
    }
    if (blocks.empty()) return out;
    out = {bx0, by0, bx1 - bx0, by1 - by0, {}};
    auto bytes = [bgra](const glm::vec3& c) {
        auto u = [](float v) {
            return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return bgra ? std::array<unsigned char, 4>{u(c.b), u(c.g), u(c.r), 255}
                    : std::array<unsigned char, 4>{u(c.r), u(c.g), u(c.b), 255};
    };
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    const auto cloth = bytes(look.cloth);
    for (std::size_t i = 0; i < out.pixels.size(); i += 4)
        std::copy(cloth.begin(), cloth.end(), out.pixels.begin() + std::ptrdiff_t(i));
    for (const auto& [b, colour] : blocks) {
        const auto c = bytes(colour);
        for (int y = b.y0; y < b.y1; ++y) {
            // The box's top row first.
            const std::size_t row = std::size_t(by1 - 1 - y) * std::size_t(out.width);
            for (int x = b.x0; x < b.x1; ++x)
                std::copy(c.begin(), c.end(),
                          out.pixels.begin() + std::ptrdiff_t((row + std::size_t(x - bx0)) * 4));
        }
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
    const TitlePicture t = paintTitle(title, width, height, look, GlRenderTarget::blueFirst());
    if (t.pixels.empty()) return true;
    // The texture's first row is the title's top, so it is copied turned over.
    GLuint tex = 0, fbo = 0;
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GlRenderTarget::storeColor(t.width, t.height, t.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, t.width, t.height, t.x, t.y + t.height, t.x + t.width, t.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &tex);
    return true;
}

} // namespace eng
