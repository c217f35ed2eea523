// The game's window run as a whole process on the offscreen driver: every
// screen opens for a screenshot, a screenshot that cannot be written fails
// the run, and SIGTERM ends the window through its own quit path.
#include "tests/unit/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

class WindowRun : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string whyNot;
        if (ChildProcess::gameBinary(&whyNot).empty()) GTEST_SKIP() << whyNot;
        char name[] = "/tmp/baizen-window-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    const std::map<std::string, std::optional<std::string>> offscreen{{"SDL_VIDEODRIVER", "offscreen"},
                                                                      {"SDL_AUDIODRIVER", "dummy"}};
    std::string dir;
};

TEST_F(WindowRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    std::string settings = dir + "/settings.json", png = dir + "/shot.png";
    ChildProcess ok({"--game", "8ball", "--screenshot", png, "--frames", "2", "--settings", settings},
                    offscreen);
    ok.wait();
    if (ok.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << ok.err;
    ASSERT_TRUE(ok.exitedWith(0)) << ok.describe();
    EXPECT_GT(fs::file_size(png), 1000u);

    ChildProcess full(
        {"--game", "8ball", "--screenshot", "/dev/full", "--frames", "2", "--settings", settings}, offscreen);
    full.wait();
    EXPECT_TRUE(full.exitedWith(1)) << full.describe();
    EXPECT_NE(full.err.find("could not write the screenshot \"/dev/full\": No space left on device"),
              std::string::npos)
        << full.describe();
}

TEST_F(WindowRun, EveryScreenCanBeOpenedForAScreenshot) {
    std::string settings = dir + "/settings.json";
    for (const char* screen : {"menu", "setup", "match", "paused", "end"}) {
        SCOPED_TRACE(screen);
        std::string png = dir + "/" + screen + ".png";
        ChildProcess run({"--screen", screen, "--screenshot", png, "--frames", "2", "--settings", settings},
                         offscreen);
        run.wait();
        if (run.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << run.err;
        ASSERT_TRUE(run.exitedWith(0)) << run.describe();
        EXPECT_GT(fs::file_size(png), 1000u);
    }
}

TEST_F(WindowRun, SigtermEndsTheWindowThroughItsQuitPath) {
    std::string settings = dir + "/settings.json";
    ChildProcess game({"--game", "8ball", "--settings", settings}, offscreen);
    // The match's player counts are stored as the first scene opens, just before the loop.
    auto end = ChildProcess::Clock::now() + ChildProcess::kCap;
    while (!fs::exists(settings) && ChildProcess::Clock::now() < end)
        usleep(20000);
    if (!fs::exists(settings)) {
        game.wait();
        if (game.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << game.err;
        FAIL() << "the window never started: " << game.describe();
    }
    game.signal(SIGTERM);
    game.wait();
    EXPECT_TRUE(game.killedBy(SIGTERM)) << game.describe();
    EXPECT_NE(game.err.find("baizen: stopped by SIGTERM"), std::string::npos) << game.describe();
    std::ifstream in(settings);
    auto stored = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(stored.is_object()) << "the settings file is damaged";
}
} // namespace
