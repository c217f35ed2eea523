#pragma once
// The picture shown the moment the window exists, while the first real
// screen is still being made: the cloth's green with the game's title in
// gold, in blocky capitals. It is drawn with clears alone (the whole window,
// then one scissored clear per block of the title): no program to compile,
// no texture to paint or upload, so it costs milliseconds even on a software
// renderer whose every new program is compiled at its first draw.
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace eng {

/// The launch picture's colours.
struct LaunchLook {
    glm::vec3 cloth{0.07f, 0.42f, 0.20f};
    glm::vec3 title{0.93f, 0.78f, 0.42f};
    glm::vec3 shadow{0.02f, 0.12f, 0.06f};
};

class GlLaunchPicture {
  public:
    /// Draws into the window's framebuffer (0), width x height pixels; the
    /// caller swaps. Needs a current context; false for an empty window.
    static bool draw(int width, int height, const std::string& title, const LaunchLook& look = LaunchLook{});

    /// The title's blocks as two triangles each (x, y pairs in pixels, origin
    /// at the bottom left, whole pixels), centred a little above the middle
    /// and about a seventh of the height tall, capped so it fits the width.
    static std::vector<float> titleTriangles(const std::string& title, int width, int height);
};

} // namespace eng
