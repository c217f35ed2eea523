// The built match screen on a real 8-ball table with a person to play: no
// control covers another, the ball rack or the person's own fire button and
// power slider, and an open panel keeps the buttons beneath it from firing.
#include "TestSupport.h"

#include "content/MatchPanels.h"
#include "content/MatchScene.h"
#include "content/PlayerTemplates.h"
#include "content/Tables.h"
#include "core/BaseGameManager.h"
#include "cue/PoolCue.h"
#include "engine/Input.h"
#include "engine/Renderers.h"
#include "engine/UiButton.h"
#include "engine/platform/ImGuiBackend.h"
#include "hud/TouchButton2.h"
#include "players/HumanPlayer.h"

#include <string>
#include <vector>

namespace {

/// A named pixel rectangle, origin at the bottom-left.
struct Area {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    bool overlaps(const Area& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

class MatchScreenLayoutTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Baizen::registerTableTemplates(*engine);
        Baizen::registerPlayerTemplates(*engine);
        engine->registerScene(1, [] {
            Baizen::buildMatchScene(false);
            Baizen::MatchPanels::build();
        });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        eng::Time::setTimeScale(1.0f);
    }
    // Person against computer, up to the person's first turn.
    void openMatch(int width, int height) {
        eng::Screen::setSize(width, height);
        eng::Settings::setInt("nomHumans", 1);
        eng::Settings::setInt("nomAI", 1);
        engine->loadSceneNow(1);
        ASSERT_TRUE(engine->runUntil([&] { return human() && human()->myTurn(); }, 5.0f));
        frames(2);
    }
    Baizen::HumanPlayer* human() const { return engine->findObjectOfType<Baizen::HumanPlayer>(); }

    // Everything that takes the pointer or shows the rack, as drawn now.
    std::vector<Area> areas() const {
        std::vector<Area> out;
        for (Baizen::TouchButton2* b : engine->findObjectsOfType<Baizen::TouchButton2>()) {
            Baizen::TouchButton2::Rect z = b->getTouchZone();
            out.push_back({b->gameObject()->name(), z.x, z.y, z.width, z.height});
        }
        for (eng::UiButton* b : engine->findObjectsOfType<eng::UiButton>()) {
            if (b->gameObject()->name() == "Shield") continue;
            Area a{b->gameObject()->name()};
            b->screenRect(a.x, a.y, a.w, a.h);
            out.push_back(a);
        }
        std::vector<eng::ScreenQuad*> icons;
        if (eng::GameObject* rack = engine->find("BallIcons")) rack->getComponentsInChildren(icons);
        for (eng::ScreenQuad* q : icons) {
            Area a{"icon " + q->gameObject()->name()};
            q->screenRect(a.x, a.y, a.w, a.h);
            out.push_back(a);
        }
        addGuiControls(out);
        return out;
    }
    // The person's controls, from the GUI pass's own rectangles (top-left origin).
    void addGuiControls(std::vector<Area>& out) const {
        const float H = float(eng::Screen::height());
        for (const eng::GuiCall& c : gui.calls) {
            if (c.kind == eng::GuiCall::Kind::Button) {
                out.push_back(
                    {"fire button", c.rect.x, H - c.rect.y - c.rect.height, c.rect.width, c.rect.height});
                continue;
            }
            // As drawn: at most this tall, its knob reaching past both ends.
            const float h = std::min(c.rect.height, eng::ImGuiBackend::kMaxSliderHeight), knob = 0.62f * h;
            out.push_back({"power slider", c.rect.x - knob, H - c.rect.y - h, c.rect.width + 2 * knob, h});
        }
    }

    void click(const std::string& name) {
        eng::GameObject* go = engine->find(name);
        ASSERT_NE(go, nullptr) << name;
        float x, y, w, h;
        go->getComponent<eng::UiButton>()->screenRect(x, y, w, h);
        eng::InputFrame f;
        f.mousePosition = {x + 0.5f * w, y + 0.5f * h};
        f.mouseDown = f.mouseHeld = true;
        engine->setInput(f);
        frames(1);
        f.mouseDown = f.mouseHeld = false;
        f.mouseUp = true;
        engine->setInput(f);
        frames(1);
        engine->setInput({});
        frames(1);
    }
    bool shown(const std::string& name) const {
        eng::GameObject* go = engine->find(name);
        return go && go->activeInHierarchy();
    }
    Baizen::PoolCue::State cueState() const { return Baizen::PoolCue::poolCue->state(); }
};

TEST_F(MatchScreenLayoutTest, NoControlCoversAnotherTheRackOrThePersonsControls) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        openMatch(w, h);
        const std::vector<Area> all = areas();
        int fire = 0, slider = 0, icons = 0;
        for (const Area& a : all) {
            fire += a.name == "fire button";
            slider += a.name == "power slider";
            icons += a.name.rfind("icon ", 0) == 0;
        }
        ASSERT_EQ(fire, 1);
        ASSERT_EQ(slider, 1);
        ASSERT_EQ(icons, 15);
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const bool bothIcons =
                    all[i].name.rfind("icon ", 0) == 0 && all[j].name.rfind("icon ", 0) == 0;
                if (!bothIcons) {
                    EXPECT_FALSE(all[i].overlaps(all[j])) << all[i].name << " and " << all[j].name;
                }
            }
        for (const Area& a : all)
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= float(w) && a.y + a.h <= float(h))
                << a.name << " off screen";
    }
}

TEST_F(MatchScreenLayoutTest, AnOpenPanelKeepsTheShotAndPauseBeneathItFromFiring) {
    openMatch(1280, 720);
    click("PauseUi");
    ASSERT_TRUE(shown("PausePanelUi"));
    click("Shoot");
    frames(2);
    EXPECT_EQ(cueState(), Baizen::PoolCue::ROTATE) << "no shot while paused";
    click("Resume");
    EXPECT_FALSE(shown("PausePanelUi"));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);

    Baizen::BaseGameManager::gameover("Player 1 Wins!");
    frames(1);
    ASSERT_TRUE(shown("LevelCompletePanel"));
    click("PauseUi");
    EXPECT_FALSE(shown("PausePanelUi")) << "the pause panel stays shut over the result";
    EXPECT_EQ(eng::Time::timeScale(), 0.000001f);
    click("LevelCompletePanelRestart");
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "the end panel's own buttons still work";
}

TEST_F(MatchScreenLayoutTest, WithNoPanelOpenTheShotButtonFires) {
    openMatch(1280, 720);
    click("Shoot");
    frames(2);
    EXPECT_EQ(cueState(), Baizen::PoolCue::ROLL);
}

} // namespace
