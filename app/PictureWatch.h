#pragma once
// Tells whether a frame would put a different picture on the screen than the
// one already there: the described scene, field by field, the GUI's
// triangles and the named pictures and meshes the two draw from. A still
// table then costs the window neither GPU work nor a swap.
#include "engine/RenderFrame.h"

#include <vector>

namespace Baizen {

class PictureWatch {
  public:
    /// Whether this frame, with these GUI controls (ImGuiBackend's
    /// signature), differs from the picture last drawn; true before any.
    bool changed(const eng::RenderFrame& frame, const std::vector<unsigned char>& controls) const;
    /// Records what was just drawn; takes the controls' bytes over.
    void drawn(const eng::RenderFrame& frame, std::vector<unsigned char>& controls);

  private:
    bool m_any = false;
    eng::RenderFrame m_frame;
    std::vector<unsigned char> m_controls;
    unsigned m_textures = 0, m_meshes = 0;
};

} // namespace Baizen
