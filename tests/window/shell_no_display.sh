#!/usr/bin/env bash
# Without a display the program says so on stderr, in UTF-8, and ends with a non-zero status.
set -uo pipefail
BUILD="$2"
source "$(dirname "$0")/window_test_lib.sh"

(cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY KU_BACKEND=sdl timeout 20 "$EMPTY_GAME" --log \
  2> "$WORK/stderr.txt")
status=$?
[ "$status" != 0 ] || fail "exit status 0 without a display"
[ "$status" != 124 ] || fail "it waited instead of ending"
grep -q "ピコポコダッシュ！: 画面を開けません (cannot open the display)" "$WORK/stderr.txt" ||
  { cat "$WORK/stderr.txt" >&2; fail "no clear message on stderr"; }
iconv -f UTF-8 -t UTF-8 "$WORK/stderr.txt" > /dev/null || fail "stderr is not UTF-8"
echo "PASS: status $status, stderr: $(grep "$TITLE" "$WORK/stderr.txt")"
