#pragma once
// The picture shown the moment the window exists, while the first real
// screen is still being made: the cloth's green with the game's title in
// gold, in blocky capitals. It is a clear of the whole window and one copy of
// the title, painted here: no program to compile, so it costs milliseconds
// even on a software renderer whose every new program is compiled at its
// first draw (a scissored clear would be one). The title is painted upside
// down in the window's pixel order, which lets Mesa copy it as memory (see
// GlRenderTarget.h).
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

    /// The title with its drop shadow on cloth: a box of the window (x, y
    /// its bottom left corner, origin at the bottom left) and its pixels,
    /// four bytes each, the box's top row first. Blue first when bgra.
    struct TitlePicture {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<unsigned char> pixels;
    };
    static TitlePicture paintTitle(const std::string& title, int width, int height, const LaunchLook& look,
                                   bool bgra);
};

} // namespace eng
