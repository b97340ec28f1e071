#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Plots the curve from tavrenel-table's own numbers: the predicted labor productivity for changes in opioid
# use from -100 % to +400 %, with the 2017 figure, today's level, where the prediction crosses 2017's figure
# and zero, and the one entry at which the curve is undefined. Writes curve.svg, the same bytes on every run.
# Usage: scripts/plot.sh [TAVRENEL_TABLE [FOLDER]]   (defaults: build/table/tavrenel-table and docs)
set -euo pipefail
table=${1:-build/table/tavrenel-table}
folder=${2:-docs}
undefined=246.90666721327142 # the entry at which the curve's exponent term is exactly zero

command -v gnuplot >/dev/null || { echo "plot.sh: gnuplot is missing: scripts/install-packages.sh --tests" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Rows for the entries on standard input; a failing entry leaves its row without results, which is expected
# for the undefined entry alone.
rows() {
    local status=0
    "$table" 2>"$work/errors" || status=$?
    if [ "$status" -ne 0 ] && { [ ! -s "$work/errors" ] || grep -v -- "$undefined" "$work/errors" >&2; }; then
        echo "plot.sh: $table failed" >&2
        return 1
    fi
}

# Steps of 0.5 %, and of 0.01 % around the undefined entry, so that the curve shows how it passes it.
{ seq -f '%.1f' -100 0.5 400; seq -f '%.2f' 240 0.01 254; echo "$undefined"; } | LC_ALL=C sort -g -u |
    rows >"$work/curve.csv"

# The first entry, in steps of 0.01 %, at which the shown productivity is at most the threshold: first the
# step of 0.5 % where it gets there, then the hundredths within it.
crossing() {
    local threshold=$1 coarse
    coarse=$(awk -F, -v t="$threshold" 'NR > 1 && $4 != "" { if ($4 + 0 <= t) { print $1; exit } }' "$work/curve.csv")
    seq -f '%.2f' "$(awk -v c="$coarse" 'BEGIN { print c - 0.5 }')" 0.01 "$coarse" | rows |
        awk -F, -v t="$threshold" 'NR > 1 && $4 != "" && $4 + 0 <= t { print $1; exit }'
}
back2017=$(crossing 75.4)
zero=$(crossing 0)
today=$(echo 0 | rows | awk -F, 'NR == 2 { print $4 }')
# The undefined entry is marked at the height of the curve beside it.
beside=$(echo 246.91 | rows | awk -F, 'NR == 2 { print $4 }')

gnuplot <<GNUPLOT
set terminal svg size 820,500 dynamic font 'DejaVu Sans,13' background '#ffffff'
set output "$folder/curve.svg"
set datafile separator ","
set xlabel "Change in opioid use (%)"
set ylabel "Predicted labor productivity (\$ per hour)"
set xrange [-100:400]
set yrange [-30:120]
set xtics 50
set grid linecolor "#d0d0d0"
set border 3
set tics nomirror
set key off
# 2017's figure, dashed, with its label.
set arrow from graph 0, first 75.4 to graph 1, first 75.4 nohead dashtype 2 linewidth 1.5 linecolor "#555555"
set label "2017: 75.4" at 330, 75.4 offset 0, 0.8
# Zero, dotted.
set arrow from graph 0, first 0 to graph 1, first 0 nohead dashtype 3 linewidth 1 linecolor "#555555"
set label "today's level (0 %): $today" at 0, $today point pointtype 7 pointsize 1.3 linecolor "black" \
    offset 1.5, -1.2
set label "back at 2017's 75.4 at $back2017 %" at $back2017, 75.4 point pointtype 6 pointsize 1.8 \
    linecolor "black" offset 1.5, 1.5
set label "zero at $zero %" at $zero, 0 point pointtype 4 pointsize 1.8 linecolor "black" offset 1.2, 1.2
set label "undefined only at\n$undefined %" at $undefined, $beside point pointtype 12 pointsize 2.2 \
    linecolor "black" offset 1.5, 2
plot "$work/curve.csv" every ::1 using 1:(strcol(4) eq "" ? NaN : \$4) with lines linewidth 2.5 \
    linecolor "#1f4e9c" title "predicted labor productivity"
GNUPLOT
