#!/usr/bin/env bash
# Started without its pictures, the game reports each in a box of its own drawing: the
# Japanese text is on it (not only on stderr), Enter answers it, and the game runs on afterwards.
set -uo pipefail
GAME="$1"
BUILD="$2"
source "$(dirname "$0")/window_test_lib.sh"
BOX_TITLE="エラー発生"

wait_box() {
  for _ in $(seq 100); do
    if ids=$("$TOOL" find "$BOX_TITLE" 2>/dev/null); then echo "$ids" | head -n1; return 0; fi
    sleep 0.1
  done
  return 1
}

# A copy of the program alone, so there is no BMP folder beside it.
cp "$GAME" "$WORK/picopoko" || fail "cannot copy $GAME"
(cd "$WORK" && exec ./picopoko 2> "$WORK/stderr.txt") &
GAME_PID=$!
PIDS+=("$GAME_PID")

box=$(wait_box) || fail "no box titled $BOX_TITLE"
sleep 0.3
import -window "$box" "$WORK/box.png" || fail "cannot capture the box"
if [ -n "${KU_SCREENSHOT:-}" ]; then cp "$WORK/box.png" "$KU_SCREENSHOT"; fi
dark=$(convert "$WORK/box.png" -colorspace Gray -threshold 25% -negate -format "%[fx:round(mean*w*h)]" info:)
[ "$dark" -gt 300 ] || fail "the box shows almost nothing ($dark dark pixels)"
[ ! -s "$WORK/stderr.txt" ] || fail "the box went to stderr: $(head -n1 "$WORK/stderr.txt")"

answered=0
for _ in $(seq 60); do
  box=$("$TOOL" find "$BOX_TITLE" 2>/dev/null | head -n1) || box=""
  if [ -z "$box" ]; then
    sleep 0.3
    box=$("$TOOL" find "$BOX_TITLE" 2>/dev/null | head -n1) || break
  fi
  xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
  answered=$((answered + 1))
  sleep 0.1
done
"$TOOL" find "$BOX_TITLE" > /dev/null 2>&1 && fail "boxes still open after $answered answers"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after its boxes"
main=$(wait_window) || fail "no game window"
xdotool windowfocus --sync "$main" key Escape
wait_exit "$GAME_PID" || fail "Escape did not end the game"
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
echo "PASS: $answered boxes answered with Enter; the first showed $dark dark pixels of text"
