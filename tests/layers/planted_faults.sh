#!/usr/bin/env bash
# The layer check on planted faults: a small tree that keeps the rule passes; the same tree with
# one forbidden include fails, naming that file and the layer it crossed.
# planted_faults.sh <check_layers.sh>
set -uo pipefail
check=${1:?usage: planted_faults.sh <check_layers.sh>}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

# A tree that keeps the rule: the platform reaches SDL, FreeType and the headless controls; the
# engine modules reach the platform and the public headers; the game reaches ku/ and game/.
clean_tree() {
  rm -rf "$root/tree"
  mkdir -p "$root/tree"/{src/platform/sdl,src/platform/headless,src/shell,src/graphics,src/sound,src/game,include/ku/headless}
  cd "$root/tree" || exit 2
  printf '#include <SDL2/SDL.h>\n#include <ft2build.h>\n#include "platform/os.h"\n' >src/platform/sdl/a.cpp
  printf '#include "ku/headless/display.h"\n#include <iconv.h>\n' >src/platform/headless/b.cpp
  printf '#include "platform/os.h"\n#include "ku/draw/core.h"\n#include "shell/x.h"\n' >src/shell/c.cpp
  printf '#include "platform/sjis.h"\n#include "graphics/display.h"\n#include <vector>\n' >src/graphics/d.cpp
  printf '#include "platform/audio/mixer.h"\n#include "ku/sound.h"\n' >src/sound/e.cpp
  printf '#include "game/world.h"\n#include "ku/system.h"\n#include <cstdio>\n' >src/game/f.cpp
  printf '#include "ku/draw/core.h"\n#include <cstdint>\n' >include/ku/draw.h
}

# plant <file> <include line> <words the report must hold>
plant() {
  local file=$1 line=$2 why=$3
  clean_tree
  echo "$line" >>"$file"
  local out
  out=$("$check" "$root/tree" 2>&1)
  local rc=$?
  if [ $rc -eq 0 ]; then
    echo "FAIL: passed with '$line' in $file"
    failures=$((failures + 1))
  elif ! grep -q "^$file:[0-9]*: $why" <<<"$out"; then
    echo "FAIL: '$line' in $file not reported as '$why'; got:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

clean_tree
if ! out=$("$check" "$root/tree" 2>&1); then
  echo "FAIL: a tree that keeps the rule was refused:"
  echo "$out"
  failures=$((failures + 1))
fi

plant src/shell/c.cpp '#include <SDL2/SDL.h>' "system library header outside the platform"
plant src/shell/c.cpp '#include <X11/Xlib.h>' "system library header outside the platform"
plant src/graphics/d.cpp '#include <ft2build.h>' "system library header outside the platform"
plant src/graphics/d.cpp '  #  include <fontconfig/fontconfig.h>' "system library header outside the platform"
plant src/sound/e.cpp '#include <fluidsynth.h>' "system library header outside the platform"
plant src/sound/e.cpp '#include <speex/speex_resampler.h>' "system library header outside the platform"
plant src/shell/c.cpp '#include <iconv.h>' "system library header outside the platform"
plant src/game/f.cpp '#include <SDL.h>' "system library header outside the platform"
plant include/ku/draw.h '#include <SDL2/SDL.h>' "system library header outside the platform"
plant src/platform/sdl/a.cpp '#include "shell/shell_internal.h"' "engine module or game included by the platform"
plant src/platform/sdl/a.cpp '#include "graphics/display.h"' "engine module or game included by the platform"
plant src/platform/headless/b.cpp '#include "ku/draw/core.h"' "public header other than the headless controls"
plant src/shell/c.cpp '#include "graphics/display.h"' "graphics included by the shell"
plant src/graphics/d.cpp '#include "shell/shell_internal.h"' "shell included by graphics"
plant src/game/f.cpp '#include "platform/os.h"' "engine internals included by the game"
plant src/game/f.cpp '#include "graphics/display.h"' "engine internals included by the game"
plant src/game/f.cpp '#include <shell/shell_internal.h>' "engine internals included by the game"
plant src/game/f.cpp '#include "../platform/os.h"' "engine internals included by the game"
plant include/ku/draw.h '#include "platform/surface/surface.h"' "engine internals included by a public header"

if [ $failures -ne 0 ]; then
  echo "$failures planted fault(s) not caught"
  exit 1
fi
echo "every planted fault caught"
