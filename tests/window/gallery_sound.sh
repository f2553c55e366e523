#!/usr/bin/env bash
# Real-window test of ku-gallery's sound scenes through SDL's disk audio driver: in each of the
# sound-object, sound-pack, stream and MIDI scenes the recorded output is not silent while a sound
# plays and silent once it has been stopped. Arguments: picopoko path (unused), build directory.
# Runs under Xvfb (xvfb-run -a -s "-screen 0 1280x1024x24"); needs xdotool.
set -euo pipefail
build=$(cd "${2:?build directory}" && pwd)
program="$build/ku-gallery"
[[ -x "$program" ]] || { echo "FAIL: $program is not built" >&2; exit 1; }
source "$(dirname "$0")/gallery_lib.sh"
out="$WORK/audio.raw"
start_gallery "$out"
kill -0 "$pid" 2>/dev/null || fail "ku-gallery ended right after showing its window"
[[ -f "$out" ]] || fail "the disk audio driver wrote no file (no sound device opened)"

size() { stat -c %s "$out"; }
# Non-zero bytes of the recording between two offsets.
# (tail may end on a closed pipe once head has read enough: not a failure here.)
loud_bytes() (
  set +o pipefail
  tail -c +"$(($1 + 1))" "$out" | head -c "$(($2 - $1))" | tr -d '\000' | wc -c
)

# check NAME PLAY-KEYS STOP-KEYS SECONDS-TO-RING-OUT: plays for 1.5 s, stops, waits, listens 1 s.
check() {
  local name=$1 play=$2 stop=$3 ring=$4 a b c d
  key $play
  sleep 0.4
  a=$(size)
  sleep 1.1
  b=$(size)
  key $stop
  sleep "$ring"
  c=$(size)
  sleep 1.0
  d=$(size)
  kill -0 "$pid" 2>/dev/null || fail "ku-gallery ended in the $name scene"
  [[ $b -gt $a && $d -gt $c ]] || fail "$name: the recording did not grow ($a $b $c $d)"
  local loud quiet
  loud=$(loud_bytes "$a" "$b")
  quiet=$(loud_bytes "$c" "$d")
  echo "$name: $loud non-zero bytes of $((b - a)) while playing, $quiet of $((d - c)) after stop"
  [[ $loud -gt $(((b - a) / 4)) ]] || fail "$name: silent while a sound plays"
  [[ $quiet -eq 0 ]] || fail "$name: not silent after stop"
}

# The list's cursor to scene 10 (sound objects), then the four sound scenes in turn.
key Down Down Down Down Down Down Down Down Down
key Return; sleep 1.2
key Down Down                       # the looping chord
check "sound objects" l s 0.3
key Escape; sleep 1.0; key Down
key Return; sleep 1.2
check "sound pack" 3 s 0.3           # the chime
key Escape; sleep 1.0; key Down
key Return; sleep 1.2
check "stream" l s 0.3
key Escape; sleep 1.0; key Down
key Return; sleep 1.2
check "MIDI" l s 1.5                 # the synthesiser lets its notes ring out first
key Escape; sleep 1.0
# The window goes with the key-down: the key-up goes to the server as a whole, so that Escape
# is not left held down for the next program on this display.
xdotool keydown --window "$win" Escape
sleep 0.1
xdotool keyup Escape 2>/dev/null || true
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$pid" || status=$?
pid=""
[[ "$status" -eq 0 ]] || fail "ku-gallery ended with status $status"
echo "ok"
