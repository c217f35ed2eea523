// The real menu scene: its table and computer players are replaced together
// after a game over and on "GameToggle", and the new match plays on.
#include "TestSupport.h"

#include "content/Scenes.h"
#include "core/BaseGameManager.h"
#include "core/LevelLoader.h"
#include "players/BasePlayer.h"

#include <string>
#include <vector>

using Baizen::BaseGameManager;
using Baizen::BasePlayer;

namespace {

class MenuMatchTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Baizen::registerContent(*engine);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (eng::GameObject* o : engine->objects())
            if (o->name() == name && !o->isDestroying()) ++n;
        return n;
    }
    std::vector<BasePlayer*> livePlayers() const {
        std::vector<BasePlayer*> out;
        for (BasePlayer* p : engine->findObjectsOfType<BasePlayer>())
            if (p->isActiveAndEnabled()) out.push_back(p);
        return out;
    }
    // One table of the game, two computer players of that game, and a shot
    // under way within a few seconds: the match goes on.
    void expectRunningMatchOf(const std::string& game) {
        frames(2);
        EXPECT_EQ(count(game), 1);
        EXPECT_EQ(count(game == "8Ball" ? "9Ball" : "8Ball"), 0);
        std::vector<BasePlayer*> players = livePlayers();
        ASSERT_EQ(players.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(players[size_t(i)]->gameObject()->name(), game + "AIPlayer" + std::to_string(i));
            EXPECT_FALSE(players[size_t(i)]->gameOver());
        }
        eng::Ref<BasePlayer> a(players[0]), b(players[1]);
        auto shooting = [&] { return (a && a->fired()) || (b && b->fired()); };
        EXPECT_TRUE(engine->runUntil(shooting, 5.0f)) << game;
    }
};

TEST_F(MenuMatchTest, TableAndPlayersAreReplacedTogether) {
    engine->loadSceneNow(0);
    expectRunningMatchOf("9Ball");
    std::vector<eng::Ref<BasePlayer>> before;
    for (BasePlayer* p : livePlayers())
        before.emplace_back(p);

    BaseGameManager::gameover("9BallAIPlayer0 Wins!");
    expectRunningMatchOf("9Ball");
    for (auto& old : before)
        EXPECT_FALSE(old) << "an old player stayed";

    eng::Settings::setInt("GameType", 0);
    BaseGameManager::buttonPress("GameToggle");
    expectRunningMatchOf("8Ball");

    // Back from a match: still one loader, and the menu's match starts afresh.
    BaseGameManager::connect(true, 1, 1, 0);
    frames(2);
    BaseGameManager::connect(true, 0, 0, 0);
    expectRunningMatchOf("8Ball");
    EXPECT_EQ(count("LevelLoader"), 1);
}

} // namespace
