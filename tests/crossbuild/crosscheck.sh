#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Checks that the program computes the same on another processor or system: builds tavrenel-table and
# curvebits for it without Qt, runs them there under qemu-user, wine or node, and compares standard output,
# standard error and exit status, byte for byte, with the native build's for the same million entries and
# arguments. js-emscripten is the same C++ as plain JavaScript, as the page runs it where WebAssembly is off,
# run by node with WebAssembly off too.
# Usage: crosscheck.sh expected INPUTS CROSSINPUTS TABLE CURVEBITS   (writes the inputs and the native results)
#        crosscheck.sh TARGET INPUTS SOURCE BUILD
# TARGET is aarch64-linux-gnu, i686-linux-gnu, x86_64-w64-mingw32, wasm32-emscripten or js-emscripten.
set -euo pipefail

# Runs program with the inputs in $inputs, writing its results into folder $1.
run_all() {
    local results=$1
    shift
    mkdir -p "$results"
    local status=0
    "$@" "$table" <"$inputs/entries" >"$results/table.out" 2>"$results/table.err" || status=$?
    echo "$status" >"$results/table.status"
    status=0
    "$@" "$curvebits" <"$inputs/arguments" >"$results/curve.out" 2>"$results/curve.err" || status=$?
    echo "$status" >"$results/curve.status"
}

mode=$1 inputs=$2
if [ "$mode" = expected ]; then
    table=$4 curvebits=$5
    mkdir -p "$inputs"
    "$3" "$inputs/entries" "$inputs/arguments"
    run_all "$inputs/expected"
    exit 0
fi

source=$3 build=$4
configure=(cmake)
toolchain=("-DCMAKE_TOOLCHAIN_FILE=$source/tests/crossbuild/$mode.cmake")
case "$mode" in
aarch64-linux-gnu) runner=(qemu-aarch64-static -L /usr/aarch64-linux-gnu) suffix= ;;
i686-linux-gnu) runner=(qemu-i386-static -L /usr/i686-linux-gnu) suffix= ;;
x86_64-w64-mingw32)
    runner=(/usr/lib/wine/wine64) suffix=.exe
    export WINEPREFIX="$build/wine" WINEDEBUG=-all
    ;;
wasm32-emscripten) configure=(emcmake cmake) toolchain=() runner=(node) suffix=.js ;;
js-emscripten)
    configure=(emcmake cmake) toolchain=(-DTAVRENEL_PLAIN_JAVASCRIPT=ON) runner=(node --no-expose-wasm) suffix=.js
    ;;
*) echo "crosscheck.sh: no target $mode" >&2; exit 2 ;;
esac

mkdir -p "$build"
if ! { "${configure[@]}" -G Ninja -S "$source" -B "$build" "${toolchain[@]}" -DTAVRENEL_CORE_ONLY=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build "$build" --target tavrenel-table curvebits; } \
    >"$build/build.log" 2>&1; then
    cat "$build/build.log"
    echo "crosscheck.sh: the build for $mode failed" >&2
    exit 1
fi
table="$build/table/tavrenel-table$suffix" curvebits="$build/tests/crossbuild/curvebits$suffix"

if [ "$mode" = x86_64-w64-mingw32 ]; then
    # A new prefix says so on standard error the first time; make it before the runs that are compared.
    "${runner[@]}" wineboot --init >/dev/null 2>&1
fi
run_all "$build/results" "${runner[@]}"
[ "$mode" = x86_64-w64-mingw32 ] && /usr/lib/wine/wineserver -w

different=0
for result in table.out table.err table.status curve.out curve.err curve.status; do
    if ! cmp "$inputs/expected/$result" "$build/results/$result"; then
        diff "$inputs/expected/$result" "$build/results/$result" | head -n 10 || true
        different=1
    fi
done
[ "$different" -eq 0 ] && echo "$mode: the same bytes as the native build: $(wc -l <"$inputs/entries") entries, $(wc -l <"$inputs/arguments") arguments"
exit "$different"
