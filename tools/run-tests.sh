#!/usr/bin/env bash
# Builds everything (plug-ins, tools, tests, benchmarks) and runs every test, the integration
# tests under a virtual display.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KERVEX_TEST_BUILD_DIR:-$top/build-tests}"
jobs="$(nproc)"

"$top/tools/install-dependencies.sh"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"

cd "$build"
xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure --parallel "$jobs"
