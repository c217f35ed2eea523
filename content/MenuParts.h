#pragma once
// The menu's panels, built in code: main, options, match set-up, game
// selection and quit confirmation, with the touch buttons that MainMenuState
// answers (named by their identifiers), the standard-UI buttons bound to
// MainmenuScripts, MainMenuState and SetupPanelBack, and the pictures of the
// opponent and quality choices. Every panel fills the shared layout's
// reference panel box (580 x 430) at the screen's centre, in two columns and
// five rows, scaled to the window by ScreenLayout.
namespace eng {
class GameObject;
}

namespace Baizen {

class MenuParts {
  public:
    /// "MenuUi": the controllers and every panel below, wired together. The
    /// main panel is shown, the others hidden.
    static eng::GameObject* build(eng::GameObject* parent = nullptr);

    /// "MainPanel": the big "8BallButton" and "9BallButton", "Options",
    /// "HowToPlay" (the How to play panel in its place) and "GameToggle";
    /// standard-UI "More games", "Rate us", "Privacy" and "Quit". The touch
    /// "SinglePlayer" and the standard-UI "Play" (game selection) are built
    /// and wired but hidden, so the game is chosen once.
    static eng::GameObject* buildMainPanel(eng::GameObject* menu);
    /// "OptionsPanel": "GraphicsToggle" (quality picture) and "OptionsBack";
    /// standard-UI "Sound" (the sound switch), "Mute all" (global pause),
    /// "BatterySaver" (30 frames a second) and "CueBallPath" (the stored
    /// switch of the cue ball's path line), each captioned with the state it
    /// switches.
    static eng::GameObject* buildOptionsPanel(eng::GameObject* menu);
    /// "ConfigPanel", titled with the chosen game: the standard-UI opponent
    /// choices "Enemies0".."Enemies2" (the stored one marked), "StartUi" and
    /// "SetupBackUi". The touch "Player2Toggle", "StartGame" and "SetupBack"
    /// are built and wired but hidden, so each action shows once.
    static eng::GameObject* buildConfigPanel(eng::GameObject* menu);
    /// "ModeSelection": standard-UI "8 Ball", "9 Ball" and "Back".
    static eng::GameObject* buildModeSelection(eng::GameObject* menu);
    /// "QuitPanel": standard-UI "Quit" and "Stay".
    static eng::GameObject* buildQuitPanel(eng::GameObject* menu);

    /// Paints "menu/enemy0".."menu/enemy2" (alone, against the computer, two
    /// players) and "menu/quality0".."menu/quality2" (one to three bars lit),
    /// each a captioned button face, once per run.
    static void paintPictures();
    static const char* enemyPicture(int choice);
    static const char* qualityPicture(int level);

  private:
    static void wire(eng::GameObject* menu);
};

} // namespace Baizen
