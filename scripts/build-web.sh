#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Builds the calculator for WebAssembly with emscripten as the wasm preset builds it for the page's tests, less
# the tests (the preset page, CMakePresets.json): the web page as the folder build-page/web, and tavrenel-table
# for node as build-page/table/tavrenel-table.js. Installs the Debian packages it needs where they are missing.
# Usage: scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh --web
cmake --preset page
cmake --build --preset page
