#!/usr/bin/env bash
# Real-window test of the geometric and row effects: the effects sample shows a tunnel, a rotating
# sprite and a waving picture; each region holds its colours, the tunnel and the sprite move from
# one screenshot to the next, the wave's rows stand out on both sides, and Escape ends the program
# with status 0. Arguments: picopoko path (unused), build directory. Runs under Xvfb
# (xvfb-run -a -s "-screen 0 1280x1024x24"); needs xdotool and ImageMagick. TRANSFORM_SHOTS_DIR,
# when set, receives the screenshots.
set -uo pipefail
BUILD=$(cd "${2:?build directory}" && pwd)
source "$(dirname "$0")/window_test_lib.sh"
program="$BUILD/transform_sample"
[[ -x "$program" ]] || fail "$program is not built"
keep() { if [[ -n "${TRANSFORM_SHOTS_DIR:-}" ]]; then cp "$WORK"/shot*.png "$TRANSFORM_SHOTS_DIR/" 2>/dev/null || true; fi; }
fail() { echo "FAIL: $*" >&2; keep; exit 1; }

(cd "$WORK" && KU_BACKEND=sdl SDL_VIDEODRIVER=x11 exec "$program") &
pid=$!
PIDS+=("$pid")
win=$(wait_window) || fail "no window titled $TITLE"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y, WIDTH, HEIGHT
[[ "$WIDTH" -eq 800 && "$HEIGHT" -eq 600 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 800x600"
shot() {
  import -window root "$WORK/root.png"
  convert "$WORK/root.png" -crop "800x600+${X}+${Y}" +repage "$WORK/$1.png"
}
shot shot1
sleep 0.7
shot shot2
keep

# Pixels of the region (x, y, width, height) of a screenshot within 12 % of a colour.
count() {
  convert "$WORK/$1.png" -crop "$4x$5+$2+$3" +repage -fuzz 12% -fill black +opaque "$6" \
    -fill white -opaque "$6" -format "%[fx:int(mean*w*h+0.5)]" info:
}
expect() {  # shot x y w h colour at-least what
  local n
  n=$(count "$1" "$2" "$3" "$4" "$5" "$6")
  [[ "$n" -ge "$7" ]] || fail "$1: region $4x$5+$2+$3 holds $n pixels of $6, expected at least $7 ($8)"
}
expect_none() {  # shot x y w h colour what
  local n
  n=$(count "$1" "$2" "$3" "$4" "$5" "$6")
  [[ "$n" -eq 0 ]] || fail "$1: region $4x$5+$2+$3 holds $n pixels of $6, expected none ($7)"
}
# Pixels that differ between the two screenshots in a region.
moved() {  # x y w h at-least what
  convert "$WORK/shot1.png" -crop "$3x$4+$1+$2" +repage "$WORK/a.png"
  convert "$WORK/shot2.png" -crop "$3x$4+$1+$2" +repage "$WORK/b.png"
  local n
  n=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
  n=${n%% *}
  [[ "${n%.*}" -ge "$5" ]] || fail "only $n pixels changed in the $6"
}

for s in shot1 shot2; do
  # The tunnel fills its whole area with the checker's two colours.
  expect "$s" 0 0 400 300 "#FF0000" 30000 "tunnel, red squares"
  expect "$s" 0 0 400 300 "#FFFF00" 30000 "tunnel, yellow squares"
  expect_none "$s" 0 300 400 40 "#FF0000" "below the tunnel"
  # The sprite turns inside its rectangle, over the grey band; its black corners let the band
  # show through.
  expect "$s" 480 40 136 136 "#0000FF" 3000 "rotating sprite, blue body"
  expect "$s" 480 40 136 136 "#FFFFFF" 600 "rotating sprite, white bar"
  expect "$s" 480 40 136 136 "#404040" 4000 "grey band around the turned sprite"
  expect_none "$s" 440 180 220 16 "#0000FF" "below the sprite's rectangle"
  # The wave: both bar colours; its 128 rows span 128 degrees of the cosine, so the picture's
  # left edge wanders by at least 6 pixels within 12 of where it would stand unwaved.
  expect "$s" 438 350 280 128 "#FF00FF" 12000 "wave, magenta bars"
  expect "$s" 438 350 280 128 "#00FFFF" 12000 "wave, cyan bars"
  expect "$s" 438 350 24 128 "#FF00FF" 300 "wave, the first bar near the left edge"
  expect "$s" 438 350 24 128 "#000000" 300 "wave, black beside the wandering left edge"
  expect_none "$s" 0 480 800 120 "#FF00FF" "below the wave"
done
moved 0 0 400 300 20000 "tunnel between the two screenshots"
moved 480 40 136 136 1000 "rotating sprite between the two screenshots"
moved 438 350 280 128 1000 "wave between the two screenshots"

xdotool windowfocus --sync "$win" key Escape
wait_exit "$pid" || fail "Escape did not end the effects sample"
[[ "$STATUS" -eq 0 ]] || fail "exit status $STATUS"
echo "PASS: tunnel, rotating sprite and wave drawn at ($X, $Y) and moving; Escape ended with 0"
