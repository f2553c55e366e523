#!/usr/bin/env bash
# Runs one fuzz harness (fuzz/<NAME>.cpp) over the engine under ASan + UBSan, guided by the
# coverage GCC's block tracing gives (fuzz/driver.cpp).
#
#   scripts/fuzz.sh NAME MINUTES            long run: builds build-fuzz, keeps the corpus it grows
#                                           in build-fuzz/corpus/NAME, crashes in build-fuzz/crashes
#   scripts/fuzz.sh --runs N NAME BUILD_DIR fixed number of executions from the seeds (the tests)
#   scripts/fuzz.sh --list                  the harnesses
set -euo pipefail
cd "$(dirname "$0")/.."

harnesses() { sed -n 's/^set(KU_HARNESSES \(.*\))$/\1/p' fuzz/CMakeLists.txt; }

# ASan's leak check stays on; UBSan stops at the first finding so the driver records the input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export KU_BACKEND=headless

if [ "${1:-}" = "--list" ]; then
  harnesses | tr ' ' '\n'
  exit 0
fi

if [ "${1:-}" = "--runs" ]; then
  runs=$2 name=$3 build=$4
  work=$(mktemp -d "${TMPDIR:-/tmp}/ku_fuzz_${name}_XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/corpus" "$work/crashes"
  # A fixed seed: the same executions every time.
  "$build/fuzz/fuzz_$name" -runs="$runs" -seed=1 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$work/crashes/" "$work/corpus" "$build/seeds/$name" 2>"$work/log" || {
    tail -n 60 "$work/log" >&2
    echo "fuzz_$name failed; the input is kept in $build/fuzz-crashes" >&2
    mkdir -p "$build/fuzz-crashes"
    cp "$work"/crashes/* "$build/fuzz-crashes/" 2>/dev/null || true
    exit 1
  }
  grep -E '^(#[0-9]+.INITED|Done)' "$work/log"
  exit 0
fi

name=${1:?usage: scripts/fuzz.sh NAME MINUTES (see --list)}
minutes=${2:?usage: scripts/fuzz.sh NAME MINUTES}
if ! harnesses | tr ' ' '\n' | grep -qx "$name"; then
  echo "no harness '$name'; there are: $(harnesses)" >&2
  exit 2
fi
build=build-fuzz
./scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKU_FUZZ=ON
mkdir -p "$build/corpus/$name" "$build/crashes"
"$build/fuzz/fuzz_$name" -max_total_time=$((minutes * 60)) -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$build/crashes/$name-" "$build/corpus/$name" "$build/seeds/$name"
