#include "engine/platform/GlFont.h"

#include "engine/platform/MipChain.h"

#include <stb_easy_font.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace eng {

GlFont::~GlFont() {
    if (texture_) glDeleteTextures(1, &texture_);
}

std::string GlFont::defaultPath() {
#ifdef BAIZEN_FONT_DIR
    return std::string(BAIZEN_FONT_DIR) + "/DejaVuSans-Bold.ttf";
#else
    return "DejaVuSans-Bold.ttf";
#endif
}

void GlFont::init(const std::string& ttfPath) {
    trueType_ = bakeTrueType(ttfPath);
    if (!trueType_) bakeBuiltIn();
    uploadAtlas();
}

bool GlFont::bakeTrueType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ttf.empty()) return false;
    atlasW_ = atlasH_ = 512;
    bakeHeight_ = 48.0f;
    coverage_.assign(std::size_t(atlasW_ * atlasH_), 0);
    stbtt_bakedchar baked[kCount];
    if (stbtt_BakeFontBitmap(ttf.data(), 0, bakeHeight_, coverage_.data(), atlasW_, atlasH_, kFirst, kCount,
                             baked) <= 0)
        return false;
    glyphs_.clear();
    for (const auto& b : baked) {
        glyphs_.push_back({float(b.x0) / float(atlasW_), float(b.y0) / float(atlasH_),
                           float(b.x1) / float(atlasW_), float(b.y1) / float(atlasH_), b.xoff, b.yoff,
                           b.xoff + float(b.x1 - b.x0), b.yoff + float(b.y1 - b.y0), b.xadvance});
    }
    capHeight_ = -glyphs_['H' - kFirst].y0;
    return true;
}

void GlFont::bakeBuiltIn() {
    // stb_easy_font draws 7-pixel-high capitals from quads; scaled up into cells.
    const int scale = 4, cellW = 12 * scale, cellH = 12 * scale, perRow = 10;
    atlasW_ = cellW * perRow;
    atlasH_ = cellH * ((kCount + perRow - 1) / perRow);
    bakeHeight_ = 10.0f * scale;
    capHeight_ = 7.0f * scale;
    coverage_.assign(std::size_t(atlasW_ * atlasH_), 0);
    glyphs_.clear();
    static float quads[4000];
    for (int i = 0; i < kCount; ++i) {
        char text[2] = {char(kFirst + i), 0};
        int cx = (i % perRow) * cellW, cy = (i / perRow) * cellH;
        int n = stb_easy_font_print(0, 0, text, nullptr, quads, sizeof quads);
        for (int q = 0; q < n; ++q) {
            const float* v = quads + q * 16; // 4 vertices of x, y, z, colour
            int x0 = int(v[0]) * scale, y0 = int(v[1]) * scale, x1 = int(v[8]) * scale,
                y1 = int(v[9]) * scale;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (x + 2 < cellW && y + 2 < cellH)
                        coverage_[std::size_t((cy + y + 2) * atlasW_ + cx + x + 2)] = 255;
        }
        float adv = float(stb_easy_font_width(text) * scale);
        glyphs_.push_back({float(cx) / float(atlasW_), float(cy) / float(atlasH_),
                           float(cx + cellW) / float(atlasW_), float(cy + cellH) / float(atlasH_), -2.0f,
                           -capHeight_ - 2.0f, float(cellW) - 2.0f, float(cellH) - capHeight_ - 2.0f, adv});
    }
}

void GlFont::uploadAtlas() {
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // One channel of coverage, read as white with that alpha: a quarter of
    // the memory of RGBA, and the screen shader sees what it always did.
    MipChain::upload(coverage_.data(), atlasW_, atlasH_, GL_RED, true);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    for (int i = 0; i < 4; ++i)
        glTexParameteri(GL_TEXTURE_2D, GLenum(GL_TEXTURE_SWIZZLE_R + i), swizzle[i]);
    // The glyph boxes are all that is needed from here on.
    std::vector<unsigned char>().swap(coverage_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const GlFont::Glyph* GlFont::glyph(char c) const {
    int i = int(static_cast<unsigned char>(c)) - kFirst;
    if (i < 0 || i >= int(glyphs_.size())) i = '?' - kFirst;
    return i < int(glyphs_.size()) ? &glyphs_[std::size_t(i)] : nullptr;
}

float GlFont::lineWidth(const std::string& line, float size) const {
    float w = 0;
    for (char c : line)
        if (const Glyph* g = glyph(c)) w += g->advance;
    return w * size / bakeHeight_;
}

void GlFont::appendLine(const std::string& line, float penX, float baseline, float scale, const glm::vec4& c,
                        std::vector<UiVertex>& out) const {
    for (char ch : line) {
        const Glyph* g = glyph(ch);
        if (!g) continue;
        float x0 = penX + g->x0 * scale, x1 = penX + g->x1 * scale;
        float yTop = baseline - g->y0 * scale, yBottom = baseline - g->y1 * scale;
        UiVertex a{x0, yBottom, g->s0, g->t1, c.r, c.g, c.b, c.a},
            b{x1, yBottom, g->s1, g->t1, c.r, c.g, c.b, c.a};
        UiVertex d{x1, yTop, g->s1, g->t0, c.r, c.g, c.b, c.a}, e{x0, yTop, g->s0, g->t0, c.r, c.g, c.b, c.a};
        if (ch != ' ') out.insert(out.end(), {a, b, d, a, d, e});
        penX += g->advance * scale;
    }
}

void GlFont::appendText(const TextDraw& t, std::vector<UiVertex>& out) const {
    if (glyphs_.empty()) return;
    const float scale = t.size / bakeHeight_;
    float baseline = t.y - 0.5f * capHeight_ * scale;
    std::istringstream lines(t.text);
    std::string line;
    while (std::getline(lines, line)) {
        float w = lineWidth(line, t.size), x = t.x;
        if (t.align == TextDraw::Align::Center)
            x -= 0.5f * w;
        else if (t.align == TextDraw::Align::Right)
            x -= w;
        appendLine(line, x, baseline, scale, t.color, out);
        baseline -= 1.2f * t.size;
    }
}

} // namespace eng
