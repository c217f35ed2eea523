#pragma once
// The parts of a game scene that run without a screen: the table of the
// chosen game, a camera looking down on it, the player spawner and the
// replay of the last shot.
namespace eng {
class GameObject;
}

namespace Baizen {

/// The main camera, high above the table's centre looking straight down.
eng::GameObject* addTableCamera(float height);

/// Returns the table's root object (nullptr if its template is missing).
eng::GameObject* buildMatchScene(bool nineBall);

} // namespace Baizen
