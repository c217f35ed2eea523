#include "content/SceneParts.h"

#include "core/LevelLoader.h"
#include "core/MenuPoolGame.h"
#include "engine/Camera.h"
#include "engine/Engine.h"

#include <glm/gtc/quaternion.hpp>

namespace Baizen {
namespace {
void addLoader() {
    eng::GameObject* o = eng::engine().createObject("LevelLoader");
    o->addComponent<LevelLoader>();
}

void addMenuCamera() {
    eng::GameObject* obj = eng::engine().createObject("Main Camera");
    obj->setPosition(glm::vec3(0.0f, 1.6f, 0.0f));
    glm::quat down = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    glm::quat across = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    obj->setRotation(across * down);
    obj->addComponent<eng::Camera>();
}
} // namespace

void buildMenuScene(bool) {
    addLoader();
    addMenuCamera();
    eng::engine().createObject("MenuPoolGame")->addComponent<MenuPoolGame>();
}

void addMatchScreen(bool) {}

} // namespace Baizen
