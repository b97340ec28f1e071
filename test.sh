#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Builds and tests every target through its CMake workflow preset (CMakePresets.json), each in its folder
# build-NAME, configured afresh: the release build with its Debian package, the sanitizer build with its
# fuzzing, 64-bit Arm, 32-bit x86, Windows, WebAssembly with the page, and plain JavaScript. As many run side
# by side as the machine has cores, the longest first, each building with as many jobs as there are cores and
# running as many tests at a time, which fills the gaps that links, waits and one-threaded tests leave (and
# no more: far beyond the cores, the browsers' clicks come too slowly to be the clicks they stand for). Says
# each as it starts and ends, with the minutes since the start; a workflow that fails shows the end of its
# output, kept whole in build-NAME.log; ends with one line that says what passed. Stopped by any signal, it
# ends every process it started before it exits.
set -euo pipefail
cd "$(dirname "$0")"

# Says what happens, with the minutes since the start, also from the shells that run the workflows.
export TAVRENEL_TEST_START=${EPOCHSECONDS}
say() {
    local elapsed=$((EPOCHSECONDS - TAVRENEL_TEST_START))
    printf '[%d:%02d] %s\n' $((elapsed / 60)) $((elapsed % 60)) "$*"
}

say "Installing what is missing"
scripts/install-packages.sh --tests
# Everything is there now; no test may install anything while others run.
cores=$(nproc)
export TAVRENEL_NO_INSTALL=1 CMAKE_BUILD_PARALLEL_LEVEL=$cores CTEST_PARALLEL_LEVEL=$cores

# One workflow, with its output in build-NAME.log.
run() {
    local name=$1 log=build-$1.log started=$EPOCHSECONDS
    say "$name: started"
    local status=0
    cmake --workflow --preset "$name" --fresh >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log"
        say "$name: FAILED (the whole output is in $log)"
        return 1
    fi
    say "$name: passed in $((EPOCHSECONDS - started)) s: $(grep 'tests passed' "$log" | tail -n 1)"
}
export -f run say

# In a session of their own, so that a signal ends them all at once.
workflows=(wasm release arm64 sanitizers js windows i386)
printf '%s\n' "${workflows[@]}" | setsid xargs -P "$cores" -I NAME bash -c 'run NAME' &
runner=$!
stop() {
    trap - TERM INT HUP
    echo "test.sh: stopped; ending every process it started" >&2
    kill -TERM -- "-$runner" 2>/dev/null || true
    sleep 1
    kill -KILL -- "-$runner" 2>/dev/null || true
    exit "$1"
}
trap 'stop 129' HUP
trap 'stop 130' INT
trap 'stop 143' TERM
status=0
wait "$runner" || status=$?
[ "$status" -eq 0 ] || { echo "test.sh: failed (see above)" >&2; exit 1; }
logs=("${workflows[@]/#/build-}")
tests=$(cat "${logs[@]/%/.log}" | awk '/tests failed out of/ { count += $NF } END { print count }')
echo "test.sh passed in $((SECONDS / 60)) min $((SECONDS % 60)) s: ${#workflows[@]} workflows with $tests tests"
