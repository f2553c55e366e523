#!/usr/bin/env bash
# Ends a user meets without the window: SIGTERM, SIGINT or SIGHUP while an error box is open (the
# game started without its BMP folder, so a row of boxes is waiting) ends the run at once, with
# no further box; the X server going away ends the program with a clear message and leaves no
# socket file of the single-instance lock behind.
set -uo pipefail
GAME="$1"
BUILD="$2"
source "$(dirname "$0")/window_test_lib.sh"

# The game alone, without its pictures: every load reports an error box.
mkdir "$WORK/bare"
cp "$GAME" "$WORK/bare/picopoko"

for sig in TERM INT HUP; do
  (cd "$WORK/bare" && exec ./picopoko 2>"$WORK/stderr.$sig") &
  pid=$!
  PIDS+=("$pid")
  box=""
  for _ in $(seq 100); do
    box=$("$TOOL" find "エラー発生" 2>/dev/null | head -n1) && [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "SIG$sig: no error box opened"
  kill -"$sig" "$pid"
  wait_exit "$pid" || fail "SIG$sig with an error box open: the program still runs after 10 s"
  [ "$STATUS" = 0 ] || fail "SIG$sig: exit status $STATUS, not an orderly end"
  if [ "$sig" = HUP ]; then
    grep -q "hang-up signal (SIGHUP): ending" "$WORK/stderr.$sig" || fail "SIGHUP: nothing said"
  fi
  echo "SIG$sig: the box closed and the program ended in order"
done

# A display of our own, to take away under the running program.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
xvfb=$!
PIDS+=("$xvfb")
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "the private X server did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"
(cd "$WORK" && exec "$EMPTY_GAME" --log 2>"$WORK/stderr.x") &
GAME_PID=$!
PIDS+=("$GAME_PID")
wait_window >/dev/null || fail "no window on the private X server"
ls "$XDG_RUNTIME_DIR"/ku-*.sock >/dev/null 2>&1 || fail "no socket of the single-instance lock"
kill "$xvfb"
wait_exit "$GAME_PID" || fail "the X server went away and the program still runs after 10 s"
[ "$STATUS" = 1 ] || fail "exit status $STATUS after the X server went away"
grep -q "X server connection lost: ending" "$WORK/stderr.x" || fail "no clear message: $(cat "$WORK/stderr.x")"
if ls "$XDG_RUNTIME_DIR"/ku-*.sock >/dev/null 2>&1; then fail "the lock's socket file stayed"; fi
echo "PASS: signals end a row of error boxes; the loss of the X server ends the program in order"
