#include "app/PictureWatch.h"

namespace Baizen {

bool PictureWatch::changed(const eng::RenderFrame& frame, const std::vector<unsigned char>& controls) const {
    return !m_any || eng::Textures::generation() != m_textures || eng::Meshes::generation() != m_meshes ||
           controls != m_controls || !(frame == m_frame);
}

void PictureWatch::drawn(const eng::RenderFrame& frame, std::vector<unsigned char>& controls) {
    m_any = true;
    m_frame = frame;
    m_controls.swap(controls);
    m_textures = eng::Textures::generation();
    m_meshes = eng::Meshes::generation();
}

} // namespace Baizen
