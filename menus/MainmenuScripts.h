#pragma once
// The standard-UI side of the menu: game and opponent choice, the global
// sound pause, quitting and the outbound links. Starting a match is left to
// MainMenuState.
#include "engine/Component.h"
#include "engine/UiButton.h"

#include <vector>

class MainmenuScripts : public eng::Component {
  public:
    eng::Ref<eng::GameObject> mainmenu;
    eng::Ref<eng::GameObject> ModeSelection;
    eng::Ref<eng::GameObject> ComfigrationMode;
    eng::Ref<eng::GameObject> QuitPanels;
    std::vector<eng::Ref<eng::UiButton>> EnemiesBtn;

    void start() override;

    void Enemies(int values);
    void On8BallSelect();
    void On9BallSelect();
    void OnSound();
    void OnApplicationQ();
    void MoreGames();
    void OnRateUs();
    void OnPrivacy();

  private:
    void selectGame(int gameType);
    static void show(const eng::Ref<eng::GameObject>& panel, bool shown);
    static void open(const char* url);
};
