#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Builds everything in fresh folders and runs every test: once as the program is built for release, once
# more under AddressSanitizer and UndefinedBehaviorSanitizer, and then a short fuzzing run from entry to shown
# text. The plain build's tests run side by side, as many at a time as there are cores, a test that builds
# taking one job for it (see tests/CMakeLists.txt); beside them the sanitizer build, its tests and the fuzzing
# run go on one at a time, on one core. Each stage is said as it starts, with the minutes since the
# start, and a build says every half minute how far it has come. Ends with one line saying what passed; a
# stage that fails shows its full output and fails the run. Stopped by any signal, it ends every process it
# started before it exits.
set -euo pipefail
cd "$(dirname "$0")"

say() { printf '[%d:%02d] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }

# Every process that this run started and that still runs: those under this shell, however deep, taken at one
# moment, and those that left it as daemons (wineserver does), which carry the run's mark in their environment.
export TAVRENEL_TEST_RUN="$$.$(date +%s%N)"
processes() {
    {
        ps -e -o pid=,ppid= | awk -v root=$$ '
            { children[$2] = children[$2] " " $1 }
            END {
                for (queue = children[root]; queue != ""; queue = next_queue) {
                    next_queue = ""
                    count = split(queue, pids, " ")
                    for (i = 1; i <= count; ++i) { print pids[i]; next_queue = next_queue children[pids[i]] }
                }
            }'
        grep -l -s -z -x -F "TAVRENEL_TEST_RUN=$TAVRENEL_TEST_RUN" /proc/[0-9]*/environ | cut -d/ -f3
    } | sort -u | grep -v -x "$$"
}
# On a signal, every process of the run is asked to end, and after a second made to; so that the shell hears
# the signal at once, long stages run in the background while it waits for them.
stop() {
    trap - TERM INT HUP
    echo "test.sh: stopped; ending every process it started" >&2
    kill -TERM $(processes) 2>/dev/null || true
    sleep 1
    kill -KILL $(processes) 2>/dev/null || true
    exit "$1"
}
trap 'stop 129' HUP
trap 'stop 130' INT
trap 'stop 143' TERM
# Runs a command in the background and waits for it, so that a signal is heard while it runs.
run() {
    "$@" &
    wait $!
}

say "Installing what is missing"
run scripts/install-packages.sh --tests
# Everything is there now; no test may install anything while others run.
export TAVRENEL_NO_INSTALL=1
cores=$(nproc)

# Configures and builds in a fresh folder, with its output in build.log there, shown only when it fails. The
# times that CTest measured of each test in an earlier run stay, so that it starts the longest first.
build() {
    local folder=$1
    shift
    local costs=$folder/Testing/Temporary/CTestCostData.txt kept
    kept=$(cat "$costs" 2>/dev/null) || true
    rm -rf "$folder"
    mkdir "$folder"
    if [ -n "$kept" ]; then
        mkdir -p "${costs%/*}"
        printf '%s\n' "$kept" >"$costs"
    fi
    say "Building $folder"
    { cmake -G Ninja -S . -B "$folder" "$@" && cmake --build "$folder"; } >"$folder/build.log" 2>&1 &
    local builder=$! waited=0
    while kill -0 "$builder" 2>/dev/null; do
        sleep 1
        if [ $((++waited % 30)) -eq 0 ]; then
            say "  $folder: $( (grep -Eo '^\[[0-9]+/[0-9]+\]' "$folder/build.log" || echo configuring) | tail -n 1)"
        fi
    done
    if ! wait "$builder"; then
        cat "$folder/build.log"
        echo "test.sh: $folder did not build" >&2
        return 1
    fi
}

# The number of tests in a build folder.
count() {
    ctest --test-dir "$1" -N | awk '/^Total Tests:/ {print $3}'
}

# The sanitizer build, its tests and the fuzzing run, one after another on one core, beside the plain build's
# tests. Their output goes to files; what they counted to sanitized.count and fuzzing.summary. Any sanitizer
# report ends the test that caused it with a failure. A build with the sanitizers leaves out the tests that look
# at no code of its own: the package, the sources and the builds for other systems (tests/CMakeLists.txt).
# (At a lower priority instead of on one core, the build waited minutes for the plain tests.)
sanitizer_stages() {
    # -O1, as AddressSanitizer's own documentation advises: it builds as fast as -O0, and the exponential's
    # tests against MPFR, the longest here, run in less than half the time. With clang, which the fuzzing
    # build uses too: it builds the instrumented Qt tests in about 3/4 of GCC's time.
    local sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1"
    export CMAKE_BUILD_PARALLEL_LEVEL=1
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1
    build build-sanitizers -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DTAVRENEL_ALL_TESTS=ON \
        -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" || return 1
    say "Testing build-sanitizers: $(count build-sanitizers) tests, one at a time"
    if ! ctest --test-dir build-sanitizers --output-on-failure --parallel 1 >build-sanitizers/ctest.log 2>&1; then
        cat build-sanitizers/ctest.log
        echo "test.sh: tests failed under the sanitizers" >&2
        return 1
    fi
    say "build-sanitizers: $(grep -E 'tests passed' build-sanitizers/ctest.log)"
    count build-sanitizers >build-sanitizers/sanitized.count
    unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
    say "Fuzzing for 30 seconds"
    bench/fuzz.sh 30 >build-sanitizers/fuzzing.summary || { cat build-sanitizers/fuzzing.summary; return 1; }
}

# The plain build is the one a release makes, so its package is the one users get.
build build-tests -DCMAKE_BUILD_TYPE=Release -DTAVRENEL_ALL_TESTS=ON
sanitizer_stages &
background=$!

say "Testing build-tests: $(count build-tests) tests, $cores at a time"
plain_status=0
run ctest --test-dir build-tests --output-on-failure --parallel "$cores" || plain_status=$?
background_status=0
wait "$background" || background_status=$?
[ "$plain_status" -eq 0 ] || echo "test.sh: tests of the plain build failed" >&2
[ "$background_status" -eq 0 ] || echo "test.sh: the sanitizer build, its tests or the fuzzing run failed" >&2
[ "$plain_status" -eq 0 ] && [ "$background_status" -eq 0 ] || exit 1

fuzzing=$(cat build-sanitizers/fuzzing.summary)
echo "test.sh passed in $((SECONDS / 60)) min $((SECONDS % 60)) s: $(count build-tests) tests in the plain build," \
     "$(cat build-sanitizers/sanitized.count) under the sanitizers, and ${fuzzing#fuzzing: }"
