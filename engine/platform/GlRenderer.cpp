#include "engine/platform/GlRenderer.h"

#include <algorithm>
#include <cstring>

namespace eng {

bool GlRenderer::init(const std::string& fontPath) {
    if (epoxy_gl_version() == 0) {
        error_ = "no current GL context";
        return false;
    }
    gles_ = !epoxy_is_desktop_gl();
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

GLenum GlRenderer::windowDepthFormat() {
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint type = GL_NONE, bits = 0, component = GL_NONE, sampleBuffers = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    if (type != GL_NONE) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &bits);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                              GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
    }
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (glGetError() != GL_NO_ERROR || type == GL_NONE || sampleBuffers != 0) return GL_NONE;
    // X servers tend to hand out 32-bit depth for a request of 24; the kept
    // scene takes the window's format, whatever it is.
    GLenum format = GL_NONE;
    if (component == GL_FLOAT && bits == 32)
        format = GL_DEPTH_COMPONENT32F;
    else if (bits == 32 && epoxy_is_desktop_gl())
        format = GL_DEPTH_COMPONENT32;
    else if (bits == 24)
        format = GL_DEPTH_COMPONENT24;
    else if (bits == 16)
        format = GL_DEPTH_COMPONENT16;
    if (format == GL_NONE) return GL_NONE;
    // The formats alone do not say whether a driver takes the blit (stencil
    // bits packed with the depth may count), so a pixel goes there and back.
    GlRenderTarget trial;
    trial.ensure(1, 1, true, 1, format);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, trial.framebuffer());
    glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, trial.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    const bool ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok ? format : GL_NONE;
}

bool GlRenderer::drawsToWindow(const RenderFrame& f) {
    if (windowW_ != f.width || windowH_ != f.height || windowBuild_ == Build::Failed) return false;
    if (windowBuild_ == Build::Later) {
        windowDepth_ = windowDepthFormat();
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
    lines_.draw(f);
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
    drewToWindow_ = drawsToWindow(f);
    prepareTargets(f, effects, drewToWindow_);

    const GlRenderTarget& picture = drewToWindow_ ? window_ : final_;
    const GlRenderTarget& target = effects.postPass() ? scene_ : picture;
    // The kept scene's depth can be copied back only into the format it was
    // copied from.
    if (target.depthFormat() != keptDepth_) {
        meshPass_.releaseCache();
        keptDepth_ = target.depthFormat();
    }
    target.bind();
    drawScene(f, target);
    if (effects.bloom) bloom_.apply(scene_, quality);
    if (effects.postPass())
        post_.draw(scene_, effects.bloom ? bloom_.glow() : 0, bloom_.strength, effects.smoothEdges, picture);

    picture.bind();
    ui_.draw(f, textures_, font_);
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
    rgba.resize(bottomUp.size());
    const std::size_t row = std::size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[std::size_t(y) * row], &bottomUp[std::size_t(h - 1 - y) * row], row);
    return true;
}

} // namespace eng
