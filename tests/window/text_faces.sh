#!/usr/bin/env bash
# Real-window test of text: the text sample draws the same Japanese lines in "標準明朝" (left
# column) and "標準ゴシック" (right column) as a normal pass, a laid-out block and a smooth block,
# with the frame-rate line; each region shows its text colour, the two faces differ, and Escape
# ends the program with status 0. Arguments: picopoko path (unused), build directory.
# Runs under Xvfb (xvfb-run -a -s "-screen 0 1280x1024x24"); needs xdotool and ImageMagick.
set -euo pipefail
build=$(cd "${2:?build directory}" && pwd)
program="$build/text_sample"
[[ -x "$program" ]] || { echo "FAIL: $program is not built" >&2; exit 1; }
work=$(mktemp -d)
pid=""
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -f "$work/window.png" && -n "${TEXT_SHOTS_DIR:-}" ]] &&
  cp "$work/window.png" "$TEXT_SHOTS_DIR/text_faces.png"; exit 1; }

# A runtime directory of our own keeps the single-instance lock away from other copies.
mkdir -m 700 "$work/runtime"
(cd "$work" && XDG_RUNTIME_DIR="$work/runtime" KU_BACKEND=sdl SDL_VIDEODRIVER=x11 exec "$program") &
pid=$!

win=""
for _ in $(seq 1 100); do
  # xdotool's name pattern does not match multi-byte text in every locale: compare names here.
  for w in $(xdotool search --name "." 2>/dev/null || true); do
    if [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "ピコポコダッシュ！" ]]; then win=$w; break; fi
  done
  [[ -n "$win" ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the text sample ended before showing its window"
  sleep 0.1
done
[[ -n "$win" ]] || fail "no window titled ピコポコダッシュ！"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y, WIDTH, HEIGHT
[[ "$WIDTH" -eq 800 && "$HEIGHT" -eq 600 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 800x600"
import -window root "$work/root.png"
convert "$work/root.png" -crop "800x600+${X}+${Y}" +repage "$work/window.png"
if [[ -n "${TEXT_SHOTS_DIR:-}" ]]; then cp "$work/window.png" "$TEXT_SHOTS_DIR/text_faces.png"; fi

# Pixels of the window's region (x, y, width, height) within 12 % of a colour.
count() {
  convert "$work/window.png" -crop "$3x$4+$1+$2" +repage -fuzz 12% -fill black +opaque "$5" \
    -fill white -opaque "$5" -format "%[fx:int(mean*w*h+0.5)]" info:
}
# At least $6 pixels of colour $5 in the region.
expect() {
  local n
  n=$(count "$1" "$2" "$3" "$4" "$5")
  [[ "$n" -ge "$6" ]] || fail "region $3x$4+$1+$2 holds $n pixels of $5, expected at least $6 ($7)"
}
# No pixel of colour $5 in the region.
expect_none() {
  local n
  n=$(count "$1" "$2" "$3" "$4" "$5")
  [[ "$n" -eq 0 ]] || fail "region $3x$4+$1+$2 holds $n pixels of $5, expected none ($6)"
}

for column in 0 1; do
  x=$((20 + 400 * column))
  face=$([[ $column == 0 ]] && echo Mincho || echo Gothic)
  expect "$x" 40 370 34 "#FFFF00" 400 "$face normal pass, yellow"
  expect "$x" 100 370 160 "#00FFFF" 1500 "$face laid-out block, cyan"
  expect "$x" 100 370 160 "#404040" 500 "$face laid-out block's shadow, dark grey"
  expect "$x" 300 370 160 "#FFFFFF" 250 "$face smooth block, white"
  expect "$((x - 10))" 290 380 180 "#003000" 20000 "$face smooth block's band, dark green"
  # Text stays in its regions: no text colour between the blocks nor below the face name.
  expect_none "$x" 75 370 20 "#FFFF00" "$face, between the line and the block"
  expect_none "$x" 75 370 20 "#00FFFF" "$face, between the line and the block"
  expect_none "$x" 530 370 70 "#FFFFFF" "$face, below the face name"
done
# The frame-rate line: white on dark blue in the top-left corner, nothing of it further down.
expect 0 0 190 13 "#000080" 500 "frame-rate line background"
expect 0 0 190 13 "#FFFFFF" 100 "frame-rate line text"
expect_none 0 14 800 20 "#000080" "below the frame-rate line"

# The two faces differ: the same strings at the same places come out differently.
differ() {
  local n
  convert "$work/window.png" -crop "$3x$4+$1+$2" +repage "$work/left.png"
  convert "$work/window.png" -crop "$3x$4+$(($1 + 400))+$2" +repage "$work/right.png"
  n=$(compare -metric AE "$work/left.png" "$work/right.png" null: 2>&1 || true)
  n=${n%% *}
  [[ "${n%.*}" -ge "$5" ]] || fail "the faces differ in only $n pixels of the $6"
}
differ 20 40 370 34 300 "normal line"
differ 20 100 370 160 1000 "laid-out block"
differ 20 300 370 160 1000 "smooth block"

xdotool key --window "$win" Escape
status=""
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
[[ -n "$status" ]] || fail "Escape did not end the text sample"
pid=""
[[ "$status" -eq 0 ]] || fail "exit status $status"
echo "PASS: both faces drawn in every text region at ($X, $Y) and told apart; Escape ended with 0"
