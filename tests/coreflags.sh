#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# The core built with flags of a caller's, with COMPILER and GENERATOR, in FOLDER:
#   refused-fast-math  with -ffast-math, which lets the compiler reorder and contract the curve's steps: the
#                 build stops, saying why
#   caller-flags  the hardening adds to the caller's flags and never replaces them, on every configure of a
#                 folder: configured first as it comes (fortify level 2), then configured again in the same
#                 folder with level 3, PIE off, and lazy binding without relro for the build type, and built.
#                 How a build as it comes links (PIE, relro and now) the test hardening checks on this folder.
# Usage: coreflags.sh MODE SOURCE FOLDER COMPILER GENERATOR
set -euo pipefail
mode=$1 source=$2 folder=$3 compiler=$4 generator=$5
fail() { echo "coreflags.sh: $*" >&2; exit 1; }

# Configures the core in the folder with the options given, its output in FOLDER.log; build() also builds
# tavrenel-table. Each fails where that does not succeed.
configure() {
    cmake -G "$generator" -S "$source" -B "$folder" -DCMAKE_CXX_COMPILER="$compiler" -DTAVRENEL_CORE_ONLY=ON \
        -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >"$folder.log" 2>&1
}
build() { configure "$@" && cmake --build "$folder" --target tavrenel-table >>"$folder.log" 2>&1; }
# The fortify levels that the compile commands define, and the program's kind, relro and binding.
levels() { grep -o -- '-D_FORTIFY_SOURCE=[0-9]' "$folder/compile_commands.json" | sort -u | xargs; }
linked() {
    local program=$folder/table/tavrenel-table
    readelf -h "$program" | awk '/Type:/ { print $2 }'
    readelf -l "$program" | grep -q GNU_RELRO && echo relro
    readelf -d "$program" | grep -q -E 'BIND_NOW|FLAGS.*NOW' && echo now
    true
}

rm -rf "$folder" "$folder.log"
case $mode in
refused-fast-math)
    ! build -DCMAKE_CXX_FLAGS=-ffast-math || fail "the core built with -ffast-math"
    grep -q 'strict IEEE arithmetic is needed: compile without -ffast-math' "$folder.log" ||
        { cat "$folder.log"; fail "the build with -ffast-math failed without saying why"; }
    echo "The core refuses -ffast-math"
    ;;
caller-flags)
    configure || { cat "$folder.log"; fail "the core did not configure"; }
    [ "$(levels)" = "-D_FORTIFY_SOURCE=2" ] || fail "the plain build defines '$(levels)', not level 2"
    build -DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=3 -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
        "-DCMAKE_EXE_LINKER_FLAGS_RELEASE=-Wl,-z,lazy -Wl,-z,norelro" ||
        { cat "$folder.log"; fail "the core did not build with the caller's flags"; }
    ! grep -i 'warning.*FORTIFY' "$folder.log" || fail "the caller's level 3 was redefined"
    [ "$(levels)" = "-D_FORTIFY_SOURCE=3" ] || fail "configured again with level 3, the build defines '$(levels)'"
    [ "$(linked | xargs)" = "EXEC" ] || fail "configured again without PIE, relro or now, it links '$(linked | xargs)'"
    echo "The caller's fortify level, PIE choice and link flags stand on a second configure"
    ;;
*) fail "no mode $mode" ;;
esac
