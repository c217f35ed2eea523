#include "engine/platform/GlLaunchPicture.h"

#include "engine/platform/GlShader.h"

#include <stb_easy_font.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

const char* kVs = R"(
layout(location = 0) in vec2 aPos;
uniform vec2 uOffset;
uniform vec2 uScreen;
void main() {
    gl_Position = vec4((aPos + uOffset) / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kFs = R"(
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor, 1.0);
})";

// stb_easy_font's capitals are 7 units tall on a 1-unit grid.
constexpr float kCapUnits = 7.0f;

} // namespace

std::vector<float> GlLaunchPicture::titleTriangles(const std::string& title, int width, int height) {
    std::vector<float> out;
    if (title.empty() || width <= 0 || height <= 0) return out;
    static float quads[8000];
    std::vector<char> text(title.begin(), title.end());
    text.push_back('\0');
    const int n = stb_easy_font_print(0, 0, text.data(), nullptr, quads, sizeof quads);
    const float unitsWide = float(std::max(stb_easy_font_width(text.data()), 1));
    // Whole pixels per unit keep the blocks' edges crisp.
    const float unit = std::max(
        1.0f, std::floor(std::min(float(height) / 7.0f / kCapUnits, float(width) * 0.8f / unitsWide)));
    const float left = std::round((float(width) - unitsWide * unit) * 0.5f);
    const float top = std::round(float(height) * 0.58f + kCapUnits * unit * 0.5f);
    out.reserve(std::size_t(n) * 12);
    for (int q = 0; q < n; ++q) {
        const float* v = quads + q * 16; // 4 corners of x, y, z, colour; y grows down
        const float x0 = left + v[0] * unit, x1 = left + v[8] * unit;
        const float y0 = top - v[1] * unit, y1 = top - v[9] * unit;
        out.insert(out.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    return out;
}

bool GlLaunchPicture::draw(bool gles, int width, int height, const std::string& title,
                           const LaunchLook& look) {
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClearColor(look.cloth.r, look.cloth.g, look.cloth.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const std::vector<float> tris = titleTriangles(title, width, height);
    if (tris.empty()) return true;
    GlShader shader;
    if (!shader.build(gles, kVs, kFs)) return false;
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(tris.size() * sizeof(float)), tris.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    shader.use();
    shader.set("uScreen", glm::vec2(float(width), float(height)));
    // A drop shadow down and to the right, then the title over it: the
    // same program twice, so only one is ever compiled.
    const float drop = std::max(2.0f, float(height) / 240.0f);
    const GLsizei count = GLsizei(tris.size() / 2);
    shader.set("uOffset", glm::vec2(drop, -drop));
    shader.set("uColor", look.shadow);
    glDrawArrays(GL_TRIANGLES, 0, count);
    shader.set("uOffset", glm::vec2(0.0f));
    shader.set("uColor", look.title);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    return true;
}

} // namespace eng
