#!/usr/bin/env bash
# The game runs silently and unchanged without sound: with SDL's dummy audio driver and with no
# audio device at all, it shows its world and Escape ends it with status 0. Arguments: picopoko
# path, build directory. Runs under Xvfb; needs xdotool and ImageMagick.
set -euo pipefail
program=${1:?picopoko path}
build=${2:?build directory}
cd "$build"
shots=${GAME_SHOTS_DIR:-$build/window_shots}
mkdir -p "$shots"

fail() { echo "FAIL: $*" >&2; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null; exit 1; }

run_without_sound() {
  local label=$1 driver=$2
  KU_BACKEND=sdl SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=$driver "$program" 2> "$shots/silent_$label.txt" &
  pid=$!
  local win=""
  for _ in $(seq 1 100); do
    win=""
    for w in $(xdotool search --name "." 2>/dev/null || true); do
      if [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "ピコポコダッシュ！" ]]; then win=$w; break; fi
    done
    [[ -n "$win" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "$label: the program ended before showing its window"
    sleep 0.1
  done
  [[ -n "$win" ]] || fail "$label: no window titled ピコポコダッシュ！"
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$win")"
  import -window root -crop "800x600+${X}+${Y}" +repage "$shots/silent_$label.png"
  local colours
  colours=$(convert "$shots/silent_$label.png" -crop 700x500+50+50 +repage -format %k info:)
  [[ "$colours" -gt 10 ]] || fail "$label: the world is not drawn ($colours colours)"
  # No error box: the game has one window only.
  local windows=0
  for w in $(xdotool search --name "." 2>/dev/null || true); do
    [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "エラー発生" ]] && windows=$((windows + 1))
  done
  [[ "$windows" -eq 0 ]] || fail "$label: an error box opened"
  xdotool key --window "$win" Escape
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$label: Escape did not end the program"
  wait "$pid" || fail "$label: the program ended with status $?"
  pid=""
}

# SDL's dummy driver, and a driver name that matches no device (as on a machine without sound).
run_without_sound dummy dummy
run_without_sound none no_such_audio_device
echo "PASS: the game runs and ends normally with the dummy driver and with no audio device ($shots)"
