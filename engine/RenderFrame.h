#pragma once
// Plain data describing one frame to draw. The scene fills it each frame from
// its renderers, lines, screen quads and labels; a renderer backend draws it.
// Nothing here touches GL, so the game and the headless build share it.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// CPU picture, RGBA8, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    /// Bumped whenever the pixels change so a renderer re-uploads.
    int version = 0;
};
using ImagePtr = std::shared_ptr<Image>;

/// Built-in mesh shapes, all centred on the origin with unit size:
/// Sphere radius 0.5, Box 1x1x1, Cylinder radius 0.5 and height 1 along +y,
/// CylinderZ the same along +z (cue stick), Disc radius 0.5 facing +y.
enum class MeshShape { Sphere, Box, Cylinder, CylinderZ, Disc };

struct Material {
    glm::vec4 color{1.0f}; ///< multiplied with the texture
    std::string texture;   ///< name in the texture registry; empty: none
    float specular = 0.2f; ///< 0 dull felt .. 1 glossy ball
    float shininess = 32.0f;
    bool unlit = false;
    bool castsShadow = false; ///< balls: a soft contact shadow on the bed
};

struct MeshDraw {
    MeshShape shape = MeshShape::Box;
    glm::mat4 model{1.0f}; ///< world transform including size
    Material material;
};

struct LineDraw {
    std::vector<glm::vec3> points;
    glm::vec4 startColor{1.0f}, endColor{1.0f};
    float startWidth = 0.01f, endWidth = 0.01f; ///< world units
};

/// Screen-space textured quad; pixels with the origin at the bottom-left.
struct QuadDraw {
    float x = 0, y = 0, width = 0, height = 0;
    std::string texture;
    glm::vec4 tint{1.0f};
    int depth = 0; ///< larger draws later (on top)
};

/// Screen text; pixels with the origin at the bottom-left, anchor at x,y.
struct TextDraw {
    std::string text;
    float x = 0, y = 0;
    float size = 32.0f; ///< pixel height
    glm::vec4 color{1.0f};
    enum class Align { Left, Center, Right } align = Align::Center;
    int depth = 0;
};

struct RenderFrame {
    int width = 1280, height = 720; ///< framebuffer pixels
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 clearColor{0.05f, 0.06f, 0.08f, 1.0f};
    glm::vec3 lightDirection{-0.3f, -1.0f, -0.2f}; ///< towards which the light shines
    glm::vec3 lightColor{1.0f, 0.97f, 0.9f};
    glm::vec3 ambient{0.25f, 0.25f, 0.28f};
    bool fog = false;
    glm::vec4 fogColor{0.05f, 0.06f, 0.08f, 1.0f};
    float fogDensity = 0.08f;
    bool bloom = false;
    int quality = 2; ///< 0 low, 1 medium, 2 high
    std::vector<MeshDraw> meshes;
    std::vector<LineDraw> lines;
    std::vector<QuadDraw> quads;
    std::vector<TextDraw> texts;
};

/// Named pictures shared by content and renderer ("GUI/GUI_ball01", "felt", ...).
class Textures {
  public:
    static void put(const std::string& name, ImagePtr img);
    static ImagePtr get(const std::string& name);
    static bool has(const std::string& name);
    static void clear();
};

} // namespace eng
