#!/usr/bin/env bash
# The layer rule over a source tree's includes: check_layers.sh <root>. Prints every include that
# crosses a forbidden layer, as file:line: what it reaches, and fails when there is one.
#   - only src/platform/ includes SDL2, X11, FreeType, fontconfig, FluidSynth, speexdsp or iconv;
#   - the platform includes no engine module above it (shell, graphics, sound) nor the game, and of
#     the public headers only the headless controls it implements;
#   - the shell and graphics do not reach into each other;
#   - the game includes only the public headers (ku/...) and its own (game/...);
#   - the public headers include only each other and the standard library.
set -uo pipefail
root=${1:?usage: check_layers.sh <root>}
cd "$root" || exit 2

bad=0
# report <why>: lists grep -n hits read from stdin as file:line: why, and marks the check failed.
report() {
  local why=$1 line
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    echo "${line%%:*}:$(cut -d: -f2 <<<"$line"): $why"
    bad=1
  done
}

# violations <why> <extended regex of the included name> <folder>...: lists the includes of the
# folders' sources whose name matches.
violations() {
  local why=$1 pattern=$2
  shift 2
  local dirs=()
  for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -eq 0 ] && return
  report "$why" < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "${dirs[@]}")
}

system_libs='SDL|SDL2/|X11/|ft2build\.h|freetype|FT_|fontconfig/|fluidsynth|speex|iconv\.h'
violations "system library header outside the platform" "$system_libs" \
  src/shell src/graphics src/sound src/game include
violations "engine module or game included by the platform" '(shell|graphics|sound|game)/' src/platform
violations "public header other than the headless controls included by the platform" \
  'ku/(draw|system|sound)' src/platform
violations "graphics included by the shell" 'graphics/' src/shell
violations "shell included by graphics" 'shell/' src/graphics
# The game: anything in quotes that is not ku/ or game/, and any engine folder in angle brackets.
report "engine internals included by the game" < <(grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*("|<(platform|shell|graphics|sound)/)' src/game \
  2>/dev/null | grep -vE '#[[:space:]]*include[[:space:]]*"(ku|game)/')
# Public headers: quoted includes only of ku/.
report "engine internals included by a public header" < <(grep -rnE --include='*.h' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' include 2>/dev/null |
  grep -vE '#[[:space:]]*include[[:space:]]*"ku/')

[ $bad -eq 0 ] && echo "layer rule holds"
exit $bad
