#include "players/PlayerSpawner.h"

#include "core/BaseGameManager.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

namespace Baizen {

void PlayerSpawner::start() {
    int humans = eng::Settings::getInt("nomHumans", 0);
    int ai = eng::Settings::getInt("nomAI", 0);
    // The match behind the menu ignores whatever the last launch stored.
    if (eng::engine().sceneIndex() == 0) {
        humans = 0;
        ai = 2;
    }
    for (int i = 1; i <= humans; ++i)
        spawnPlayer(i);
    for (int i = 0; i < ai; ++i)
        spawnAI(i);
    BaseGameManager::startGame();
}

void PlayerSpawner::spawnPlayer(int i) {
    eng::engine().instantiate("HumanPlayer" + std::to_string(i));
}

void PlayerSpawner::spawnAI(int i) {
    eng::engine().instantiate(aiToSpawn + "AIPlayer" + std::to_string(i));
}

} // namespace Baizen
