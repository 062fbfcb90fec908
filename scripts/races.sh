#!/usr/bin/env bash
# Runs the race tests (tests/races: the publisher bridge under a host storm, the main-thread queue,
# the log, the HTTP client, the game services) under the thread sanitizer: builds the tsan preset's
# test program and repeats them REPEATS times (default 20), stopping at the first report.
# Usage: scripts/races.sh [REPEATS]; TOLVANE_RACES_MESSAGES sets the host messages per storm.
set -euo pipefail
cd "$(dirname "$0")/.."
repeats="${1:-20}"
build="${TOLVANE_RACES_BUILD_DIR:-build/tsan}"

bash scripts/install-deps.sh
cmake --preset tsan -B "$build" >/dev/null
cmake --build "$build" --parallel 4 --target tolvane_tests

log="$build/races.log"
start=$(date +%s)
status=0
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  "$build/tests/tolvane_tests" --gtest_filter='Races*' --gtest_repeat="$repeats" --gtest_brief=1 \
  >"$log" 2>&1 || status=$?
seconds=$(($(date +%s) - start))

reports=$(grep -c "WARNING: ThreadSanitizer" "$log" || true)
failures=$(grep -c "^\[  FAILED  \]" "$log" || true)
tests=$(grep -o "^\[==========\] [0-9]* tests\? from" "$log" | head -n 1 | grep -o "[0-9]*" || echo 0)
echo "races: $repeats repeats of $tests tests in $seconds s (log: $log)"
# Each test reports what it pushed through ("races: <what> <count>"); the totals over all repeats.
awk '/^races: [a-z_]+ [0-9]+$/ { sum[$2] += $3 } END { for (k in sum) printf "races: total %s %d\n", k, sum[k] }' \
  "$log" | sort
echo "races: thread sanitizer reports: $reports, failed tests: $failures, exit status: $status"
if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ] || [ "$failures" -ne 0 ]; then
  grep -B2 -A40 -m 1 "WARNING: ThreadSanitizer" "$log" || true
  grep -B5 "^\[  FAILED  \]" "$log" | head -n 80 || true
  exit 1
fi
