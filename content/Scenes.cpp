#include "content/Scenes.h"

#include "content/MatchScene.h"
#include "content/PlayerTemplates.h"
#include "content/SceneParts.h"
#include "content/Tables.h"
#include "engine/Engine.h"

namespace Baizen {

void registerContent(eng::Engine& engine, const SceneOptions& options) {
    registerTableTemplates(engine);
    registerPlayerTemplates(engine);
    bool screen = options.withScreen;
    engine.registerScene(SceneIndex::Menu, [screen] { buildMenuScene(screen); });
    engine.registerScene(SceneIndex::EightBall, [screen] {
        buildMatchScene(false);
        if (screen) addMatchScreen(false);
    });
    engine.registerScene(SceneIndex::NineBall, [screen] {
        buildMatchScene(true);
        if (screen) addMatchScreen(true);
    });
}

} // namespace Baizen
