#!/usr/bin/env bash
# Builds the browser build and the desktop's release benches, then prints the browser build's
# figures of docs/PERFORMANCE.md beside the desktop window backend's on the same scenes, in one run:
# download size, navigation to the first splash frame, each level's frame time with the frame limit
# off and memory, and the menu's frames while the time service is slow or down.
# SECONDS_PER_RUN (default 10) sets each level's length; RUNS (default 5) the first-frame runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build
cmake --build --preset release --target tolvane_window_bench

seconds="${SECONDS_PER_RUN:-10}"
runs="${RUNS:-5}"
web="node bench/web/web_bench.mjs"
desktop() {
  xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/tolvane_window_bench "$@" \
    2> >(grep -v '^ALSA lib' >&2)
}

echo "== machine"
echo "cores: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "memory: $(awk '/^MemTotal:/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo); $(uname -sr)"
echo "browser: $(chromium --version 2>/dev/null | head -n 1)"

echo "== the site's download size"
$web size

echo "== to the first splash frame: browser (navigation start), desktop (program start)"
$web first-frame "$runs"
desktop --scene Splash --seconds 1

echo "== each level, the bot playing, frame limit off, $seconds s: browser (SwiftShader), desktop (llvmpipe)"
for level in Shopping Porto Militar Halloween Natal; do
  echo "-- $level"
  $web frames "$level" "$seconds"
  desktop --scene "$level" --seconds "$seconds"
done

echo "== the menu while the time service is slow or down (browser, frames paced as a player's)"
$web time-faults 12
