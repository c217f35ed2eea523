#include "engine/platform/GlRenderer.h"

#include <algorithm>
#include <cstring>

namespace eng {

bool GlRenderer::init(const std::string& fontPath) {
    if (!glContextCurrent()) {
        error_ = "no current GL context";
        return false;
    }
    gles_ = !glIsDesktop();
    bool ok = meshPass_.init(gles_) && lines_.init(gles_) && ui_.init(gles_);
    if (!ok) {
        error_ = "shader build failed";
        return false;
    }
    font_.init(fontPath);
    meshes_.build(2);
    return true;
}

bool GlRenderer::prepareAhead() {
    if (bloomBuild_ == Build::Later) {
        bloomBuild_ = bloom_.init(gles_) ? Build::Built : Build::Failed;
        return postBuild_ == Build::Later;
    }
    if (postBuild_ == Build::Later) postBuild_ = post_.init(gles_) ? Build::Built : Build::Failed;
    return false;
}

GlRenderer::Effects GlRenderer::buildFor(Effects e) {
    if (e.bloom && bloomBuild_ == Build::Later)
        bloomBuild_ = bloom_.init(gles_) ? Build::Built : Build::Failed;
    if (e.postPass() && postBuild_ == Build::Later)
        postBuild_ = post_.init(gles_) ? Build::Built : Build::Failed;
    // A driver that rejects an effect's program draws the plain scene.
    if (bloomBuild_ == Build::Failed) e.bloom = false;
    if (postBuild_ == Build::Failed) e = Effects{};
    return e;
}

GlRenderer::Effects GlRenderer::effectsFor(const RenderFrame& f, int quality) {
    Effects e;
    e.bloom = f.bloom && quality >= 1;
    e.smoothEdges = quality >= 2;
    return e;
}

void GlRenderer::setWindow(int drawableWidth, int drawableHeight) {
    windowW_ = std::max(drawableWidth, 0);
    windowH_ = std::max(drawableHeight, 0);
}

bool GlRenderer::drawsToWindow(const RenderFrame& f, Effects e) {
    if (windowW_ != f.width || windowH_ != f.height || windowBuild_ == Build::Failed) return false;
    // Copying the table's depth to or from the window's framebuffer costs a
    // software rasteriser as much as a whole-screen pass, but a copy between
    // two of our targets moves memory, as does the picture's copy to the
    // window when it is held upside down (see GlRenderTarget.h). So a scene
    // that keeps its table or copies it back is drawn offscreen and copied
    // to the window once; when a last pass reads the scene from its own
    // target anyway, that pass writes the window.
    if (!e.postPass() && meshPass_.keepsLeadingMeshes(f)) return false;
    if (windowBuild_ == Build::Later) {
        windowDepth_ = GlRenderTarget::windowDepthFormat();
        windowBuild_ = windowDepth_ != GL_NONE ? Build::Built : Build::Failed;
    }
    return windowBuild_ == Build::Built;
}

void GlRenderer::prepareTargets(const RenderFrame& f, Effects e, bool toWindow) {
    // The scene is drawn into the picture itself unless a pass reads it
    // afterwards; only the target the scene is drawn into needs depth.
    if (toWindow) {
        final_.release();
        window_.useWindow(f.width, f.height, windowDepth_);
    } else {
        final_.ensure(f.width, f.height, !e.postPass());
    }
    if (e.postPass())
        scene_.ensure(f.width, f.height, true);
    else
        scene_.release();
    if (!e.bloom) bloom_.release();
}

std::vector<GlRenderer::TargetInfo> GlRenderer::targets() const {
    std::vector<TargetInfo> out;
    auto add = [&](const char* name, const GlRenderTarget& t) {
        if (t.valid())
            out.push_back({name, t.width(), t.height(), t.hasDepth(), std::max(t.samples(), 1), t.bytes()});
    };
    add("picture", final_);
    add("scene", scene_);
    add("kept scene", meshPass_.cache().picture());
    for (const GlRenderTarget* t : bloom_.chain())
        add("bloom", *t);
    return out;
}

std::size_t GlRenderer::targetBytes() const {
    std::size_t total = 0;
    for (const TargetInfo& t : targets())
        total += t.bytes;
    return total;
}

void GlRenderer::drawScene(const RenderFrame& f, const GlRenderTarget& target) {
    glDepthMask(GL_TRUE);
    // Contact shadows at every quality: without them balls seem to float.
    meshPass_.draw(f, meshes_, textures_, true, target);
    lines_.draw(f, target.upsideDown());
}

void GlRenderer::draw(const RenderFrame& f) {
    if (f.width <= 0 || f.height <= 0) return;
    const int quality = std::clamp(f.quality, 0, 2);
    const Effects effects = buildFor(effectsFor(f, quality));
    if (meshes_.quality() != quality) meshes_.build(quality);
    // Blending mipmap levels is a high quality touch: below it the nearer
    // level alone looks all but the same at a sixth less of the frame's cost.
    textures_.setBlendMipmaps(quality >= 2);
    // Blits and clears heed the scissor box; whatever drew last (the
    // controls, the launch picture) may have left it on.
    glDisable(GL_SCISSOR_TEST);
    drewToWindow_ = drawsToWindow(f, effects);
    prepareTargets(f, effects, drewToWindow_);
    // A picture drawn offscreen for a window is held upside down, so its
    // copy there moves memory (see GlRenderTarget.h); a picture that is
    // read back (a screenshot) is held the right way up.
    const bool upsideDown = windowW_ > 0 && !drewToWindow_;
    final_.setUpsideDown(upsideDown);
    scene_.setUpsideDown(upsideDown);

    const GlRenderTarget& picture = drewToWindow_ ? window_ : final_;
    const GlRenderTarget& target = effects.postPass() ? scene_ : picture;
    // The kept scene's depth can be copied back only into the format it was
    // copied from.
    if (target.depthFormat() != keptDepth_ || target.upsideDown() != keptUpsideDown_) {
        meshPass_.releaseCache();
        keptDepth_ = target.depthFormat();
        keptUpsideDown_ = target.upsideDown();
    }
    target.bind();
    drawScene(f, target);
    if (effects.bloom) bloom_.apply(scene_, quality);
    if (effects.postPass())
        post_.draw(scene_, effects.bloom ? bloom_.glow() : 0, bloom_.strength, effects.smoothEdges, picture);

    picture.bind();
    ui_.draw(f, textures_, font_, picture.upsideDown());
    glBindVertexArray(0);
}

void GlRenderer::present(int screenWidth, int screenHeight) {
    if (!drewToWindow_) {
        if (!final_.valid()) return;
        final_.blitToScreen(screenWidth, screenHeight);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
}

bool GlRenderer::readPixels(std::vector<unsigned char>& rgba, int& w, int& h) const {
    const GlRenderTarget& picture = drewToWindow_ ? window_ : final_;
    if (!picture.valid()) return false;
    w = picture.width();
    h = picture.height();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer());
    if (picture.isWindow()) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> bottomUp(std::size_t(w) * std::size_t(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    // GL reads the first row first: the top of a picture held upside down.
    if (picture.upsideDown()) {
        rgba = std::move(bottomUp);
        return true;
    }
    rgba.resize(bottomUp.size());
    const std::size_t row = std::size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[std::size_t(y) * row], &bottomUp[std::size_t(h - 1 - y) * row], row);
    return true;
}

} // namespace eng
