// Headless match throughput: game seconds simulated per wall second.
#include "app/HeadlessRunner.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {
void BM_MatchThroughput(benchmark::State& state, const char* game) {
    Baizen::Options o;
    o.headless = true;
    o.game = game;
    o.playerList = {"ai", "ai"};
    o.quiet = true;
    double gameSeconds = 0, wallSeconds = 0;
    int k = 0;
    for (auto _ : state) {
        o.seed = 100 + std::uint64_t(k++);
        Baizen::HeadlessRunner runner(o);
        auto start = std::chrono::steady_clock::now();
        std::FILE* devnull = nullptr;
        Baizen::MatchOutcome m = runner.playMatch(0, devnull);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += m.gameTime;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_match"] = gameSeconds / double(k);
}
BENCHMARK_CAPTURE(BM_MatchThroughput, eightBall, "8ball")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_MatchThroughput, nineBall, "9ball")->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
