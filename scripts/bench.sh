#!/usr/bin/env bash
# Builds the release preset and prints every performance figure of docs/PERFORMANCE.md: the engine's
# frame benchmarks, each level played headless by the bot on one core, and the window backend
# under Xvfb, the game's own start under Xvfb, and the cores the game keeps busy at rest at its frame
# limit (scripts/cores.sh). FRAMES (default 300000) and SECONDS_PER_RUN (default 10) set the lengths;
# CORE the core used; START_RUNS (default 15) the starts timed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tolvane tolvane_bench tolvane_match_bench tolvane_window_bench \
    tolvane_start_bench

frames="${FRAMES:-300000}"
seconds="${SECONDS_PER_RUN:-10}"
core="${CORE:-1}"
bench=build/release/bench

echo "== machine"
echo "cores: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "memory: $(awk '/^MemTotal:/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo); $(uname -sr)"

echo "== engine frames (Google Benchmark)"
taskset -c "$core" "$bench/tolvane_bench" --benchmark_min_time=0.5

echo "== each level, headless, the bot playing, $frames frames of 1/60 s on core $core"
for level in Porto Militar Shopping Halloween Natal; do
    taskset -c "$core" "$bench/tolvane_match_bench" --scene "$level" --frames "$frames"
done

echo "== the window backend under Xvfb, $seconds s per run"
for level in Porto Natal; do
    for shadows in 1 0; do
        echo "-- $level, shadows $shadows"
        xvfb-run -a -s "-screen 0 1280x720x24" \
            "$bench/tolvane_window_bench" --scene "$level" --seconds "$seconds" --shadows "$shadows" \
            2> >(grep -v '^ALSA lib' >&2)
    done
done

echo "== the game's start under Xvfb: exec to the first splash frame, ${START_RUNS:-15} runs"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bench/tolvane_start_bench" --runs "${START_RUNS:-15}" --watch 6 2> >(grep -v '^ALSA lib' >&2)
echo "== cores at rest at the frame limit, $seconds s per run"
SECONDS_PER_RUN="$seconds" bash scripts/cores.sh 2> >(grep -v '^ALSA lib' >&2)
