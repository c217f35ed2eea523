#pragma once
// Plays scripted shots for the human players of a match, through the same
// paths a person's drag, slider and fire button take; with replayEach, each
// shot's replay is played once, at normal speed, as soon as it is offered.
#include "app/Options.h"
#include "engine/Component.h"

#include <functional>
#include <vector>

namespace Baizen {

class ShotDriver : public eng::Component {
  public:
    std::vector<ScriptedShot> shots;
    std::function<void(const std::string&)> say;
    bool replayEach = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void onPlayerTurn(int playerIndex);
    /// A human was to play and no scripted shot was left.
    bool outOfShots() const { return m_outOfShots; }

  private:
    bool tableAtRest() const;
    void takeShot();
    bool placeCueBall(const ScriptedShot& s);
    /// Starts the last shot's replay when one is due and offered; true while one plays.
    bool replaying();

    size_t m_next = 0;
    bool m_pending = false;
    int m_player = -1;
    double m_readyAt = 0;
    bool m_outOfShots = false;
    bool m_replayDue = false;
};

} // namespace Baizen
