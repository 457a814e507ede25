#!/usr/bin/env bash
# Makes the user guide's pictures (docs/guide/*.png) again: builds the window host and the
# acceptance tests, runs the tests that open each view at the wide size (each on a virtual display
# of its own) and copies the pictures the README shows.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KERVEX_TEST_BUILD_DIR:-$top/build-tests}"
jobs="${KERVEX_JOBS:-2}"

"$top/tools/install-dependencies.sh"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs" --target kervex_acceptance_tests kervex-window-host

tests="$(find "$build/tests/acceptance" -type f -name kervex_acceptance_tests -perm -u+x | head -n 1)"
"$tests" --gtest_filter='Sizes/WindowViews.*/Width1148:Sizes/SetupAndLibraryViews.*/Width1148'

pictures="$build/acceptance-pictures"
guide="$top/docs/guide"
mkdir -p "$guide"
cp "$pictures/view-1148-program.png" "$guide/program-editor.png"
cp "$pictures/view-1148-banks.png" "$guide/bank-browser.png"
cp "$pictures/view-1148-midi-setup.png" "$guide/midi-setup.png"
ls -l "$guide"
