// The server's replay of a reported match: one match per level recorded by a headless player, then
// replayed again and again. Reports the replay's time per minute of match (game time) on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "content/match_replay.hpp"
#include "support/recorded_match.hpp"

namespace {

void ReplayOneMatch(benchmark::State& state, const std::string& level) {
    const content::test_support::Played played = content::test_support::PlayRecorded(level, 0xA11CE, 9, 100000);
    double gameSeconds = played.log.GameTime();
    int score = 0;
    double replaySeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const content::ReplayOutcome outcome = content::ReplayMatch(level, 0xA11CE, played.log);
        score = outcome.score;
        benchmark::DoNotOptimize(score);
        replaySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (score != played.score) state.SkipWithError("the replay did not reach the played score");
    state.counters["match_s"] = gameSeconds;
    state.counters["frames"] = static_cast<double>(played.log.steps.size());
    // Milliseconds of replay per minute of match: the aim is under 60 (1000 times real time).
    state.counters["ms_per_match_min"] =
        replaySeconds / static_cast<double>(state.iterations()) * 60.0 / gameSeconds * 1000.0;
}

}  // namespace

BENCHMARK_CAPTURE(ReplayOneMatch, Porto, std::string("Porto"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReplayOneMatch, Natal, std::string("Natal"))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
