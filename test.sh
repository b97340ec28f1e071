#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Builds everything in fresh folders and runs every test: once as the program is built for use, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, and then a short fuzzing run from entry to shown text.
# Ends with one line saying what passed; a stage that fails shows its full output and stops the run.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh --tests

# Builds in a fresh folder, runs its tests and sets $count to how many ran. The build's own output goes to
# build.log in the folder and is shown only when the build fails.
build_and_test() {
    local folder=$1 selection=$2
    shift 2
    rm -rf "$folder"
    mkdir "$folder"
    echo "Building $folder"
    if ! { cmake -G Ninja -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" && cmake --build "$folder"; } \
        >"$folder/build.log" 2>&1; then
        cat "$folder/build.log"
        echo "test.sh: $folder did not build" >&2
        exit 1
    fi
    # shellcheck disable=SC2086 # the selection is a list of ctest options
    ctest --test-dir "$folder" --output-on-failure $selection
    count=$(ctest --test-dir "$folder" -N $selection | awk '/^Total Tests:/ {print $3}')
}

build_and_test build-tests ""
plain=$count

# Any sanitizer report ends the test that caused it with a failure. The checks of the package and the
# sources look at no running code, and the builds for other systems are not instrumented, so these run in
# the plain build only.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1
build_and_test build-sanitizers "--label-exclude distribution|crossbuild|web" \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
sanitized=$count
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

fuzzing=$(bench/fuzz.sh 30)

echo "test.sh passed: $plain tests in the plain build, $sanitized under the sanitizers, and ${fuzzing#fuzzing: }"
