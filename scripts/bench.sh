#!/usr/bin/env bash
# Runs every benchmark and measures the real program, under a virtual X server of its own.
#
#   scripts/bench.sh [--quick]
#
# 1. Each bench/ program with its benchmarks in random order, repeated (medians reported), then
#    its own table of ratios (ours / peer / ratio / goal where the program knows a goal).
# 2. The running game as a user starts it: exec to first presented frame beside a minimal SDL2
#    program that opens an 800 x 600 window and presents one frame, and the CPU the game and the
#    X server take while it runs.
# --quick runs one repetition and fewer program starts (for a look, not for figures).
set -euo pipefail
cd "$(dirname "$0")/.."
reps=5
starts=15
seconds=20
if [[ ${1:-} == --quick ]]; then reps=1; starts=3; seconds=5; fi

./scripts/install-deps.sh
./scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DKU_BUILD_BENCH=ON
b=build-bench

run_under_x() { xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; }

echo "== Benchmarks (random interleaving, $reps repetitions, medians)"
for program in "$b"/bench_*; do
  name=$(basename "$program")
  [[ $name == bench_first_frame ]] && continue
  [[ -f $program && -x $program ]] || continue  # (files the benchmarks write there, e.g. a pack)
  echo "--- $name"
  # From the build directory, as the game runs: its map is read from the working directory.
  (cd "$b" && run_under_x "./$name" --benchmark_enable_random_interleaving=true \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_color=false)
done

echo "== The real program"
echo "--- exec to first presented frame ($starts starts each)"
title="ピコポコダッシュ！"
run_under_x bash -c "
  echo 'game:';          '$b/bench_first_frame' -n $starts '$title' '$b/picopoko' | tail -n 1
  echo 'minimal SDL2:';  '$b/bench_first_frame' -n $starts minimal '$b/bench_first_frame' --minimal-sdl minimal | tail -n 1
"

echo "--- CPU while the game runs (${seconds} s, after 2 s of start-up)"
run_under_x bash -c "
  runtime=\$(mktemp -d); chmod 700 \"\$runtime\"
  (cd '$b' && XDG_RUNTIME_DIR=\"\$runtime\" exec ./picopoko >/dev/null 2>&1) &
  game=\$!
  server=\$(pgrep -n Xvfb)
  sleep 2
  ticks() { awk '{print \$14 + \$15}' /proc/\$1/stat; }
  g1=\$(ticks \$game); x1=\$(ticks \$server)
  sleep $seconds
  g2=\$(ticks \$game); x2=\$(ticks \$server)
  peak=\$(awk '/^VmHWM/ {print \$2}' /proc/\$game/status)
  echo \"game peak memory (VmHWM) \$((peak / 1024)) MB\"
  hz=\$(getconf CLK_TCK)
  awk -v g=\$((g2 - g1)) -v x=\$((x2 - x1)) -v hz=\$hz -v s=$seconds \
    'BEGIN { printf \"game %.1f %% of a core (goal 5 %%), X server %.1f %%\\n\", g * 100 / hz / s, x * 100 / hz / s }'
  kill \$game
"
