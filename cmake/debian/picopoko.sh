#!/bin/sh
# Starts ピコポコダッシュ！. The game reads its map from the working directory and its pictures
# beside the program, so it runs in its own (read-only) directory; settings and DEBUG.TXT go to
# ${XDG_DATA_HOME:-~/.local/share}/picopoko/.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../lib/games/picopoko" || exit 1
exec ./picopoko "$@"
