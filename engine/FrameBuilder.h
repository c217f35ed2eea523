#pragma once
// Describes the live scene as a RenderFrame: camera, meshes, lines, quads, labels.
#include "engine/RenderFrame.h"

namespace eng {

class FrameBuilder {
  public:
    static void build(RenderFrame& out);
};

} // namespace eng
