#pragma once
// Plays scripted shots for the human players of a headless match, through
// the same paths a person's drag, slider and fire button take.
#include "app/Options.h"
#include "engine/Component.h"

#include <functional>
#include <vector>

namespace Baizen {

class ShotDriver : public eng::Component {
  public:
    std::vector<ScriptedShot> shots;
    std::function<void(const std::string&)> say;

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

    size_t m_next = 0;
    bool m_pending = false;
    int m_player = -1;
    double m_readyAt = 0;
    bool m_outOfShots = false;
};

} // namespace Baizen
