#pragma once
// Table and cue surfaces. Cloth and wood are seamless left to right; the cue
// runs along v: v=0 is the tip (the CylinderZ's +z end), v=1 the butt.
#include "engine/RenderFrame.h"

#include <glm/glm.hpp>

namespace Baizen {

class SurfacePainter {
  public:
    static eng::ImagePtr felt(int size = 512);
    static eng::ImagePtr wood(int width = 512, int height = 256);
    static eng::ImagePtr pocket(int size = 64);
    static eng::ImagePtr cue(int around = 32, int along = 1024);
    /// Felt colour before noise; tests and the icon share it.
    static glm::vec3 feltColor() { return {0.07f, 0.42f, 0.20f}; }

    static eng::ImagePtr blank(int w, int h);
    static void setPixel(eng::Image& img, int x, int y, const glm::vec3& c, float alpha = 1.0f);

  private:
    static glm::vec3 cueColorAt(float along, float around);
};

} // namespace Baizen
