#!/usr/bin/env bash
# The fuzz driver on its planted harness: from an empty corpus it finds the overflow, stops with
# an error and writes the input, and that input run alone gives the same error.
#   planted_check.sh FUZZ_PLANTED WORK_DIR
set -uo pipefail
driver=$1 work=$2
rm -rf "$work"
mkdir -p "$work/corpus" "$work/crashes"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
if "$driver" -runs=200000 -seed=7 -artifact_prefix="$work/crashes/" "$work/corpus" 2>"$work/log"; then
  echo "the driver ended without finding the overflow:" >&2
  tail -n 5 "$work/log" >&2
  exit 1
fi
grep -q "heap-buffer-overflow" "$work/log" || { echo "no overflow reported" >&2; tail -n 20 "$work/log" >&2; exit 1; }
crash=$(ls "$work"/crashes/crash-* 2>/dev/null | head -n 1)
[ -n "$crash" ] || { echo "no input written" >&2; exit 1; }
[ "$(head -c 3 "$crash")" = "BM!" ] || { echo "the written input does not start with BM!" >&2; exit 1; }
if "$driver" -artifact_prefix="$work/replay-" "$crash" 2>"$work/replay.log"; then
  echo "the written input does not crash when run alone" >&2
  exit 1
fi
grep -q "heap-buffer-overflow" "$work/replay.log" || { echo "replay gave another error" >&2; exit 1; }
grep -E '^#[0-9]+' "$work/log" | tail -n 1
echo "found and written: $crash"
