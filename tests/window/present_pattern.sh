#!/usr/bin/env bash
# Real-window test of the SDL presenter: a known 5-6-5 frame lands exactly at the window's client
# area with its colours widened to 8 bits; with KU_SCALE=2 every game pixel is a 2 x 2 block; full
# screen on the desktop's own mode shows the picture centred at the largest integer scale with
# black around it. Arguments: picopoko path (unused), build directory, and (internal) "large" for
# the cases run on a 2000 x 1400 screen of their own.
# Runs under Xvfb (xvfb-run -a -s "-screen 0 1280x1024x24"); needs ImageMagick and
# matchbox-window-manager.
set -euo pipefail
build=${2:?build directory}
part=${3:-plain}
work=$(mktemp -d)
pid=""
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL ($case_name): $*" >&2; cat "$work/out.txt" >&2 || true; exit 1; }

# Runs the presenter test with the given environment and checks its frame on a screenshot.
run_case() {
  case_name=$1
  shift
  env KU_BACKEND=sdl SDL_VIDEODRIVER=x11 KU_PRESENT_WINDOW_HOLD_MS=4000 "$@" \
    "$build/test_present" --gtest_filter='SdlWindow.*' >"$work/out.txt" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    grep -q "^presented at" "$work/out.txt" && break
    kill -0 "$pid" 2>/dev/null || fail "the presenter test ended before presenting"
    sleep 0.1
  done
  read -r _ _ x y _ scale _ ox oy < <(grep "^presented at" "$work/out.txt") ||
    fail "nothing was presented"
  sleep 1
  import -window root "$work/shot.png"

  # Game pixel (dx, dy) must show the colour in all of its scale x scale block on the screen.
  check() {
    local px=$((x + ox + $1 * scale)) py=$((y + oy + $2 * scale))
    local corner
    for corner in "$px,$py" "$((px + scale - 1)),$((py + scale - 1))"; do
      local got
      got=$(convert "$work/shot.png" -format "%[hex:p{$corner}]" info:)
      [[ "${got:0:6}" == "$3" ]] || fail "game pixel ($1, $2) at screen ($corner): $got, expected $3"
    done
  }
  check 0 0 FFFF00      # the yellow corner pixel: the frame starts exactly at the picture's corner
  check 1 0 FF0000
  check 399 299 FF0000
  check 400 0 00FF00
  check 0 300 0000FF
  check 400 300 FFFFFF
  check 799 599 00FFFF  # the cyan corner pixel: the frame ends exactly at the picture's end
  check -1 0 000000     # nothing outside the picture (the screen's or the window's black)
  check 800 599 000000
  check 0 -1 000000
  check 799 600 000000

  wait "$pid" || fail "the presenter test failed"
  pid=""
  grep -q "PASSED" "$work/out.txt" || fail "the presenter test did not pass"
  echo "PASS ($case_name): the frame shows at ($x + $ox, $y + $oy), scale $scale, exact colours"
}

if [[ $part == plain ]]; then
  run_case "window" KU_SCALE=1
  [[ $scale == 1 && $ox == 0 && $oy == 0 && $x == 240 && $y == 212 ]] ||
    fail "a plain window is not at scale 1 in the desktop's centre"
  # The scaled cases need a screen larger than 1600 x 1200: a server of their own.
  xvfb-run -a -s "-screen 0 2000x1400x24 -noreset" "$0" "$1" "$build" large
else
  run_case "KU_SCALE=2" KU_SCALE=2
  # A scaled window keeps the centre of the desktop: (2000 - 1600) / 2, (1400 - 1200) / 2.
  [[ $scale == 2 && $x == 200 && $y == 100 ]] || fail "KU_SCALE=2 gave scale $scale at $x, $y"
  # Full screen is the window manager's to grant: one that honours it, on this server only.
  matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  # 2000 x 1400 holds the picture twice in each direction: centred 200 and 100 pixels in.
  run_case "full screen on the desktop" KU_SCALE=1 KU_PRESENT_ON_DESKTOP=1
  kill "$wm" 2>/dev/null || true
  [[ $scale == 2 && $ox == 200 && $oy == 100 ]] || fail "fitted view: scale $scale at $ox, $oy"
fi
