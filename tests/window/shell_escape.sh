#!/usr/bin/env bash
# The window opens centred with an 800 x 600 client area and its title; Escape ends the program,
# which releases everything once.
set -uo pipefail
BUILD="$2"
source "$(dirname "$0")/window_test_lib.sh"

start_game
id=$(wait_window) || fail "no window titled $TITLE"
info=$(xwininfo -id "$id")
width=$(echo "$info" | awk '/Width:/ {print $2}')
height=$(echo "$info" | awk '/Height:/ {print $2}')
x=$(echo "$info" | awk '/Absolute upper-left X:/ {print $4}')
y=$(echo "$info" | awk '/Absolute upper-left Y:/ {print $4}')
root=$(xwininfo -root)
root_w=$(echo "$root" | awk '/Width:/ {print $2}')
root_h=$(echo "$root" | awk '/Height:/ {print $2}')
[ "$width" = 800 ] && [ "$height" = 600 ] || fail "client area ${width}x${height}, not 800x600"
[ "$x" = $(((root_w - 800) / 2)) ] && [ "$y" = $(((root_h - 600) / 2)) ] ||
  fail "window at ($x, $y) on a ${root_w}x${root_h} screen is not centred"
if [ -n "${KU_SCREENSHOT:-}" ]; then import -window root "$KU_SCREENSHOT"; fi
# Both title properties hold the title as UTF-8 text, typed as such (not as Latin-1 bytes).
for property in WM_NAME _NET_WM_NAME; do
  value=$(xprop -id "$id" "$property")
  [ "$value" = "$property(UTF8_STRING) = \"$TITLE\"" ] || fail "$property is $value"
done

xdotool windowfocus --sync "$id" key Escape
wait_exit "$GAME_PID" || fail "Escape did not end the program"
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
grep -q "^empty_game: first frame$" "$WORK/DEBUG.TXT" || fail "no frame ran"
[ "$(grep -c '^empty_game: end ' "$WORK/DEBUG.TXT")" = 1 ] || fail "not one end line"
grep -q "^empty_game: end status=0 releases=1 close_state=2$" "$WORK/DEBUG.TXT" ||
  fail "Escape did not release everything exactly once"
echo "PASS: centred ${width}x${height} window at ($x, $y); Escape released once"
