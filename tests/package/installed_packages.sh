#!/usr/bin/env bash
# The Debian packages as a user gets them: cpack builds them, dpkg -x unpacks them into a scratch
# root, the installed game runs (its directory read-only, as under /usr) under Xvfb until it shows
# its first frame and Escape ends it, and the outside program builds against the installed engine
# with pkg-config and with CMake.  Usage: installed_packages.sh <source dir> <build dir>
set -euo pipefail
src=$1 build=$2
work=$(mktemp -d)
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
game_deb=$(ls "$work"/debs/picopoko_*.deb) || fail "no picopoko package"
dev_deb=$(ls "$work"/debs/libku-dev_*.deb) || fail "no libku-dev package"
for deb in "$game_deb" "$dev_deb"; do
  dpkg-deb --info "$deb" >/dev/null || fail "$deb is not a Debian package"
  dpkg -x "$deb" "$work/root"
done
root=$work/root
depends=$(dpkg-deb --field "$game_deb" Depends)
[[ "$depends" == *libsdl2* && "$depends" == *fonts-ipafont-gothic* ]] ||
  fail "the game's Depends lack SDL or the fonts: $depends"

for f in usr/games/picopoko usr/lib/games/picopoko/picopoko usr/lib/games/picopoko/map_data.txt \
         usr/lib/games/picopoko/BMP/princess.bmp usr/share/applications/picopoko.desktop \
         usr/share/pixmaps/picopoko.xpm usr/share/doc/picopoko/copyright \
         usr/include/ku/system.h usr/lib/libku.a usr/lib/cmake/ku/kuConfig.cmake \
         usr/lib/pkgconfig/ku.pc usr/share/doc/libku-dev/copyright; do
  [[ -e "$root/$f" ]] || fail "$f is not in the packages"
done
# The engine's tools go with the developers' package, each as it is built, and run from there.
for tool in ku-pack ku-gallery; do
  if [[ -x "$build/$tool" && ! -x "$root/usr/bin/$tool" ]]; then fail "$tool is built but not packaged"; fi
done
if [[ -x "$root/usr/bin/ku-pack" ]]; then
  said=$("$root/usr/bin/ku-pack" list "$work/none.pak" 2>&1 || true)
  [[ "$said" == *"none.pak: cannot be read"* ]] || fail "the packaged ku-pack does not run: $said"
fi
grep -q '^Exec=picopoko$' "$root/usr/share/applications/picopoko.desktop" || fail "desktop entry"
head -c 9 "$root/usr/share/pixmaps/picopoko.xpm" | grep -q '/\* XPM \*/' || fail "icon is no XPM"

# The installed game, its tree mounted read-only as a package's files are for a user. Without
# user namespaces here it runs on the writable scratch tree.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
run_game() {
  env HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime" \
    KU_BACKEND=sdl SDL_VIDEODRIVER=x11 "$@"
}
if unshare -rm true 2>/dev/null; then
  run_game unshare -rm sh -c 'mount --bind -o ro "$1" "$1" && exec "$1/usr/games/picopoko"' \
    sh "$root" &
  read_only=yes
else
  run_game "$root/usr/games/picopoko" &
  read_only=no
fi
pid=$!

win=""
for _ in $(seq 1 150); do
  for w in $(xdotool search --name "." 2>/dev/null || true); do
    if [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "ピコポコダッシュ！" ]]; then win=$w; break; fi
  done
  [[ -n "$win" ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the installed game ended before showing its window"
  sleep 0.1
done
[[ -n "$win" ]] || fail "the installed game showed no window"
# The first frame: the frame picture and the world drawn (many colours, not black).
shot=$work/first_frame.png
drawn=""
for _ in $(seq 1 50); do
  eval "$(xdotool getwindowgeometry --shell "$win")"
  import -window root -crop "800x600+${X}+${Y}" +repage "$shot" 2>/dev/null || true
  if [[ -f "$shot" && "$(convert "$shot" -format %k info:)" -gt 10 ]]; then drawn=yes; break; fi
  sleep 0.2
done
[[ -n "$drawn" ]] || fail "the installed game drew no frame"
[[ -n "${KU_PACKAGE_SHOT:-}" ]] && cp "$shot" "$KU_PACKAGE_SHOT"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --window "$win" Escape
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the installed game"
status=0
wait "$pid" || status=$?
pid=""
[[ $status -eq 0 ]] || fail "the installed game ended with status $status"
[[ -z "$(find "$root/usr/lib/games/picopoko" -newer "$game_deb" -type f)" ]] ||
  fail "the game wrote into its program directory"

# The engine for developers: the outside program with pkg-config, then with CMake.
export PKG_CONFIG_PATH="$root/usr/lib/pkgconfig"
flags=$(pkg-config --cflags --libs ku) || fail "pkg-config does not know ku"
g++ -std=c++20 -finput-charset=UTF-8 -fexec-charset=CP932 -o "$work/outside_pc" \
  "$src/tests/outside/main.cpp" $flags || fail "the outside program does not build with pkg-config"
env -u KU_BACKEND "$work/outside_pc" || fail "the outside program (pkg-config) failed"
cmake -S "$src/tests/outside" -B "$work/outside_cmake" -G Ninja \
  -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null || fail "find_package(ku) failed"
cmake --build "$work/outside_cmake" >/dev/null || fail "the outside program does not build with CMake"
env -u KU_BACKEND "$work/outside_cmake/outside" || fail "the outside program (CMake) failed"
echo "PASS: picopoko and libku-dev unpacked; the installed game (read-only: $read_only) drew its" \
  "first frame and ended on Escape; the outside program built with pkg-config and CMake"
