#!/usr/bin/env bash
# Long play under the address sanitizer: builds the asan preset (into TOLVANE_MONKEY_BUILD_DIR if set)
# and lets the monkey play every scene for SEEDS seeds (default 3) of GAME_SECONDS game seconds each
# (default 3600), checking the match and the saved record. TOLVANE_MONKEY_FIRST_SEED replays a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-3}"
seconds="${2:-3600}"
build="${TOLVANE_MONKEY_BUILD_DIR:-build/asan}"
bash scripts/install-deps.sh
cmake --preset asan -B "$build" >/dev/null
cmake --build "$build" -j 4 --target tolvane_tests
TOLVANE_MONKEY_SEEDS="$seeds" TOLVANE_MONKEY_SECONDS="$seconds" \
  "$build/tests/tolvane_tests" --gtest_filter='Monkey.*'
