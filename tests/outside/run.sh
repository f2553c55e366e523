#!/usr/bin/env bash
# Installs the engine from a build tree into a scratch prefix, checks that ku-gallery and its data
# came with it, builds the outside program against it with find_package(ku), and runs it.
# Usage: run.sh <source dir> <build dir>
set -euo pipefail
src=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The sample program comes with the engine: bin/ku-gallery leads to the program beside its data.
gallery=$(readlink -f "$work/prefix/bin/ku-gallery")
[[ "$gallery" == "$work/prefix/lib/ku-gallery/ku-gallery" && -x "$gallery" ]] ||
  { echo "FAIL: bin/ku-gallery does not lead to lib/ku-gallery/ku-gallery" >&2; exit 1; }
for f in busy.bmp pictures.pak sounds.pak song.mid blip.wav; do
  [[ -s "$work/prefix/lib/ku-gallery/gallery/$f" ]] || { echo "FAIL: gallery/$f not installed" >&2; exit 1; }
done
# The pack tool is installed with the engine and runs from there.
said=$("$work/prefix/bin/ku-pack" list "$work/none.pak" 2>&1 && echo "exit 0" || true)
if [ "$said" != "ku-pack: $work/none.pak: cannot be read" ]; then
  echo "installed ku-pack: $said" >&2
  exit 1
fi
cmake -S "$src/tests/outside" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
env -u KU_BACKEND "$work/build/outside"
