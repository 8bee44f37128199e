#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (ASan+UBSan) and runs each for SECONDS seconds, JOBS at a time.
# Usage: fuzz/run.sh [seconds=600] [harness...]   (env JOBS=2, BUILD_DIR=build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
shift || true
HARNESSES=("$@")
((${#HARNESSES[@]})) || HARNESSES=(normalize_text reports invoke_command dictionary_readers save_text)
JOBS=${JOBS:-2}
BUILD_DIR=${BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=ON -DVELMORA_WINDOW=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${HARNESSES[@]/#/fuzz_}"

out="$BUILD_DIR/fuzz-out"
mkdir -p "$out"
run_one() {
  local name=$1 work="$out/$1"
  mkdir -p "$work/corpus" "$work/crashes"
  # New inputs go to the scratch corpus; the committed seeds are read only.
  "$BUILD_DIR/fuzz/fuzz_$name" "$work/corpus" "fuzz/corpus/$name" \
    -max_total_time="$SECONDS_EACH" -max_len=2048 -timeout=10 -rss_limit_mb=1024 \
    -artifact_prefix="$work/crashes/" -print_final_stats=1 >"$work/log" 2>&1 || true
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$' || echo "?")
  local found
  found=$(ls "$work/crashes" | wc -l)
  echo "$name: ${SECONDS_EACH}s, $execs executions, $found crash/timeout files in $work/crashes"
}
export -f run_one
export BUILD_DIR SECONDS_EACH out
printf '%s\n' "${HARNESSES[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {}'
