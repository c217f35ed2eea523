#include "hud/GameplayScript.h"

#include "engine/Engine.h"
#include "players/HumanPlayer.h"

#include "cue/PoolCue.h"
#include "engine/Engine.h"
#include "engine/Time.h"

eng::Ref<GameplayScript> GameplayScript::gameScript;
float GameplayScript::powerValues = 0;

void GameplayScript::start() {
    gameScript = this;
}

void GameplayScript::OnPause(bool isPuase) {
    eng::Time::setTimeScale(isPuase ? kPausedScale : 1.0f);
    show(PausePanel, isPuase);
}

void GameplayScript::OnLevelComplete() {
    eng::Time::setTimeScale(kPausedScale);
    show(LevelCompletePanel, true);
}

void GameplayScript::GameOver() {
    eng::Time::setTimeScale(kPausedScale);
    show(LevelFailed, true);
}

void GameplayScript::OnRestart() {
    leaveTo(eng::engine().sceneIndex());
}

void GameplayScript::Home() {
    leaveTo(0);
}

void GameplayScript::AskHome() {
    // An ended match (its panel up) or a scene without the question leaves at once.
    if (!LeavePanel || shown(LevelCompletePanel) || shown(LevelFailed)) {
        Home();
        return;
    }
    // The time scale stays as the pause left it: the match waits, intact.
    show(PausePanel, false);
    show(LeavePanel, true);
}

void GameplayScript::OnLeaveCancel() {
    if (!asking()) return;
    show(LeavePanel, false);
    show(PausePanel, true);
}

bool GameplayScript::asking() const {
    return shown(LeavePanel);
}

void GameplayScript::OnShot() {
    // Only for the person in turn, and never while the shot before is still
    // being judged: a request left waiting would go off out of turn.
    for (Baizen::HumanPlayer* h : eng::engine().findObjectsOfType<Baizen::HumanPlayer>())
        if (h->myTurn() && h->mayFire()) {
            if (Baizen::PoolCue* cue = Baizen::PoolCue::poolCue.get()) cue->requestFire();
            return;
        }
}

void GameplayScript::show(const eng::Ref<eng::GameObject>& panel, bool shown) {
    if (eng::GameObject* p = panel.get()) p->setActive(shown);
}

bool GameplayScript::shown(const eng::Ref<eng::GameObject>& panel) {
    const eng::GameObject* p = panel.get();
    return p && p->activeInHierarchy();
}

void GameplayScript::leaveTo(int sceneIndex) {
    eng::Time::setTimeScale(1.0f);
    eng::engine().loadScene(sceneIndex);
}
