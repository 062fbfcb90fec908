// The server's replay of a reported match: one match per level recorded by a headless player, then
// replayed again and again. Reports the replay's time per minute of match (game time) on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "content/match_replay.hpp"
#include "support/recorded_match.hpp"

namespace {

void ReplayOneMatch(benchmark::State& state, const std::string& level) {
    const content::test_support::Played played = content::test_support::PlayRecorded(level, 0xA11CE, 9);
    double gameSeconds = played.log.GameTime();
    int score = 0;
    for (auto _ : state) {
        const content::ReplayOutcome outcome = content::ReplayMatch(level, 0xA11CE, played.log);
        score = outcome.score;
        benchmark::DoNotOptimize(score);
    }
    if (score != played.score) state.SkipWithError("the replay did not reach the played score");
    state.counters["match_s"] = gameSeconds;
    state.counters["frames"] = static_cast<double>(played.log.steps.size());
    // Seconds of replay per minute of match: the aim is under 0.06 (1000 times real time).
    state.counters["s_per_match_min"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 60.0 / gameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(ReplayOneMatch, Porto, std::string("Porto"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReplayOneMatch, Natal, std::string("Natal"))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
