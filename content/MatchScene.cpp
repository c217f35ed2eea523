#include "content/MatchScene.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "players/PlayerSpawner.h"
#include "table/ShotReplay.h"

#include <glm/gtc/quaternion.hpp>

namespace Baizen {

namespace {
// High enough that the whole 9-ft bed with its rails fills a landscape screen.
constexpr float kCameraHeight = 1.6f;

} // namespace

eng::GameObject* addTableCamera(float height) {
    eng::GameObject* obj = eng::engine().createObject("Main Camera");
    obj->setPosition(glm::vec3(0.0f, height, 0.0f));
    // Look straight down, with the table's long axis across the screen.
    glm::quat down = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    glm::quat across = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    obj->setRotation(across * down);
    obj->addComponent<eng::Camera>();
    return obj;
}

eng::GameObject* buildMatchScene(bool nineBall) {
    eng::GameObject* table = eng::engine().instantiate(nineBall ? "9Ball" : "8Ball");
    addTableCamera(kCameraHeight);
    eng::GameObject* spawnerObj = eng::engine().createObject("PlayerSpawner");
    PlayerSpawner* spawner = spawnerObj->addComponent<PlayerSpawner>();
    spawner->aiToSpawn = nineBall ? "9Ball" : "8Ball";
    // Every match keeps its last shot to replay, with a screen or without.
    eng::engine().createObject("ShotReplay")->addComponent<ShotReplay>();
    return table;
}

} // namespace Baizen
