#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Renders the window after one calculation on a virtual X display, in the desktop's light colours or, with
# dark, in a dark colour scheme's.
# Usage: scripts/screenshot.sh [OUTPUT.png [dark]]   (default docs/screenshot.png; QT_SCALE_FACTOR is honoured)
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot.png}")

scripts/install-packages.sh --tests
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target screenshot
mkdir -p "$(dirname "$output")"
QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" build/tools/screenshot "$output" ${2:+"$2"}
echo "Wrote $output"
