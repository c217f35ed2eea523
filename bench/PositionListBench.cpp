// Opening the practice table's Load list over a folder of ten thousand
// saved positions: the folder's listing alone, and the whole press of Load
// in a practice match (listing, sorting and the list's rows built).
#include "app/LayoutFile.h"
#include "app/PositionStore.h"
#include "app/PracticeTable.h"
#include "content/Scenes.h"
#include "core/BaseGameManager.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Gui.h"
#include "engine/Screen.h"
#include "engine/Settings.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace Baizen;
namespace fs = std::filesystem;

namespace {
constexpr int kPositions = 10000;

// A data folder of kPositions small positions, removed at the end.
struct Folder {
    fs::path home = fs::temp_directory_path() / ("baizen-bench-positions-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(home);
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        const fs::path dir = home / "baizen/positions";
        fs::create_directories(dir);
        for (int i = 0; i < kPositions; ++i)
            std::ofstream(dir / ("position-" + std::to_string(i + 1) + ".json"))
                << R"({"cueBall": [0, -0.6], "balls": {"1": [0, 0.6]}})"
                << "\n";
    }
    ~Folder() {
        fs::remove_all(home);
        ::unsetenv("XDG_DATA_HOME");
    }
};

void BM_PositionFolderListing(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        PositionStore::Listing l = PositionStore::list();
        benchmark::DoNotOptimize(l.entries.data());
        if (l.entries.size() != std::size_t(kPositions)) state.SkipWithError("not every position listed");
    }
}
BENCHMARK(BM_PositionFolderListing)->Unit(benchmark::kMillisecond);

void BM_PracticeLoadListOpens(benchmark::State& state) {
    Folder folder;
    eng::HeadlessGui gui;
    eng::HeadlessAudio audio;
    eng::Settings::openInMemory();
    eng::Screen::setSize(1280, 720);
    eng::Gui::setBackend(&gui);
    eng::AudioSource::setBackend(&audio);
    {
        auto engine = std::make_unique<eng::Engine>();
        eng::Settings::setInt("nomHumans", 1);
        eng::Settings::setInt("nomAI", 0);
        registerContent(*engine, SceneOptions{true});
        PracticeTable* practice = PracticeTable::install();
        engine->loadSceneNow(SceneIndex::EightBall);
        for (int i = 0; i < 3; ++i)
            engine->frame(1.0f / 60.0f);
        practice->setSetUp(true);
        for (auto _ : state) {
            BaseGameManager::buttonPress("LoadPosition"); // opens it
            if (!practice->loadList()) state.SkipWithError("the list did not open");
            state.PauseTiming();
            BaseGameManager::buttonPress("LoadPosition"); // and closes it again
            engine->frame(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    eng::Gui::setBackend(nullptr);
    eng::AudioSource::setBackend(nullptr);
}
BENCHMARK(BM_PracticeLoadListOpens)->Unit(benchmark::kMillisecond);
} // namespace
