# Helpers of the ku-gallery real-window tests (sourced by tests/window/gallery_*.sh).
# Expects `program` (the ku-gallery path); gives WORK, fail, start_gallery and key.

WORK=$(mktemp -d)
pid=""
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts ku-gallery in WORK on SDL's disk audio driver (recording into $1) with a runtime
# directory of its own, and waits for its window: sets pid and win.
start_gallery() {
  mkdir -m 700 "$WORK/runtime"
  (cd "$WORK" && XDG_RUNTIME_DIR="$WORK/runtime" KU_BACKEND=sdl SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1" exec "$program") &
  pid=$!
  win=""
  for _ in $(seq 1 100); do
    # This copy's own window (by its process): an earlier copy's may still be known to the server.
    for w in $(xdotool search --pid "$pid" --name "." 2>/dev/null || true); do
      if [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "ku-gallery" ]]; then win=$w; break; fi
    done
    [[ -n "$win" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "ku-gallery ended before showing its window"
    sleep 0.1
  done
  [[ -n "$win" ]] || fail "no window titled ku-gallery"
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 1
}

# The gallery takes keys while they are held: each is held for 0.1 s.
key() {
  for k in "$@"; do
    xdotool keydown --window "$win" "$k"
    sleep 0.1
    xdotool keyup --window "$win" "$k"
  done
}
