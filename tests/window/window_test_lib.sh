# Helpers for the shell's real-window tests (sourced by tests/window/shell_*.sh and others).
# Expects BUILD (the build directory); gives a scratch working directory in WORK.

TITLE="ピコポコダッシュ！"
EMPTY_GAME="$BUILD/empty_game"
TOOL="$BUILD/x11_window_tool"
WORK="$(mktemp -d)"
# A runtime directory of our own, so copies of the game that others run on this machine under the
# same user (and so the same single-instance key) do not count as our first copy.
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$WORK/DEBUG.TXT" ]; then echo "--- DEBUG.TXT" >&2; cat "$WORK/DEBUG.TXT" >&2; fi
  exit 1
}

# Waits up to 10 s for a viewable window titled $TITLE and prints its id.
wait_window() {
  for _ in $(seq 100); do
    if ids=$("$TOOL" find "$TITLE" 2>/dev/null); then echo "$ids" | head -n1; return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for process $1 (a child of this shell) to end; its exit status goes to STATUS.
wait_exit() {
  STATUS=""
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Starts empty_game --log in $WORK; sets GAME_PID.
start_game() {
  (cd "$WORK" && exec "$EMPTY_GAME" --log) &
  GAME_PID=$!
  PIDS+=("$GAME_PID")
}
