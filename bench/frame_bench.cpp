#include <benchmark/benchmark.h>

#include "bench_scene.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_FrameWithActiveComponents(benchmark::State& state) {
    platform::Engine engine{nullptr};
    bench::AddSpinners(engine, static_cast<int>(state.range(0)));
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(1000);

void BM_ResumeWaitingSequences(benchmark::State& state) {
    platform::Engine engine{nullptr};
    bench::Waiter& waiter = bench::AddWaiter(engine);
    for (int i = 0; i < state.range(0); ++i) waiter.StartSequence(waiter.EveryFrame());
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(waiter.resumed);
}
BENCHMARK(BM_ResumeWaitingSequences)->Arg(10000);

void BM_SequencesWaitingForSeconds(benchmark::State& state) {
    platform::Engine engine{nullptr};
    bench::Waiter& waiter = bench::AddWaiter(engine);
    for (int i = 0; i < state.range(0); ++i) waiter.StartSequence(waiter.EverySecond());
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SequencesWaitingForSeconds)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
