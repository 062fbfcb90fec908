#!/usr/bin/env bash
# Long form of the crash test: builds the debug preset, then kills the program that saves the
# player's record KILLS times (default 1000) at random moments, checking the record after each.
# The seed is printed; TOLVANE_CRASH_SEED=N repeats the schedule of kills.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
bash scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target tolvane_tests
TOLVANE_CRASH_KILLS="$kills" build/debug/tests/tolvane_tests --gtest_filter='CrashSafety.*:StoreDurability.*'
