#!/usr/bin/env bash
# Real-window test of the sound engine: a window whose display set-up opens the SDL sound device
# (SDL's disk driver, recording to a file) plays a 1 kHz tone; the recording holds it at its level
# and the play position moved while the window ran. With the dummy driver the same program runs
# silently and ends normally. Arguments: picopoko path (unused), build directory. Runs under Xvfb;
# needs sox and ImageMagick.
set -euo pipefail
build=${2:?build directory}
BUILD=$build
source "$(dirname "$0")/window_test_lib.sh"
shots=${GAME_SHOTS_DIR:-$build/window_shots}
mkdir -p "$shots"

# The program beside its sound: the engine loads files from the program's own directory.
cp "$build/sound_game" "$WORK/sound_game"
sox -n -r 22050 -c 1 -b 16 "$WORK/tone.wav" synth 1 sine 1000 vol 0.5

# run <driver>: runs the program to its end with that audio driver, a screenshot of its window
# on the way.
run() {
  rm -f "$WORK/DEBUG.TXT" "$WORK/out.raw"
  (cd "$WORK" && KU_BACKEND=sdl SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=$1 \
     SDL_DISKAUDIOFILE="$WORK/out.raw" exec ./sound_game) &
  local pid=$!
  PIDS+=("$pid")
  local win
  win=$(wait_window) || fail "$1: no window"
  import -window "$win" "$shots/sound_$1.png" 2>/dev/null || true
  wait_exit "$pid" || fail "$1: the program did not end by itself"
  [ "$STATUS" -eq 0 ] || fail "$1: the program ended with status $STATUS"
  [ -f "$WORK/DEBUG.TXT" ] || fail "$1: no DEBUG.TXT"
}

run disk
grep -q "sound_game: tone 0" "$WORK/DEBUG.TXT" || fail "disk: the tone did not load"
position=$(sed -n 's/.*position at frame 30: \([0-9]*\).*/\1/p' "$WORK/DEBUG.TXT")
[ "${position:-0}" -gt 0 ] || fail "disk: the play position did not move (${position:-none})"
[ -s "$WORK/out.raw" ] || fail "disk: nothing recorded"
# The recording is float stereo at the device's rate (48000 Hz: the disk driver names none). With
# the silence before and after it cut off, the left side is the tone: a second long, at its level
# and its pitch.
stats=$(sox -t f32 -r 48000 -c 2 "$WORK/out.raw" -n \
  remix 1 silence 1 1 0.001% reverse silence 1 1 0.001% reverse stat 2>&1)
length=$(awk '/Length \(seconds\)/ {print $3}' <<<"$stats")
peak=$(awk '/Maximum amplitude/ {print $3}' <<<"$stats")
freq=$(awk '/Rough   frequency/ {print $3}' <<<"$stats")
awk -v l="$length" 'BEGIN { exit !(l > 0.98 && l < 1.02) }' || fail "disk: the tone lasts $length s, not 1"
awk -v p="$peak" 'BEGIN { exit !(p > 0.48 && p < 0.52) }' || fail "disk: peak $peak, not the tone's 0.5"
awk -v f="$freq" 'BEGIN { exit !(f > 950 && f < 1050) }' || fail "disk: rough frequency $freq Hz, not 1 kHz"
echo "disk: position at frame 30 $position bytes; the recorded tone lasts $length s, peak $peak, rough frequency $freq Hz"

run dummy
grep -q "sound_game: tone -1" "$WORK/DEBUG.TXT" || fail "dummy: a sound loaded without a device"
[ ! -e "$WORK/out.raw" ] || fail "dummy: something was recorded"
echo "PASS: the window played its tone through SDL's disk driver and ran silently with the dummy one"
