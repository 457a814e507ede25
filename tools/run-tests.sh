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

(cd "$build" && xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure --parallel "$jobs" -LE acceptance)
# The acceptance tests drive a real window with X input, each on a display of its own.
(cd "$build" && ctest --output-on-failure --parallel "$jobs" -L acceptance)

# The unit tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer: threads tearing
# down while MIDI arrives, and arbitrary bytes from the wire, must touch no memory they do not own.
sanitized="${KERVEX_SANITIZE_BUILD_DIR:-$top/build-sanitize}"
# Light optimisation and line tables only keep this pass cheap; only the test programs are built.
cmake -S "$top" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
      -DCMAKE_C_FLAGS="-O1 -g1" -DKERVEX_SANITIZE=ON -DKERVEX_BUILD_TOOLS=OFF -DKERVEX_BUILD_BENCH=OFF
cmake --build "$sanitized" --parallel "$jobs" --target kervex_tests kervex_control_tests
(cd "$sanitized" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure --parallel "$jobs")
