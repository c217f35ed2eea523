#include "engine/platform/GlSceneCache.h"

#include <algorithm>

namespace eng {

std::size_t GlSceneCache::commonPrefix(const std::vector<MeshDraw>& kept,
                                       const std::vector<const MeshDraw*>& opaque) {
    const std::size_t n = std::min(kept.size(), opaque.size());
    std::size_t i = 0;
    while (i < n && kept[i] == *opaque[i])
        ++i;
    return i;
}

std::size_t GlSceneCache::usable(const RenderFrame& f, const std::vector<const MeshDraw*>& opaque,
                                 std::uint64_t uploads) const {
    if (!picture_.valid() || uploads != keptUploads_ || picture_.width() != f.width ||
        picture_.height() != f.height || keptView_ != f)
        return 0;
    // All of the kept meshes must lead this frame too: the picture cannot be
    // cut back to fewer of them.
    return commonPrefix(kept_, opaque) == kept_.size() ? kept_.size() : 0;
}

std::size_t GlSceneCache::unchanged(const RenderFrame& f, const std::vector<const MeshDraw*>& opaque) const {
    if (!hasLast_ || lastView_ != f) return 0;
    return commonPrefix(last_, opaque);
}

void GlSceneCache::restore(const GlRenderTarget& target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer());
    glBlitFramebuffer(0, 0, picture_.width(), picture_.height(), 0, 0, target.width(), target.height(),
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    target.bind();
}

void GlSceneCache::keep(const GlRenderTarget& target, const RenderFrame& f,
                        const std::vector<const MeshDraw*>& opaque, std::size_t count,
                        std::uint64_t uploads) {
    picture_.ensure(target.width(), target.height(), true, 1, target.depthFormat());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture_.framebuffer());
    glBlitFramebuffer(0, 0, target.width(), target.height(), 0, 0, picture_.width(), picture_.height(),
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    target.bind();
    keptView_ = f;
    kept_.clear();
    for (std::size_t i = 0; i < count && i < opaque.size(); ++i)
        kept_.push_back(*opaque[i]);
    keptUploads_ = uploads;
}

void GlSceneCache::remember(const RenderFrame& f, const std::vector<const MeshDraw*>& opaque) {
    lastView_ = f;
    last_.clear();
    for (const MeshDraw* m : opaque)
        last_.push_back(*m);
    hasLast_ = true;
}

void GlSceneCache::release() {
    picture_.release();
    kept_.clear();
}

} // namespace eng
