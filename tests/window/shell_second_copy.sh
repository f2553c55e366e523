#!/usr/bin/env bash
# A second copy started while the first runs opens nothing, ends with status 0 and brings the
# first copy's window to the front.
set -uo pipefail
BUILD="$2"
source "$(dirname "$0")/window_test_lib.sh"

start_game
first=$(wait_window) || fail "no window titled $TITLE"
# Cover the first window with another one.
"$TOOL" cover 60 > "$WORK/cover.id" &
PIDS+=($!)
for _ in $(seq 50); do [ -s "$WORK/cover.id" ] && break; sleep 0.1; done
cover=$(head -n1 "$WORK/cover.id")
sleep 0.3
[ "$("$TOOL" stack | tail -n1)" = "$cover" ] || fail "the cover window is not on top"

(cd "$WORK" && exec "$EMPTY_GAME" --log) &
second=$!
PIDS+=("$second")
wait_exit "$second" || fail "the second copy did not end"
[ "$STATUS" = 0 ] || fail "the second copy's exit status is $STATUS"
[ "$("$TOOL" find "$TITLE" | wc -l)" = 1 ] || fail "the second copy opened a window"
grep -q "^empty_game: end status=0 releases=0 close_state=0$" "$WORK/DEBUG.TXT" ||
  fail "the second copy did not end before starting anything"

raised=0
for _ in $(seq 50); do
  if [ "$("$TOOL" stack | tail -n1)" = "$first" ]; then raised=1; break; fi
  sleep 0.1
done
[ "$raised" = 1 ] || fail "the first window was not raised above the cover"
kill -0 "$GAME_PID" 2>/dev/null || fail "the first copy ended"

xdotool windowfocus --sync "$first" key Escape
wait_exit "$GAME_PID" || fail "Escape did not end the first copy"
[ "$STATUS" = 0 ] || fail "first copy's exit status $STATUS"
echo "PASS: the second copy ended with 0 and raised the first window"
