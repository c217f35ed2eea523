#pragma once
// The label font: a TrueType face baked once into an atlas. Without the font
// file a small built-in bitmap face is baked instead, so labels never vanish.
#include "engine/RenderFrame.h"
#include "engine/platform/UiVertex.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace eng {

class GlFont {
  public:
    GlFont() = default;
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    /// Bakes the face at ttfPath, or the built-in face when it cannot be read.
    void init(const std::string& ttfPath);
    bool usingTrueType() const { return trueType_; }
    GLuint texture() const { return texture_; }

    /// Appends two triangles per glyph. The anchor's y is the middle of the
    /// capitals, so centred labels sit on their anchor.
    void appendText(const TextDraw& t, std::vector<UiVertex>& out) const;
    /// Width in pixels of one line at a pixel size.
    float lineWidth(const std::string& line, float size) const;

    static std::string defaultPath();

  private:
    struct Glyph {
        float s0, t0, s1, t1; ///< atlas box, 0..1, t from the top
        float x0, y0, x1, y1; ///< box from the pen at the baseline, y down
        float advance;
    };
    bool bakeTrueType(const std::string& path);
    void bakeBuiltIn();
    void uploadAtlas();
    void appendLine(const std::string& line, float penX, float baseline, float scale, const glm::vec4& c,
                    std::vector<UiVertex>& out) const;
    const Glyph* glyph(char c) const;

    static constexpr int kFirst = 32, kCount = 95;
    std::vector<Glyph> glyphs_;
    std::vector<unsigned char> coverage_;
    int atlasW_ = 0, atlasH_ = 0;
    float bakeHeight_ = 1.0f, capHeight_ = 1.0f;
    bool trueType_ = false;
    GLuint texture_ = 0;
};

} // namespace eng
