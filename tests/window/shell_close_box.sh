#!/usr/bin/env bash
# The close box (WM_DELETE_WINDOW) ends the program, which releases everything once and lets the
# single-instance lock go, so the next copy starts.
set -uo pipefail
BUILD="$2"
source "$(dirname "$0")/window_test_lib.sh"

start_game
id=$(wait_window) || fail "no window titled $TITLE"
"$TOOL" close "$id"
wait_exit "$GAME_PID" || fail "the close box did not end the program"
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
grep -q "^empty_game: end status=0 releases=1 close_state=2$" "$WORK/DEBUG.TXT" ||
  fail "the close box did not release everything exactly once"

# The lock went with the program: a new copy opens its window.
start_game
id=$(wait_window) || fail "a copy started after the close opened no window"
"$TOOL" close "$id"
wait_exit "$GAME_PID" || fail "the second run did not end"
[ "$STATUS" = 0 ] || fail "second run's exit status $STATUS"
[ "$(grep -c '^empty_game: end status=0 releases=1 close_state=2$' "$WORK/DEBUG.TXT")" = 2 ] ||
  fail "the two runs did not each release once"
echo "PASS: the close box released once; the lock was free again afterwards"
