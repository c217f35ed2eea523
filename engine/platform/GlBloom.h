#pragma once
// Glow around bright highlights: bright-pass into a smaller target, separable
// blur, then added back over the scene. Cost and softness follow the quality.
#include "engine/platform/GlRenderTarget.h"
#include "engine/platform/GlShader.h"

namespace eng {

class GlBloom {
  public:
    GlBloom() = default;
    ~GlBloom();
    GlBloom(const GlBloom&) = delete;
    GlBloom& operator=(const GlBloom&) = delete;

    bool init(bool gles);
    /// Reads scene, writes scene + glow into out (same size as scene).
    void apply(const GlRenderTarget& scene, const GlRenderTarget& out, int quality);

    float threshold = 0.72f;
    float strength = 0.9f;

  private:
    void brightPass(const GlRenderTarget& scene);
    void blur(int passes);
    void composite(const GlRenderTarget& scene, const GlRenderTarget& out);
    void drawFullscreen() const;

    GlShader bright_, blur_, composite_;
    GlRenderTarget ping_, pong_;
    GLuint emptyVao_ = 0;
};

} // namespace eng
