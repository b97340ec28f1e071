#!/usr/bin/env bash
# Builds everything in fresh folders and runs every test: once as the program is built for use, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, and then a short fuzzing run from entry to shown text.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh --tests

build_and_test() {
    local folder=$1
    shift
    rm -rf "$folder"
    cmake -G Ninja -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$folder"
    ctest --test-dir "$folder" --output-on-failure
}

build_and_test build-tests

# Any sanitizer report ends the test that caused it with a failure.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1
build_and_test build-sanitizers -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

bench/fuzz.sh 30
