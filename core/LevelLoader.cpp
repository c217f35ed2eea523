#include "core/LevelLoader.h"

#include "core/BaseGameManager.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

namespace Baizen {
namespace {
eng::Ref<LevelLoader> g_kept;
} // namespace

void LevelLoader::start() {
    if (g_kept && g_kept.get() != this) {
        removeSelf();
        return;
    }
    g_kept = this;
    eng::engine().dontDestroyOnLoad(gameObject());
}

void LevelLoader::onEnable() {
    BaseGameManager::onConnect.add<&LevelLoader::connect>(this);
}

void LevelLoader::onDisable() {
    BaseGameManager::onConnect.remove<&LevelLoader::connect>(this);
}

void LevelLoader::connect(bool, int levelToLoad, int nomHumans, int nomAI) {
    eng::Settings::setInt("nomHumans", nomHumans);
    eng::Settings::setInt("nomAI", nomAI);
    eng::engine().loadScene(levelToLoad);
}

LevelLoader* LevelLoader::instance() {
    return g_kept.get();
}

void LevelLoader::removeSelf() {
    // Off the hub at once, not at the end of the frame; the object goes too
    // unless it carries other components that the scene still wants.
    setEnabled(false);
    eng::GameObject* go = gameObject();
    if (go->components().size() == 1 && go->children().empty()) eng::engine().destroy(go);
}

LevelLoader* LevelLoader::createForRun() {
    eng::GameObject* obj = eng::engine().createObject("LevelLoader");
    auto* loader = obj->addComponent<LevelLoader>();
    eng::engine().dontDestroyOnLoad(obj);
    return loader;
}

} // namespace Baizen
