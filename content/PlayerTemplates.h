#pragma once
// The player templates the spawner builds from: two humans and, for each
// game, two computer players, each with its fixed place in the turn order.
namespace eng {
class Engine;
}

namespace Baizen {

void registerPlayerTemplates(eng::Engine& engine);

} // namespace Baizen
