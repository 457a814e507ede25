#!/usr/bin/env bash
# Builds every libFuzzer harness tests/fuzz/*Fuzz.cpp with clang, the whole system instrumented for
# coverage and checked by AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its
# own (not part of the tests CI runs); and runs them.
#
#   tools/build-fuzzers.sh                  builds every harness
#   tools/build-fuzzers.sh run N [NAME...]  builds, then runs each harness (or the ones named) for N
#                                           inputs, one after the other, starting from its seeds in
#                                           tests/fuzz/corpus/<Name>/
#
# What a run finds new goes to the build folder's corpus/<Name>/, a crashing input to
# artifacts/<Name>-crash-…; reproduce it with: build-fuzz/tests/fuzz/<Name> FILE
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KERVEX_FUZZ_BUILD_DIR:-$top/build-fuzz}"
jobs="${KERVEX_FUZZ_JOBS:-4}"

"$top/tools/install-dependencies.sh" --fuzzing

all=()
for source in "$top"/tests/fuzz/*Fuzz.cpp; do
    all+=("$(basename "$source" .cpp)")
done

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS="-O1 -g" -DCMAKE_CXX_FLAGS="-O1 -g" \
      -DKERVEX_BUILD_FUZZERS=ON -DKERVEX_BUILD_TESTS=OFF -DKERVEX_BUILD_TOOLS=OFF -DKERVEX_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$jobs" --target "${all[@]}"

if [[ "${1:-}" != "run" ]]; then
    exit 0
fi

runs="${2:?tools/build-fuzzers.sh run N [NAME...]: the number of inputs per harness}"
shift 2
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    names=("${all[@]}")
fi

# The longest input each harness is given: a little more than the longest form it reads whole
# (harnesses that take a valid form and damage it reach further than this).
max_len() {
    case "$1" in
        MidiInputFuzz) echo 4096 ;;
        TetraDataFileFuzz) echo 8192 ;;
        StateChunkFuzz|ProgramChunkFuzz) echo 4096 ;;
        SettingsFileFuzz) echo 1024 ;;
        PortFileFuzz) echo 512 ;;
        *) echo 4096 ;;
    esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

for name in "${names[@]}"; do
    corpus="$build/corpus/$name"
    artifacts="$build/artifacts"
    mkdir -p "$corpus" "$artifacts"
    echo "== $name: $runs inputs"
    "$build/tests/fuzz/$name" -runs="$runs" -max_len="$(max_len "$name")" -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" "$corpus" "$top/tests/fuzz/corpus/$name"
done
