#include "engine/platform/GlRenderTarget.h"

#include "engine/Portability.h"

#include <algorithm>

namespace eng {

GlRenderTarget::~GlRenderTarget() {
    release();
}

void GlRenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    fbo_ = color_ = colorRb_ = depthRb_ = 0;
    w_ = h_ = samples_ = 0;
    window_ = false;
}

void GlRenderTarget::useWindow(int width, int height, GLenum depthFormat) {
    if (window_ && width == w_ && height == h_ && depthFormat == depthFormat_) return;
    release();
    depthFormat_ = depthFormat;
    window_ = true;
    upsideDown_ = false;
    w_ = std::max(width, 1);
    h_ = std::max(height, 1);
    depth_ = true;
    samples_ = 1;
}

std::size_t GlRenderTarget::bytes() const {
    if (!fbo_) return 0; // also the window's
    const std::size_t perSample = depth_ ? 8 : 4;
    return std::size_t(w_) * std::size_t(h_) * std::size_t(samples_ > 1 ? samples_ : 1) * perSample;
}

void GlRenderTarget::ensure(int width, int height, bool depth, int samples, GLenum depthFormat) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (fbo_ && width == w_ && height == h_ && depth == depth_ && samples == samples_ &&
        (!depth || depthFormat == depthFormat_))
        return;
    release();
    depthFormat_ = depthFormat;
    w_ = width;
    h_ = height;
    depth_ = depth;
    samples_ = samples;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (samples > 1) {
        glGenRenderbuffers(1, &colorRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w_, h_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    } else {
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        storeColor(w_, h_, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    }
    if (depth) {
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat_, w_, h_);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, depthFormat_, w_, h_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    }
}

GLenum GlRenderTarget::windowDepthFormat() {
    // WebGL never blits a page's depth (its canvas's format is its own): the
    // trial would only fail, with a warning on the page's console.
    if (kBrowser) return GL_NONE;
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
    else if (bits == 32 && glIsDesktop())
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

void GlRenderTarget::storeColor(int width, int height, const void* pixels) {
    // Desktop GL takes the pixel order of the data as a hint: Mesa then
    // stores blue first, as windows are, and copies to the window move
    // memory (see the top of GlRenderTarget.h). Any desktop driver gives 8
    // bits a channel for RGBA; ES wants the sized format.
    if (blueFirst())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlRenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, w_, h_);
}

void GlRenderTarget::blitTo(const GlRenderTarget& dst) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo_);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, dst.w_, dst.h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlRenderTarget::blitToScreen(int screenW, int screenH) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w_, h_, 0, upsideDown_ ? screenH : 0, screenW, upsideDown_ ? 0 : screenH,
                      GL_COLOR_BUFFER_BIT, screenW == w_ && screenH == h_ ? GL_NEAREST : GL_LINEAR);
}

} // namespace eng
