#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Builds the calculator for WebAssembly with emscripten, in BUILD_DIR (default build-web): the web page as the
# folder BUILD_DIR/web, and tavrenel-table for node as BUILD_DIR/table/tavrenel-table.js; with TARGETs, only
# those (page: the page alone). The page's plain JavaScript module, for browsers where WebAssembly is off,
# comes from a folder of its own, BUILD_DIR/plain, built first. Installs the Debian packages it needs where
# they are missing.
# Usage: scripts/build-web.sh [BUILD_DIR [TARGET...]]
set -euo pipefail

build=$(realpath -m -- "${1:-$(dirname "$0")/../build-web}")
targets=("${@:2}")
cd "$(dirname "$0")/.."

scripts/install-packages.sh --web
# The smallest code, which the page loads fastest; every build computes the same numbers.
configure=(emcmake cmake -G Ninja -S . -DCMAKE_BUILD_TYPE=MinSizeRel -DTAVRENEL_CORE_ONLY=ON -DBUILD_TESTING=OFF)
"${configure[@]}" -B "$build/plain" -DTAVRENEL_PLAIN_JAVASCRIPT=ON
cmake --build "$build/plain" --target calculator-plain
"${configure[@]}" -B "$build" -DTAVRENEL_PLAIN_MODULE="$build/plain/web/tavrenel-plain.js"
cmake --build "$build" ${targets[@]:+--target "${targets[@]}"}
