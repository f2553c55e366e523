#!/usr/bin/env bash
# Recording and replay: the game played in a real window with KU_RECORD (arrow keys, the action
# key, Escape) replays on the headless backend with KU_REPLAY to the same frames, checksum by
# checksum; a recording with one input changed, or one frame's checksum changed, is caught.
set -uo pipefail
GAME="$1"
BUILD="$2"
source "$(dirname "$0")/window_test_lib.sh"

rec="$WORK/play.rec"
(cd "$BUILD" && KU_RECORD="$rec" exec "$GAME") &
GAME_PID=$!
PIDS+=("$GAME_PID")
id=$(wait_window) || fail "no window titled $TITLE"
sleep 0.5
xdotool windowfocus --sync "$id" keydown Right
sleep 0.8
xdotool keyup Right key c
sleep 0.4
xdotool keydown Down
sleep 0.5
xdotool keyup Down
sleep 0.2
xdotool windowfocus --sync "$id" key Escape
wait_exit "$GAME_PID" || fail "Escape did not end the recorded game"
[ "$STATUS" = 0 ] || fail "the recorded game ended with status $STATUS"
head -n1 "$rec" | grep -qx "ku-replay 1" || fail "no recording written"
frames=$(grep -c '^F ' "$rec")
[ "$frames" -gt 30 ] || fail "only $frames frames recorded"
grep -q '^K 39 1$' "$rec" || fail "the held Right key is not in the recording"

# The same frames on the headless backend, with no display at all.
replay() { (cd "$BUILD" && env -u DISPLAY KU_REPLAY="$1" "$GAME" 2>"$WORK/replay.err"); }
replay "$rec"
status=$?
[ "$status" = 0 ] || fail "replay status $status: $(cat "$WORK/replay.err")"
grep -q "$frames frames, 0 differ from the recording: as recorded" "$WORK/replay.err" ||
  fail "replay: $(cat "$WORK/replay.err")"

# Right released early: the princess stops sooner, and the frames say so.
awk '/^K 39 1$/ && n < 20 { n++; $0 = "K 39 0" } { print }' "$rec" > "$WORK/input.rec"
replay "$WORK/input.rec" && fail "a changed input replayed as recorded"
grep -q "differs from the recording" "$WORK/replay.err" || fail "changed input: $(cat "$WORK/replay.err")"

# One frame's checksum changed.
awk '/^F / && ++n == 10 { $2 = $2 + 1 } { print }' "$rec" > "$WORK/frame.rec"
replay "$WORK/frame.rec" && fail "a changed checksum replayed as recorded"
grep -q "frame 10 (line [0-9]*) differs" "$WORK/replay.err" || fail "changed frame: $(cat "$WORK/replay.err")"
grep -q "$frames frames, 1 differ" "$WORK/replay.err" || fail "changed frame: $(cat "$WORK/replay.err")"
echo "PASS: $frames recorded frames replayed alike; a changed input and a changed checksum caught"
