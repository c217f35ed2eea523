#include "engine/platform/GlBloom.h"

namespace eng {
namespace {

const char* kFullscreenVs = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kBrightFs = R"(
uniform sampler2D uTex;
uniform float uThreshold;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec3 c = texture(uTex, vUV).rgb;
    float peak = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * smoothstep(uThreshold, 1.0, peak), 1.0);
})";

// Nine Gaussian taps folded into five bilinear fetches.
const char* kBlurFs = R"(
uniform sampler2D uTex;
uniform vec2 uStep;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec3 c = texture(uTex, vUV).rgb * 0.2270270270;
    c += texture(uTex, vUV + uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uTex, vUV - uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uTex, vUV + uStep * 3.2307692308).rgb * 0.0702702703;
    c += texture(uTex, vUV - uStep * 3.2307692308).rgb * 0.0702702703;
    fragColor = vec4(c, 1.0);
})";

const char* kCompositeFs = R"(
uniform sampler2D uScene;
uniform sampler2D uGlow;
uniform float uStrength;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUV).rgb + texture(uGlow, vUV).rgb * uStrength;
    fragColor = vec4(min(c, vec3(1.0)), 1.0);
})";

} // namespace

GlBloom::~GlBloom() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool GlBloom::init(bool gles) {
    glGenVertexArrays(1, &emptyVao_);
    return bright_.build(gles, kFullscreenVs, kBrightFs) && blur_.build(gles, kFullscreenVs, kBlurFs) &&
           composite_.build(gles, kFullscreenVs, kCompositeFs);
}

void GlBloom::drawFullscreen() const {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlBloom::apply(const GlRenderTarget& scene, const GlRenderTarget& out, int quality) {
    // High quality blurs at half resolution twice; medium at a quarter once.
    int divisor = quality >= 2 ? 2 : 4;
    ping_.ensure(scene.width() / divisor, scene.height() / divisor, false);
    pong_.ensure(ping_.width(), ping_.height(), false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    brightPass(scene);
    blur(quality >= 2 ? 2 : 1);
    composite(scene, out);
}

void GlBloom::brightPass(const GlRenderTarget& scene) {
    ping_.bind();
    bright_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    bright_.set("uTex", 0);
    bright_.set("uThreshold", threshold);
    drawFullscreen();
}

void GlBloom::blur(int passes) {
    blur_.use();
    blur_.set("uTex", 0);
    glm::vec2 texel{1.0f / float(ping_.width()), 1.0f / float(ping_.height())};
    for (int i = 0; i < passes; ++i) {
        pong_.bind();
        glBindTexture(GL_TEXTURE_2D, ping_.colorTexture());
        blur_.set("uStep", glm::vec2(texel.x, 0.0f));
        drawFullscreen();
        ping_.bind();
        glBindTexture(GL_TEXTURE_2D, pong_.colorTexture());
        blur_.set("uStep", glm::vec2(0.0f, texel.y));
        drawFullscreen();
    }
}

void GlBloom::composite(const GlRenderTarget& scene, const GlRenderTarget& out) {
    out.bind();
    composite_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, ping_.colorTexture());
    composite_.set("uScene", 0);
    composite_.set("uGlow", 1);
    composite_.set("uStrength", strength);
    drawFullscreen();
    glActiveTexture(GL_TEXTURE0);
}

} // namespace eng
