#!/usr/bin/env bash
# Builds everything (plug-ins, tools, tests, benchmarks) and runs every test, the integration
# tests under a virtual display; then the unit tests built with AddressSanitizer and with
# ThreadSanitizer, and every fuzz corpus replayed through its harness.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KERVEX_TEST_BUILD_DIR:-$top/build-tests}"
jobs="$(nproc)"

# clang and its run-times too: the sanitizer passes and the fuzzing harnesses are built with it.
"$top/tools/install-dependencies.sh" --fuzzing

# Each pass's compile and test time goes into the log.
started=$SECONDS
timed() {
    echo "== $1: $((SECONDS - started)) s"
    started=$SECONDS
}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"
timed "Release pass, compile"

(cd "$build" && xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure --parallel "$jobs" -LE acceptance)
# The acceptance tests drive a real window with X input, each on a display of its own.
(cd "$build" && ctest --output-on-failure --parallel "$jobs" -L acceptance)
timed "Release pass, tests"

# Builds both unit-test programs again with clang in a folder of their own, with the CMake switch
# given, and runs them: ctest under the command that follows, on a virtual display of its own as in
# the first pass (the window tests would otherwise reach whatever X server the machine has at :0).
# Light optimisation and line tables only keep such a pass cheap; only the test programs are built.
# (clang builds them in two thirds of GCC's time; GCC's own warnings are the first pass's.)
unit_tests_with_clang() {
    local name="$1" folder="$2" switch="$3"
    shift 3
    cmake -S "$top" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=None \
          -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-O1 -g1" \
          -DCMAKE_C_FLAGS="-O1 -g1" "-D$switch=ON" -DKERVEX_BUILD_TOOLS=OFF -DKERVEX_BUILD_BENCH=OFF
    cmake --build "$folder" --parallel "$jobs" --target kervex_tests kervex_control_tests
    timed "$name pass, compile"
    (cd "$folder" && "$@" xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure --parallel "$jobs")
    for program in kervex_tests kervex_control_tests; do
        echo "== $name pass: $("$folder/tests/$program" --gtest_list_tests | grep -c '^  ') tests of $program passed"
    done
    timed "$name pass, tests"
}

# AddressSanitizer and UndefinedBehaviorSanitizer: threads tearing down while MIDI arrives, and
# arbitrary bytes from the wire, must touch no memory they do not own.
unit_tests_with_clang AddressSanitizer "${KERVEX_SANITIZE_BUILD_DIR:-$top/build-sanitize}" KERVEX_SANITIZE \
    env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1

# ThreadSanitizer, JUCE's modules included: the audio callback, the MIDI input's thread and the
# message thread share the link's state, and a lock left out or a buffer freed while another thread
# still uses it must show here. The first report stops its test program, which fails its shard.
unit_tests_with_clang ThreadSanitizer "${KERVEX_TSAN_BUILD_DIR:-$top/build-tsan}" KERVEX_SANITIZE_THREAD \
    env TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1

# The fuzzing harnesses, built as tools/build-fuzzers.sh builds them, each run once over every
# input of its corpus: the seeds, and every input that once made a harness fail.
KERVEX_FUZZ_JOBS="$jobs" "$top/tools/build-fuzzers.sh"
timed "Fuzz pass, compile"
KERVEX_FUZZ_JOBS="$jobs" "$top/tools/build-fuzzers.sh" replay
timed "Fuzz pass, corpus replay"
