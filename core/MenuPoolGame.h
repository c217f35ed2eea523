#pragma once
// Keeps a computer-against-computer match running behind the menu: puts in
// the table of the stored game and replaces it after every game over there
// and on "GameToggle".
//
// A replacement is a whole new match: the players of the old table are
// removed with it (the spawner puts them at the scene root, outside the
// table), and the new table gets a spawner of its own as a child, so two
// fresh computer players play it and the next replacement takes that
// spawner away with its table. The menu scene itself needs no spawner.
#include "engine/Component.h"

#include <string>

namespace Baizen {

class MenuPoolGame : public eng::Component {
  public:
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void onButtonClickCBF(std::string buttonID);
    void onGameOver(std::string vic);

    void loadGame();
    void load(std::string str);

  private:
    static void removeTable(const std::string& name);
    static void removePlayers();
    static void addSpawner(eng::GameObject* table, const std::string& game);
};

} // namespace Baizen
