// Start-up cost of the procedural audio: songs and effects are made in code
// when first needed, so each must stay well under a second.
#include "content/sound/MusicBank.h"
#include "content/sound/SoundBank.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ComposeSong(benchmark::State& state) {
    const int i = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Baizen::MusicBank::compose(i));
}
BENCHMARK(BM_ComposeSong)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& name : Baizen::SoundBank::names())
            benchmark::DoNotOptimize(Baizen::SoundBank::make(name));
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

} // namespace
