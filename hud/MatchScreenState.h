#pragma once
// Keeps what the match screen shows true to the game's state:
// - a pause made by the touch pause (time scale 0) opens the paused panel,
//   so the screen says so and offers Resume; pressing the touch pause again,
//   or Resume, closes it;
// - Escape pauses through the standard-UI panel and, while paused either
//   way, resumes;
// - while a panel holds the screen (paused, game over) the immediate-mode
//   controls beneath it (power slider, fire button) are neither drawn nor
//   pressable;
// - in a window too small for a panel and the top band side by side, the
//   top band's controls and the banner that an open panel would lie under
//   are hidden until it closes, so nothing covers the panel or its title;
// - while a replay plays, the shot controls (power slider, fire button and
//   its caption) and the view button, which would do nothing then, are
//   hidden, and the replay's badge stands in the turn banner's place;
// - the question of leaving a match replaces the paused panel: Escape takes
//   it back to the paused panel, and play resumed beneath it closes it;
// - How to play opens in the paused panel's place, as the question does:
//   Escape closes it back to the paused panel, play resumed beneath closes it;
// - game over hides the turn banner;
// - the first turn of a match is announced like every later one;
// - the fire button's caption shows only while a person may shoot.
#include "engine/Component.h"

#include <string>
#include <vector>

namespace Baizen {

class MatchScreenState : public eng::Component {
  public:
    eng::Ref<eng::GameObject> banner;              ///< the turn banner (a TextLabel on it)
    eng::Ref<eng::GameObject> fireCaption;         ///< the caption of the fire button
    eng::Ref<eng::GameObject> pausePanel;          ///< the standard-UI paused panel
    std::vector<eng::Ref<eng::GameObject>> panels; ///< panels that hold the whole screen
    /// The top band's buttons, by their slot (ScreenLayout::topControl).
    std::vector<eng::Ref<eng::GameObject>> topControls;
    eng::Ref<eng::GameObject> viewButton; ///< among topControls: hidden during a replay
    /// The How to play panel, opened from the paused panel in its place.
    eng::Ref<eng::GameObject> howToPlay;

    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    void onGameOver(std::string results);
    void onPlayerTurn(int playerIndex);

  private:
    void followTouchPause();
    void answerEscape();
    void clearThePanel();
    bool panelOpen() const;
    bool personMayShoot() const;
    bool helpOpen() const;

    bool m_gameOver = false;
    bool m_announced = false; ///< a banner has been shown this match
    bool m_openedForTouch = false;
    std::vector<bool> m_hiddenUnderPanel; ///< by slot, the banner last: hidden here, to be shown again
};

} // namespace Baizen
