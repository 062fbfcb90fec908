#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS] [TARGET...]: builds the "fuzz" preset (clang, libFuzzer, address and
# undefined-behaviour checks) and fuzzes each reader of outside input for SECONDS (default 60) on a
# copy of its corpus; exits 1 on any finding, whose input is kept in build/fuzz/findings/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

seconds="${1:-60}"
if [ $# -gt 0 ]; then shift; fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name="$(basename "$source")"
    targets+=("${name%_fuzz.cpp}")
  done
fi

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j 4

# Undefined behaviour stops the run like a crash, so the fuzzer keeps the input.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

fuzz_stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }

failed=0
for target in "${targets[@]}"; do
  program="build/fuzz/fuzz/tolvane_fuzz_$target"
  if [ ! -x "$program" ] || [ ! -d "fuzz/corpus/$target" ]; then
    echo "fuzz: $target: no such target (expected $program and fuzz/corpus/$target/)"
    failed=1
    continue
  fi
  run="build/fuzz/runs/$target"
  findings="build/fuzz/findings/$target"
  rm -rf "$run"
  mkdir -p "$run/corpus" "$findings"
  cp fuzz/corpus/"$target"/* "$run/corpus/"
  dict=()
  if [ -f "fuzz/$target.dict" ]; then dict=("-dict=fuzz/$target.dict"); fi
  before="$(find "$findings" -type f | wc -l)"

  status=0
  "$program" "$run/corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${dict[@]}" > "$run/fuzz.log" 2>&1 || status=$?

  crashes=$(( $(find "$findings" -type f | wc -l) - before ))
  executions="$(fuzz_stat number_of_executed_units "$run/fuzz.log")"
  speed="$(fuzz_stat average_exec_per_sec "$run/fuzz.log")"
  units="$(fuzz_stat new_units_added "$run/fuzz.log")"
  rss="$(fuzz_stat peak_rss_mb "$run/fuzz.log")"
  echo "fuzz: $target: ${executions:-0} executions (${speed:-0}/s), ${units:-0} new corpus units," \
       "$crashes crashes, corpus $(find "$run/corpus" -type f | wc -l) files, peak ${rss:-0} MB"
  if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    failed=1
    echo "fuzz: $target: FOUND a fault (exit $status); input kept in $findings/, log in $run/fuzz.log"
    grep -E "^(fuzz: broken|==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$run/fuzz.log" | head -n 5 || true
  fi
done
exit "$failed"
