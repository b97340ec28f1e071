#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Builds in Release and prints one table: each figure measured side by side with its reference in this run,
# as medians and ratios, with its goal beside it.
# Usage: bench/run.sh [STARTUP_RUNS]   (default 21 runs of each program)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}

scripts/install-packages.sh --bench >&2
cmake -G Ninja -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVRENEL_BENCHMARKS=ON >/dev/null
cmake --build build-bench --target tavrenel barewindow bench_startup bench_curve bench_window tavrenel-table >&2
scripts/build-web.sh >&2

# The table goes to standard output; what the tools say besides goes to a log.
log=build-bench/bench.log
: >"$log"
trap 'echo "A measurement failed; see $log" >&2' ERR
echo "| Measure | Result | Goal | |"
echo "|---|---|---|---|"
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
    build-bench/bench/bench_startup build-bench/window/tavrenel build-bench/bench/barewindow "$runs" 2>>"$log"
build-bench/bench/bench_curve 2>>"$log"
build-bench/bench/bench_window 2>>"$log"
bench/table.sh build-bench/table/tavrenel-table 2>>"$log"
node bench/web.js build-page/web 2>>"$log"
