#pragma once
// The picture shown the moment the window exists, while the first real
// screen is still being made: the cloth's green with the game's title in
// gold. It is one tiny program and one draw of plain triangles (the title's
// blocks), with no texture to paint or upload, so it costs milliseconds even
// on a software renderer whose every new program is compiled at first draw.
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
    /// caller swaps. Needs a current context; false when GL refused the program.
    static bool draw(bool gles, int width, int height, const std::string& title,
                     const LaunchLook& look = LaunchLook{});

    /// The title's blocks as triangles (x, y pairs in pixels, origin at the
    /// bottom left), centred a little above the middle and about a seventh of
    /// the height tall, capped so it fits the width.
    static std::vector<float> titleTriangles(const std::string& title, int width, int height);
};

} // namespace eng
