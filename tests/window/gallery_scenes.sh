#!/usr/bin/env bash
# Real-window test of ku-gallery: the list and every scene in a real window, each screenshot
# different from all the others, Escape back to the list from each scene and Escape on the list
# ending the program with status 0. Arguments: picopoko path (unused), build directory.
# GALLERY_SHOTS_DIR, when set, receives the screenshots (list.png, scene01.png, ...).
# Runs under Xvfb (xvfb-run -a -s "-screen 0 1280x1024x24"); needs xdotool and ImageMagick.
set -euo pipefail
build=$(cd "${2:?build directory}" && pwd)
program="$build/ku-gallery"
[[ -x "$program" ]] || { echo "FAIL: $program is not built" >&2; exit 1; }
source "$(dirname "$0")/gallery_lib.sh"
scenes=13
start_gallery "$WORK/audio.raw"
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y, WIDTH, HEIGHT
[[ "$WIDTH" -eq 800 && "$HEIGHT" -eq 600 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 800x600"

shot() {
  import -window root "$WORK/root.png"
  convert "$WORK/root.png" -crop "800x600+${X}+${Y}" +repage "$WORK/$1.png"
  if [[ -n "${GALLERY_SHOTS_DIR:-}" ]]; then cp "$WORK/$1.png" "$GALLERY_SHOTS_DIR/$1.png"; fi
}

shot list
# Each scene: open it from the list (the cursor moves down one place per scene), let the
# transition end, a few keys of its own, the screenshot, then Escape back to the list.
for n in $(seq 1 "$scenes"); do
  key Return
  sleep 1.2
  case $n in
    2) xdotool keydown --window "$win" Down; sleep 1; xdotool keyup --window "$win" Down ;;
    4) sleep 1.5 ;;              # text: the frame-rate line has taken its first sample
    10) key Down Down l; sleep 0.4 ;;  # sound objects: the chord looping, its meter lit
    11) key 3; sleep 0.2 ;;      # sound pack: the chime
    12) key l; sleep 0.5 ;;      # stream: play looping
    13) key l; sleep 0.5 ;;      # MIDI: play looping
  esac
  kill -0 "$pid" 2>/dev/null || fail "ku-gallery ended in scene $n"
  name=$(printf 'scene%02d' "$n")
  shot "$name"
  key Escape
  sleep 1.0
  kill -0 "$pid" 2>/dev/null || fail "Escape in scene $n ended the program instead of going back"
  key Down
  sleep 0.2
done

# Every screenshot differs from every other one in a good part of its pixels.
all=(list $(for n in $(seq 1 "$scenes"); do printf 'scene%02d ' "$n"; done))
for ((i = 0; i < ${#all[@]}; ++i)); do
  for ((j = i + 1; j < ${#all[@]}; ++j)); do
    d=$(compare -metric AE -fuzz 4% "$WORK/${all[i]}.png" "$WORK/${all[j]}.png" null: 2>&1 || true)
    d=${d%% *}
    [[ "$d" =~ ^[0-9]+$ ]] || fail "compare ${all[i]} ${all[j]}: $d"
    [[ "$d" -ge 4000 ]] || fail "${all[i]} and ${all[j]} differ in only $d pixels"
  done
done

# Escape on the list ends the program.
# The window goes with the key-down: the key-up goes to the server as a whole, so that Escape
# is not left held down for the next program on this display.
xdotool keydown --window "$win" Escape
sleep 0.1
xdotool keyup Escape 2>/dev/null || true
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "Escape on the list did not end ku-gallery"; fi
status=0
wait "$pid" || status=$?
pid=""
[[ "$status" -eq 0 ]] || fail "ku-gallery ended with status $status"
echo "ok: ${#all[@]} screenshots, all different"
