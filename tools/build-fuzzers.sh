#!/usr/bin/env bash
# Builds every libFuzzer harness tests/fuzz/*Fuzz.cpp with clang, the whole system instrumented for
# coverage and checked by AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its
# own; and runs them. Each harness <Name> has its inputs in tests/fuzz/corpus/<Name>/: the seeds, and
# every input that once made it fail, kept so that it never fails again.
#
#   tools/build-fuzzers.sh                  builds every harness
#   tools/build-fuzzers.sh run N [NAME...]  builds, then runs each harness (or the ones named) for N
#                                           inputs, one after the other, starting from its corpus
#   tools/build-fuzzers.sh replay [NAME...] builds, then runs each harness once over every input of
#                                           its corpus and nothing else (what CI runs); fails on the
#                                           first input that fails
#
# What a run finds new goes to the build folder's corpus/<Name>/, a crashing input to
# artifacts/<Name>-crash-…; reproduce it with: build-fuzz/tests/fuzz/<Name> FILE
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KERVEX_FUZZ_BUILD_DIR:-$top/build-fuzz}"
jobs="${KERVEX_FUZZ_JOBS:-4}"
corpora="$top/tests/fuzz/corpus"

command="${1:-build}"
case "$command" in
    build|run|replay) ;;
    *) echo "tools/build-fuzzers.sh [run N [NAME...] | replay [NAME...]]" >&2; exit 2 ;;
esac

# The longest input each harness is given: a little more than the longest form it reads whole.
# Harnesses that take a valid form and damage it reach further than this; bank and library files
# are read one dump or record after the other, so a few of them with junk between reach every path.
# Never less than the harness's largest seed (see input_limit), so no seed is cut.
max_len() {
    case "$1" in
        MidiInputFuzz) echo 4096 ;;
        TetraDataFileFuzz) echo 8192 ;;
        StateChunkFuzz|ProgramChunkFuzz) echo 4096 ;;
        SettingsFileFuzz) echo 1024 ;;
        PortFileFuzz) echo 512 ;;
        FileManProgramFileFuzz) echo 1024 ;;
        FileManComboFileFuzz) echo 2048 ;;
        FileManProgramBankFileFuzz|FileManComboBankFileFuzz) echo 8192 ;;
        LibraryFileFuzz) echo 8192 ;;
        FxPresetFileFuzz) echo 2048 ;;
        FxPresetBankFileFuzz) echo 4096 ;;
        *) echo "tools/build-fuzzers.sh: no input length for the harness $1" >&2; return 1 ;;
    esac
}

# Every harness has its corpus folder, and every corpus folder its harness, by the same name.
all=()
for source in "$top"/tests/fuzz/*Fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    if [[ ! -d "$corpora/$name" ]]; then
        echo "tools/build-fuzzers.sh: the harness $name has no corpus folder tests/fuzz/corpus/$name" >&2
        exit 1
    fi
    max_len "$name" > /dev/null
    all+=("$name")
done
for folder in "$corpora"/*/; do
    name="$(basename "$folder")"
    if [[ ! -f "$top/tests/fuzz/$name.cpp" ]]; then
        echo "tools/build-fuzzers.sh: the corpus folder tests/fuzz/corpus/$name has no harness tests/fuzz/$name.cpp" >&2
        exit 1
    fi
done

"$top/tools/install-dependencies.sh" --fuzzing

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS="-O1 -g" -DCMAKE_CXX_FLAGS="-O1 -g" \
      -DKERVEX_BUILD_FUZZERS=ON -DKERVEX_BUILD_TESTS=OFF -DKERVEX_BUILD_TOOLS=OFF -DKERVEX_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$jobs" --target "${all[@]}"

if [[ "$command" == "build" ]]; then
    exit 0
fi

if [[ "$command" == "run" ]]; then
    runs="${2:?tools/build-fuzzers.sh run N [NAME...]: the number of inputs per harness}"
    shift 2
else
    shift 1
fi
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    names=("${all[@]}")
fi

# The harness's length limit, raised to its largest seed where that is longer.
input_limit() {
    local limit largest
    limit="$(max_len "$1")"
    largest="$(find "$corpora/$1" -type f -printf '%s\n' | sort -n | tail -n 1)"
    echo $(( ${largest:-0} > limit ? largest : limit ))
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

if [[ "$command" == "replay" ]]; then
    # A replay, not a search: -runs=0 runs every input of the folder once, whole, and stops.
    total=0
    for name in "${names[@]}"; do
        count="$(find "$corpora/$name" -type f | wc -l)"
        echo "== $name: replaying $count corpus inputs"
        mkdir -p "$build/artifacts"
        "$build/tests/fuzz/$name" -runs=0 -artifact_prefix="$build/artifacts/$name-" "$corpora/$name"
        total=$((total + count))
    done
    echo "== Replayed $total corpus inputs through ${#names[@]} harnesses: none failed"
    exit 0
fi

for name in "${names[@]}"; do
    corpus="$build/corpus/$name"
    artifacts="$build/artifacts"
    mkdir -p "$corpus" "$artifacts"
    echo "== $name: $runs inputs"
    "$build/tests/fuzz/$name" -runs="$runs" -max_len="$(input_limit "$name")" -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" "$corpus" "$corpora/$name"
done
