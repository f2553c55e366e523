#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release build, the real-window tests
# under Xvfb, and the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
echo "== Release build"
./scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
echo "== Tests (headless)"
ctest --test-dir build -LE window --output-on-failure -j "$jobs"
echo "== Real-window tests (Xvfb)"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build -L window --output-on-failure
echo "== Sanitizer build (ASan + UBSan)"
./scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKU_SANITIZE=ON -DKU_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -LE window --output-on-failure -j "$jobs"
echo "== The real program under ASan + UBSan in a real window (Xvfb)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir build-asan -R '^window\.(game_plays|shell_signals)$' --output-on-failure
echo "== Fuzz harnesses (coverage-guided, ASan + UBSan), a fixed number of executions each"
./scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKU_FUZZ=ON
ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
echo "== All tests passed"
