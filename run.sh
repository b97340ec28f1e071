#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Builds the calculator and opens its window.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build

status=0
build/window/tavrenel || status=$?
if [ "$status" -ne 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Run it from a desktop session, or on a virtual display: xvfb-run ./run.sh (Debian package xvfb)." >&2
fi
exit "$status"
