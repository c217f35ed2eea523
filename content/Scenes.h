#pragma once
// Everything the game builds in code at start-up: the table and player
// templates and the three scenes (0 menu, 1 8-ball, 2 9-ball).
namespace eng {
class Engine;
}

namespace Baizen {

struct SceneOptions {
    bool withScreen = false; ///< add the match screen, sound and display parts
};

void registerContent(eng::Engine& engine, const SceneOptions& options = {});

/// Scene indices.
struct SceneIndex {
    static constexpr int Menu = 0;
    static constexpr int EightBall = 1;
    static constexpr int NineBall = 2;
};

} // namespace Baizen
