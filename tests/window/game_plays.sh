#!/usr/bin/env bash
# Real-window test of the game: it shows the frame, the world and the princess; an arrow key held
# down moves her on screen; Escape ends the program. Arguments: picopoko path, build directory.
# Runs under Xvfb (xvfb-run -a -s "-screen 0 1280x1024x24"); needs xdotool and ImageMagick.
set -euo pipefail
program=${1:?picopoko path}
build=${2:?build directory}
cd "$build"
shots=${GAME_SHOTS_DIR:-$build/window_shots}
mkdir -p "$shots"

fail() { echo "FAIL: $*" >&2; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null; exit 1; }

# A runtime directory of its own: a copy of the game the user runs meanwhile holds the lock of the
# user's directory (and of its display), not of this one.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime KU_BACKEND=sdl SDL_VIDEODRIVER=x11 "$program" &
pid=$!

# The window appears with the game's caption.
win=""
for _ in $(seq 1 100); do
  # xdotool's name pattern does not match multi-byte text in every locale: compare names here.
  win=""
  for w in $(xdotool search --name "." 2>/dev/null || true); do
    if [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "ピコポコダッシュ！" ]]; then win=$w; break; fi
  done
  [[ -n "$win" ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before showing its window"
  sleep 0.1
done
[[ -n "$win" ]] || fail "no window titled ピコポコダッシュ！"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 1.5

geometry=$(xdotool getwindowgeometry --shell "$win")
eval "$geometry"  # X, Y, WIDTH, HEIGHT
[[ "$WIDTH" -eq 800 && "$HEIGHT" -eq 600 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 800x600"

grab() { import -window root -crop "800x600+${X}+${Y}" +repage "$1"; }
grab "$shots/game_start.png"

# Something is drawn: the picture is not one flat colour; the frame's left border and the world
# inside it are both drawn (not black).
colours=$(convert "$shots/game_start.png" -format %k info:)
[[ "$colours" -gt 10 ]] || fail "the window shows only $colours colours"
count_colours() { convert "$shots/game_start.png" -crop "$1" +repage -format %k info:; }
mean_of() { convert "$shots/game_start.png" -crop "$1" +repage -colorspace Gray -format "%[fx:int(mean*255)]" info:; }
[[ "$(count_colours 12x560+2+20)" -gt 2 ]] || fail "no frame border on the left"
[[ "$(mean_of 12x560+2+20)" -gt 10 ]] || fail "the frame border is black"
[[ "$(count_colours 700x500+50+50)" -gt 10 ]] || fail "no world inside the frame"
[[ "$(mean_of 700x500+50+50)" -gt 10 ]] || fail "the world inside the frame is black"

# Holding Right for a second walks the princess about 100 pixels.
xdotool keydown --window "$win" Right
sleep 1.2
xdotool keyup --window "$win" Right
sleep 0.3
grab "$shots/game_walked.png"

# Where she was and where she is now differ: the area around her start (300, 430) and the path.
region="260x110+300+430"
convert "$shots/game_start.png" -crop "$region" +repage "$shots/game_start_crop.png"
convert "$shots/game_walked.png" -crop "$region" +repage "$shots/game_walked_crop.png"
diff_pixels=$(compare -metric AE -fuzz 5% "$shots/game_start_crop.png" "$shots/game_walked_crop.png" \
  null: 2>&1 || true)
diff_pixels=${diff_pixels%% *}
[[ "${diff_pixels%.*}" -gt 500 ]] || fail "the princess did not move on screen ($diff_pixels pixels differ)"

# Escape ends the program.
xdotool key --window "$win" Escape
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  fail "Escape did not end the program"
fi
wait "$pid" || fail "the program ended with status $?"
pid=""
echo "PASS: window shows the game, Right moves the princess, Escape ends it ($shots)"
