// The practice table: try again, set-up drags, and positions saved by name.
#include "ChildProcess.h"
#include "TestSupport.h"

#include "app/LayoutFile.h"
#include "app/PositionStore.h"
#include "app/PracticeTable.h"
#include "content/Scenes.h"
#include "content/TableGeometry.h"
#include "core/BaseGameManager.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "referee/PoolGameScript.h"
#include "table/WhiteBall.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace Baizen;
namespace fs = std::filesystem;

namespace {
constexpr float R = TableGeometry::ballRadius;

class PracticeTableTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dataHome = fs::temp_directory_path() / ("baizen-practice-" + std::to_string(::getpid()));
        fs::remove_all(dataHome);
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        eng::Settings::setInt("nomHumans", 1);
        eng::Settings::setInt("nomAI", 0);
        registerContent(*engine, SceneOptions{true});
        practice = PracticeTable::install();
        engine->loadSceneNow(SceneIndex::EightBall);
        frames(3);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fs::remove_all(dataHome);
        ::unsetenv("XDG_DATA_HOME");
    }
    WhiteBall* white() const { return engine->findObjectOfType<WhiteBall>(); }
    PoolBall* ball(int n) const {
        for (PoolBall* b : engine->findObjectsOfType<PoolBall>())
            if (b->ballIndex == n && b->ballType != PoolBall::WHITE) return b;
        return nullptr;
    }
    /// Runs until the new table of a put-back has its position.
    void awaitPutBack() {
        ASSERT_TRUE(engine->runUntil([&] { return !practice->puttingBack(); }, 2.0f));
        frames(1);
    }
    static void expectSame(const Layout& want, const Layout& got) {
        ASSERT_TRUE(want.cueBall && got.cueBall);
        EXPECT_EQ(*want.cueBall, *got.cueBall);
        ASSERT_EQ(want.balls.size(), got.balls.size());
        for (auto& [n, p] : want.balls) {
            ASSERT_TRUE(got.balls.count(n)) << "ball " << n;
            EXPECT_EQ(p, got.balls.at(n)) << "ball " << n;
        }
    }
    fs::path dataHome;
    PracticeTable* practice = nullptr;
};
} // namespace

TEST_F(PracticeTableTest, TryAgainPutsEveryBallBackAfterAShotThatPotsAndScatters) {
    ASSERT_TRUE(PracticeTable::inPractice());
    EXPECT_FALSE(practice->tryAgain()) << "nothing to try again before a shot";
    // A combination on one line into the corner pocket: the cue ball drives
    // ball 2 into ball 1, which drops; the cue ball and ball 2 roll on.
    glm::vec2 mouth = TableGeometry::pockets()[0].centre;
    glm::vec2 in = -glm::normalize(glm::vec2(mouth.x, mouth.y * 0.5f));
    auto put = [](PoolBall* b, glm::vec2 p) {
        b->gameObject()->setPosition({p.x, TableGeometry::ballY, p.y});
    };
    put(ball(1), mouth + in * 0.15f);
    put(ball(2), mouth + in * 0.30f);
    put(white(), mouth + in * 0.7f);
    frames(1);
    Layout before = Layout::ofTable();
    white()->fireBall(glm::normalize(glm::vec3(-in.x, 0, -in.y)) * 0.8f);
    auto* referee = engine->findObjectOfType<PoolGameScript>();
    int judged = referee->turnCounter();
    ASSERT_TRUE(engine->runUntil([&] { return referee->turnCounter() > judged; }, 40.0f));
    ASSERT_EQ(ball(1), nullptr) << "the shot should pot ball 1";
    Layout after = Layout::ofTable();
    EXPECT_NE(after.balls.at(2), before.balls.at(2)) << "ball 2 should have moved";
    EXPECT_NE(*after.cueBall, *before.cueBall) << "the cue ball should have moved";
    expectSame(before, *practice->beforeLastShot());

    ASSERT_TRUE(practice->tryAgain());
    awaitPutBack();
    expectSame(before, Layout::ofTable());
    for (PoolBall* b : engine->findObjectsOfType<PoolBall>())
        EXPECT_NE(b->state(), PoolBall::ROLL) << b->name();
    // The rules start afresh from that position: the person to play, nothing judged yet.
    referee = engine->findObjectOfType<PoolGameScript>();
    EXPECT_EQ(referee->turnCounter(), 0);
    EXPECT_EQ(referee->playerTurn(), 0);
    EXPECT_FALSE(referee->foulFlag());
    // The same shot can be tried from there again, and again.
    ASSERT_TRUE(practice->tryAgain());
    awaitPutBack();
    expectSame(before, Layout::ofTable());
}

TEST_F(PracticeTableTest, SetUpDragRefusesOverlapsAndPlacesOffTheCloth) {
    PoolBall* b = ball(5);
    EXPECT_FALSE(practice->moveBall(b, {0.2f, 0.3f})) << "balls move only in set-up";
    ASSERT_TRUE(practice->setSetUp(true));
    // A neighbour alone in the head half, clear of the rack and the cue ball.
    glm::vec2 other{-0.3f, -0.2f};
    ASSERT_TRUE(practice->moveBall(ball(9), other));
    struct Case {
        const char* what;
        glm::vec2 at;
        bool ok;
    } cases[] = {
        {"a free place", {0.2f, -0.3f}, true},
        {"overlapping another ball", other + glm::vec2(1.5f * R, 0), false},
        {"just touching another ball", other + glm::vec2(2.0f * R + 1e-4f, 0), true},
        {"into the cushion", {TableGeometry::halfWidth - 0.5f * R, 0.0f}, false},
        {"beyond the end rail", {0.0f, -TableGeometry::halfLength - R}, false},
    };
    for (const Case& c : cases) {
        glm::vec3 was = b->gameObject()->position();
        EXPECT_EQ(practice->moveBall(b, c.at), c.ok) << c.what;
        glm::vec3 now = b->gameObject()->position();
        if (c.ok)
            EXPECT_EQ(glm::vec2(now.x, now.z), c.at) << c.what;
        else
            EXPECT_EQ(now, was) << c.what << ": a refused place leaves the ball where it was";
    }
    // Remove and restore.
    practice->pick(white());
    EXPECT_FALSE(practice->removePicked()) << "the cue ball stays on the table";
    practice->pick(b);
    ASSERT_TRUE(practice->removePicked());
    frames(1);
    EXPECT_EQ(ball(5), nullptr);
    ASSERT_TRUE(practice->restoreBalls());
    awaitPutBack();
    ASSERT_NE(ball(5), nullptr);
    EXPECT_TRUE(practice->inSetUp()) << "a restore keeps the table in set-up";
}

TEST_F(PracticeTableTest, BallsFollowAMouseOrAFingerAndStopShortOfAnother) {
    ASSERT_TRUE(practice->setSetUp(true));
    frames(300); // the camera settles over the whole table
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto screenOf = [&](glm::vec2 p) {
        return glm::vec2(cam->worldToScreenPoint({p.x, TableGeometry::ballY, p.y}));
    };
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        auto input = [&](glm::vec2 at, bool down, bool held) {
            eng::InputFrame f;
            if (touch) {
                eng::Touch t;
                t.phase = down   ? eng::TouchPhase::Began
                          : held ? eng::TouchPhase::Moved
                                 : eng::TouchPhase::Ended;
                t.position = at;
                f.touches.push_back(t);
            } else {
                f.mouseDown = down;
                f.mouseHeld = held;
                f.mouseUp = !held;
                f.mousePosition = at;
            }
            engine->setInput(f);
            frames(1);
        };
        // Pressed on the ball, moved in small steps to `to`, let go there.
        auto drag = [&](PoolBall* b, glm::vec2 to) {
            glm::vec3 p = b->gameObject()->position();
            glm::vec2 from{p.x, p.z};
            input(screenOf(from), true, true);
            for (int i = 1; i <= 40; ++i)
                input(screenOf(glm::mix(from, to, i / 40.0f)), false, true);
            input(screenOf(to), false, false);
        };
        PoolBall* b = ball(touch ? 6 : 5);
        glm::vec2 free{touch ? -0.2f : 0.2f, -0.3f};
        drag(b, free);
        EXPECT_EQ(practice->picked(), b);
        glm::vec3 now = b->gameObject()->position();
        EXPECT_NEAR(now.x, free.x, 0.002f);
        EXPECT_NEAR(now.z, free.y, 0.002f);
        // Dragged on through the cue ball: it stays where it last stood free.
        glm::vec3 c = white()->gameObject()->position();
        drag(b, {c.x, c.z});
        now = b->gameObject()->position();
        EXPECT_GE(glm::distance(glm::vec2(now.x, now.z), glm::vec2(c.x, c.z)), 2.0f * R);
        EXPECT_LT(glm::distance(glm::vec2(now.x, now.z), glm::vec2(c.x, c.z)), 2.5f * R)
            << "the ball should have come up to the cue ball on the way";
        engine->setInput({});
    }
}

TEST_F(PracticeTableTest, NoShotGoesOffInSetUpAndSpaceShootsAgainAfterIt) {
    ASSERT_TRUE(practice->setSetUp(true));
    auto pressSpaceAndFire = [&] {
        eng::InputFrame f;
        f.keyDown[int(eng::Key::Space)] = true;
        engine->setInput(f);
        gui.pressNextButton = true;
        frames(1);
        engine->setInput({});
        frames(30);
    };
    pressSpaceAndFire();
    EXPECT_FALSE(white()->isRolling());
    EXPECT_FALSE(practice->beforeLastShot().has_value());
    ASSERT_TRUE(practice->setSetUp(false));
    frames(5);
    pressSpaceAndFire();
    EXPECT_TRUE(practice->beforeLastShot().has_value()) << "the shot should have gone off";
    EXPECT_FALSE(practice->setSetUp(true)) << "set-up waits for the balls to stop";
}

TEST_F(PracticeTableTest, ControlsShowOnlyInAPracticeMatchThatIsNotPaused) {
    eng::GameObject* controls = engine->find("PracticeControls");
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->activeSelf());
    eng::Time::setTimeScale(0.0f);
    frames(1);
    EXPECT_FALSE(controls->activeSelf()) << "paused";
    eng::Time::setTimeScale(1.0f);
    eng::Settings::setInt("nomAI", 1);
    engine->loadSceneNow(SceneIndex::EightBall);
    frames(2);
    EXPECT_FALSE(controls->activeSelf()) << "against the computer";
    eng::Settings::setInt("nomAI", 0);
    engine->loadSceneNow(SceneIndex::Menu);
    frames(2);
    EXPECT_FALSE(controls->activeSelf()) << "in the menu";
}

TEST_F(PracticeTableTest, SavedPositionLoadsBackExactly) {
    ASSERT_TRUE(practice->setSetUp(true));
    ASSERT_TRUE(practice->moveBall(ball(3), {0.123456f, -0.654321f}));
    practice->pick(ball(7));
    ASSERT_TRUE(practice->removePicked());
    frames(1);
    Layout saved = Layout::ofTable();
    ASSERT_TRUE(practice->savePosition("drill_1"));
    fs::path file = dataHome / "baizen/positions/drill_1.json";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(PositionStore::names(), std::vector<std::string>{"drill_1"});

    // The file is a --layout file as it stands.
    Layout read;
    std::string error;
    ASSERT_TRUE(Layout::load(file.string(), false, read, error)) << error;
    expectSame(saved, read);

    practice->setSetUp(false);
    engine->loadSceneNow(SceneIndex::EightBall); // a fresh rack
    frames(3);
    ASSERT_TRUE(practice->loadPosition("drill_1")) << practice->message();
    awaitPutBack();
    expectSame(saved, Layout::ofTable());
}

// Save asks for a name and takes it from the keyboard; what a file name of
// the folder may not hold never gets into it.
TEST_F(PracticeTableTest, ATypedNameNamesTheSavedPosition) {
    ASSERT_TRUE(practice->setSetUp(true));
    auto type = [&](const std::string& text, eng::Key key = eng::Key::Count) {
        eng::InputFrame f;
        f.text = text;
        if (key != eng::Key::Count) f.keyDown[int(key)] = f.keyHeld[int(key)] = true;
        engine->setInput(f);
        frames(1);
        engine->setInput({});
        frames(1);
    };
    BaseGameManager::buttonPress("SavePosition");
    ASSERT_TRUE(practice->naming());
    type("../my br");
    type("eakX", eng::Key::Backspace);
    EXPECT_EQ(practice->typedName(), "mybreak")
        << "dots, slashes and spaces are not taken; Backspace takes one back";
    type("", eng::Key::Enter);
    EXPECT_FALSE(practice->naming());
    EXPECT_TRUE(fs::is_regular_file(dataHome / "baizen/positions/mybreak.json")) << practice->message();
    EXPECT_EQ(PositionStore::names(), std::vector<std::string>{"mybreak"});

    // Nothing typed: Save again keeps the offered name.
    BaseGameManager::buttonPress("SavePosition");
    BaseGameManager::buttonPress("SavePosition");
    EXPECT_EQ(PositionStore::names().size(), 2u);
}

TEST_F(PracticeTableTest, CorruptOrUnnamedPositionsAreRefusedAndChangeNothing) {
    fs::create_directories(dataHome / "baizen/positions");
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    } cases[] = {
        {"cut", "{\"cueBall\": [0.1, -0.6], \"balls\": {\"1\": [0.2", "not valid JSON"},
        {"overlap", "{\"balls\": {\"1\": [0, 0], \"2\": [0.01, 0]}}", "overlap"},
        {"offcloth", "{\"balls\": {\"1\": [3, 0]}}", "off the playing surface"},
    };
    Layout table = Layout::ofTable();
    for (const Case& c : cases) {
        std::ofstream(dataHome / "baizen/positions" / (std::string(c.file) + ".json")) << c.text;
        EXPECT_FALSE(practice->loadPosition(c.file)) << c.file;
        EXPECT_NE(practice->message().find(c.says), std::string::npos) << practice->message();
        EXPECT_FALSE(practice->puttingBack()) << c.file;
        frames(2);
        expectSame(table, Layout::ofTable());
    }
    for (const char* bad : {"../escape", "..", "a/b", "", ".hidden", "name with space",
                            "0123456789012345678901234567890123456789x"}) {
        std::string error;
        EXPECT_FALSE(PositionStore::validName(bad, error)) << bad;
        EXPECT_FALSE(practice->savePosition(bad)) << bad;
        EXPECT_NE(practice->message().find("not usable"), std::string::npos) << practice->message();
    }
    EXPECT_FALSE(fs::exists(dataHome / "baizen/escape.json"));
    EXPECT_FALSE(practice->loadPosition("../positions/cut"));
}

TEST_F(PracticeTableTest, FolderFollowsOnlyAnAbsoluteDataHome) {
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/tester", 1);
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(PositionStore::folder(), "/home/tester/.local/share/baizen/positions");
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(PositionStore::folder(), "/data/baizen/positions");
    ::setenv("HOME", home.c_str(), 1);
}

TEST_F(PracticeTableTest, AReaderNeverSeesAHalfWrittenPosition) {
    // Two positions of very different sizes saved over one name again and
    // again while another thread reads it: every read is one whole position.
    Layout small, big = Layout::ofTable();
    small.cueBall = glm::vec2(0.0f, -0.6f);
    small.balls[8] = glm::vec2(0.0f, 0.6f);
    std::string first;
    ASSERT_TRUE(PositionStore::save("race", small, first)) << first;
    fs::path file = dataHome / "baizen/positions/race.json";
    std::atomic<bool> done{false};
    std::atomic<int> bad{0}, reads{0};
    std::thread reader([&] {
        while (!done) {
            std::ifstream in(file);
            std::stringstream s;
            s << in.rdbuf();
            Layout l;
            std::string error;
            if (!Layout::parse(s.str(), false, l, error)) ++bad;
            ++reads;
        }
    });
    std::string error;
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(PositionStore::save("race", i % 2 ? small : big, error)) << error;
    done = true;
    reader.join();
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    // No temporary is left behind.
    int files = 0;
    for (auto& e : fs::directory_iterator(file.parent_path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(PracticeTableTest, ASavedPositionPlaysWithLayoutAsTheFileItCameFrom) {
    std::string whyNot;
    if (ChildProcess::gameBinary(&whyNot).empty()) GTEST_SKIP() << whyNot;
    // A hand-written layout, read and saved as a practice position: both
    // files must give the very same match, ball for ball.
    fs::path hand = dataHome / "hand.json";
    fs::create_directories(dataHome);
    std::ofstream(hand) << R"({"cueBall": [0.1, 0.3], "balls": {"8": [0.35, 0.7], "3": [-0.4, -0.9]}})";
    Layout l;
    std::string error;
    ASSERT_TRUE(Layout::load(hand.string(), false, l, error)) << error;
    ASSERT_TRUE(PositionStore::save("black_drill", l, error)) << error;
    fs::path saved = dataHome / "baizen/positions/black_drill.json";
    auto traceOf = [&](const fs::path& layout, const std::string& out) {
        ChildProcess game({"--headless", "--quiet", "--players", "human", "--shots", "27:0.5", "--layout",
                           layout.string(), "--max-game-time", "60", "--trace", out});
        game.wait();
        EXPECT_TRUE(game.exitedWith(0) || game.exitedWith(1)) << game.describe();
        EXPECT_EQ(game.err.find("--layout"), std::string::npos) << game.err;
        std::ifstream in(out);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string fromHand = traceOf(hand, (dataHome / "hand.trace").string());
    std::string fromSaved = traceOf(saved, (dataHome / "saved.trace").string());
    EXPECT_FALSE(fromHand.empty());
    EXPECT_EQ(fromHand, fromSaved);
}
