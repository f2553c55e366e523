#!/usr/bin/env bash
# Real-window test of the SDL presenter: a known 5-6-5 frame lands exactly at the window's client
# area with its colours widened to 8 bits. Arguments: picopoko path (unused), build directory.
# Runs under Xvfb (xvfb-run -a -s "-screen 0 1280x1024x24"); needs ImageMagick.
set -euo pipefail
build=${2:?build directory}
work=$(mktemp -d)
pid=""
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/out.txt" >&2 || true; exit 1; }

KU_BACKEND=sdl SDL_VIDEODRIVER=x11 KU_PRESENT_WINDOW_HOLD_MS=4000 \
  "$build/test_present" --gtest_filter='SdlWindow.*' >"$work/out.txt" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -q "^presented at" "$work/out.txt" && break
  kill -0 "$pid" 2>/dev/null || fail "the presenter test ended before presenting"
  sleep 0.1
done
read -r _ _ x y < <(grep "^presented at" "$work/out.txt") || fail "nothing was presented"
sleep 1
import -window root "$work/shot.png"

# Screen position (dx, dy) from the client origin and the colour it must show.
check() {
  local px=$((x + $1)) py=$((y + $2))
  local got
  got=$(convert "$work/shot.png" -format "%[hex:p{$px,$py}]" info:)
  [[ "${got:0:6}" == "$3" ]] || fail "at client ($1, $2) = screen ($px, $py): $got, expected $3"
}
check 0 0 FFFF00      # the yellow corner pixel: the frame starts exactly at the client origin
check 1 0 FF0000
check 399 299 FF0000
check 400 0 00FF00
check 0 300 0000FF
check 400 300 FFFFFF
check 799 599 00FFFF  # the cyan corner pixel: the frame ends exactly at the client area's end
check -1 0 000000     # nothing outside the window
check 800 599 000000

wait "$pid" || fail "the presenter test failed"
pid=""
grep -q "PASSED" "$work/out.txt" || fail "the presenter test did not pass"
echo "PASS: the frame shows at the client area ($x, $y) with exact colours"
