#pragma once
// The parts of a table that run its match: the referee of its game and the
// ball icon rack. The table templates call this while they are built.
namespace eng {
class GameObject;
}

namespace Baizen {

void addTableRules(eng::GameObject* tableRoot, bool nineBall);

} // namespace Baizen
