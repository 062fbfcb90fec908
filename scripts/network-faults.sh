#!/usr/bin/env bash
# Builds the release preset and runs the menu's daily time check against each network fault (or the
# named ones: FAULT...), REPEAT times each (default 1): longest frame, peak memory, how the request
# ended, no gift; exit 1 on a gift or a request that never ends. BUILD_DIR=dir: a Release tree there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ -n "${BUILD_DIR:-}" ]; then
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
    build="$BUILD_DIR"
else
    cmake --preset release >/dev/null
    build=build/release
fi
cmake --build "$build" --target tolvane_network_faults -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))"

echo "== machine"
echo "cores: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "memory: $(awk '/^MemTotal:/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo); $(uname -sr)"
echo "== the menu's time check against each fault (frames paced to 60 per second)"
faults=()
for fault in "$@"; do faults+=(--fault "$fault"); done
"$build/bench/tolvane_network_faults" --repeat "${REPEAT:-1}" "${faults[@]}"
