#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Builds the calculator for WebAssembly with emscripten, in BUILD_DIR (default build-web): the web page as the
# folder BUILD_DIR/web, and tavrenel-table for node as BUILD_DIR/table/tavrenel-table.js; with TARGETs, only
# those (page: the page alone). Installs the Debian packages it needs where they are missing.
# Usage: scripts/build-web.sh [BUILD_DIR [TARGET...]]
set -euo pipefail

build=$(realpath -m -- "${1:-$(dirname "$0")/../build-web}")
targets=("${@:2}")
cd "$(dirname "$0")/.."

scripts/install-packages.sh --web
# The smallest code, which the page loads fastest; every build computes the same numbers.
emcmake cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DTAVRENEL_CORE_ONLY=ON -DBUILD_TESTING=OFF
cmake --build "$build" ${targets[@]:+--target "${targets[@]}"}
