#!/usr/bin/env bash
# Real-window test of the colour effects: the effect sample draws the princess with a different
# effect in each cell over a striped picture; on a screenshot each cell's sprite box shows what
# its effect does next to the plain blit (cell 0), and Escape ends the program with status 0.
# Arguments: picopoko path (unused), build directory. Runs under Xvfb
# (xvfb-run -a -s "-screen 0 1280x1024x24"); needs xdotool and ImageMagick. EFFECT_SHOTS_DIR, when
# set, receives the screenshot.
set -uo pipefail
BUILD=$(cd "${2:?build directory}" && pwd)
source "$(dirname "$0")/window_test_lib.sh"
program="$BUILD/effects_sample"
[[ -x "$program" ]] || fail "$program is not built"
shot() { [[ -n "${EFFECT_SHOTS_DIR:-}" && -f "$WORK/window.png" ]] &&
  cp "$WORK/window.png" "$EFFECT_SHOTS_DIR/effects_scene.png"; }
trap 'shot; cleanup' EXIT

(cd "$WORK" && KU_BACKEND=sdl SDL_VIDEODRIVER=x11 exec "$program") &
pid=$!
PIDS+=("$pid")
win=$(wait_window) || fail "no window titled $TITLE"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y, WIDTH, HEIGHT
[[ "$WIDTH" -eq 800 && "$HEIGHT" -eq 600 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 800x600"
import -window root "$WORK/root.png"
convert "$WORK/root.png" -crop "800x600+${X}+${Y}" +repage "$WORK/window.png"

# The sprite box of a cell (5 x 3 cells of 160 x 200, the sprite at (32, 64) in its cell).
box() { echo "96x96+$(( ($1 % 5) * 160 + 32 ))+$(( ($1 / 5) * 200 + 64 ))"; }
# Mean brightness (0..1000) of a cell's sprite box, mean saturation (0..1000) of its core.
bright() { convert "$WORK/window.png" -crop "$(box "$1")" +repage -colorspace gray \
  -format "%[fx:int(1000*mean)]" info:; }
# The sprite's core (its face and dress, no background) for the saturation.
core() { echo "24x40+$(( ($1 % 5) * 160 + 32 + 36 ))+$(( ($1 / 5) * 200 + 64 + 40 ))"; }
saturation() { convert "$WORK/window.png" -crop "$(core "$1")" +repage -colorspace HSL \
  -channel G -separate -format "%[fx:int(1000*mean)]" info:; }
# Pixels of the box that differ from the plain blit's box.
differs() {
  convert "$WORK/window.png" -crop "$(box 0)" +repage "$WORK/plain.png"
  convert "$WORK/window.png" -crop "$(box "$1")" +repage "$WORK/cell.png"
  local n
  n=$(compare -metric AE "$WORK/plain.png" "$WORK/cell.png" null: 2>&1 || true)
  echo "${n%% *}" | cut -d. -f1
}

plain=$(bright 0)
# Every effect cell shows something else than the plain blit, and something of the sprite.
for cell in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do
  n=$(differs "$cell")
  [[ "$n" -ge 300 ]] || fail "cell $cell differs from the plain blit in only $n pixels"
done
# AddBlend brightens, Brightness 0.4 and Darken darken, Grey takes the colour out.
[[ $(bright 3) -gt $((plain + 50)) ]] || fail "AddBlend box ($(bright 3)) not brighter than the blit ($plain)"
[[ $(bright 6) -lt $((plain - 50)) ]] || fail "Brightness box ($(bright 6)) not darker than the blit ($plain)"
[[ $(bright 10) -lt $((plain - 30)) ]] || fail "Darken box ($(bright 10)) not darker than the blit ($plain)"
[[ $(saturation 4) -lt $(( $(saturation 0) / 10 )) ]] ||
  fail "Grey box saturation $(saturation 4) not below a tenth of the blit's $(saturation 0)"
# Glow throws light up from the crown: the 20 rows above it (the sprite box's top rows, clear in
# the sheet) are brighter than in the AlphaBlend cell above, which has the same stripes.
strip() { convert "$WORK/window.png" -crop "96x20+$(( ($1 % 5) * 160 + 32 ))+$(( ($1 / 5) * 200 + 58 ))" \
  +repage -colorspace gray -format "%[fx:int(1000*mean)]" info:; }
[[ $(strip 7) -gt $(( $(strip 2) + 40 )) ]] || fail "no glow above the sprite ($(strip 7) vs $(strip 2))"

xdotool windowfocus --sync "$win" key Escape
wait_exit "$pid" || fail "Escape did not end the effect sample"
[[ "$STATUS" -eq 0 ]] || fail "exit status $STATUS"
echo "PASS: 14 effect cells differ from the plain blit as their effects should; Escape ended with 0"
