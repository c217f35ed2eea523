#include "content/PlayerTemplates.h"

#include "content/TableGeometry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "players/AIPlayer8Ball.h"
#include "players/AIPlayer9Ball.h"
#include "players/HumanPlayer.h"

#include <string>

namespace Baizen {

namespace {
// Roughly a third of a degree per pixel dragged at 60 frames a second: the
// mouse axis reads 0.1 per pixel, a finger's movement reads whole pixels.
constexpr float kMouseTurnSpeed = 180.0f;
constexpr float kTouchTurnSpeed = 18.0f;

float turnSpeed() {
    eng::RuntimePlatform p = eng::Input::platform();
    bool touch = p == eng::RuntimePlatform::Android || p == eng::RuntimePlatform::IPhonePlayer;
    return touch ? kTouchTurnSpeed : kMouseTurnSpeed;
}

void registerHuman(eng::Engine& engine, const std::string& name, int index, const std::string& shown) {
    engine.registerTemplate(name, [name, index, shown] {
        eng::GameObject* root = eng::engine().createObject(name);
        HumanPlayer* p = root->addComponent<HumanPlayer>();
        p->playerIndex = index;
        p->playerName = shown;
        p->rotationSpeed = turnSpeed();
        // Dragging the cue ball by hand must not turn it as well.
        p->layermask = Layers::bit(Layers::Ball);
        return root;
    });
}

template <class Variant>
void registerAI(eng::Engine& engine, const std::string& name, int index, const std::string& shown) {
    engine.registerTemplate(name, [name, index, shown] {
        eng::GameObject* root = eng::engine().createObject(name);
        Variant* p = root->addComponent<Variant>();
        p->playerIndex = index;
        p->playerName = shown;
        p->aiWaitTime = 1.0f;
        p->layerMask = Layers::bit(Layers::Ball);
        return root;
    });
}
} // namespace

void registerPlayerTemplates(eng::Engine& engine) {
    registerHuman(engine, "HumanPlayer1", 0, "Player 1");
    registerHuman(engine, "HumanPlayer2", 1, "Player 2");
    registerAI<AIPlayer8Ball>(engine, "8BallAIPlayer0", 1, "Computer");
    registerAI<AIPlayer8Ball>(engine, "8BallAIPlayer1", 0, "Computer 2");
    registerAI<AIPlayer9Ball>(engine, "9BallAIPlayer0", 1, "Computer");
    registerAI<AIPlayer9Ball>(engine, "9BallAIPlayer1", 0, "Computer 2");
}

} // namespace Baizen
