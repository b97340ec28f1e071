#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# A million entries through tavrenel-table against the same million through awk computing the curve's closed
# form with printf "%.2f", as a user would otherwise write it (not exact). Runs each in turn, prints one
# table row of medians.
# Usage: bench/table.sh TAVRENEL_TABLE [RUNS]   (default 5 runs of each)
set -euo pipefail
table=$1
runs=${2:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seq -f '%.4f' -100 0.0002 99.9998 >"$work/entries" # -100 % to +100 %, a million entries
entries=$(wc -l <"$work/entries")
cat >"$work/closed-form.awk" <<'AWK'
{
    x2 = 51.1 * (1 + $1 / 100)
    b = 0.27458408 * x2 / 82 - 0.59360158
    new_P = sprintf("%.2f", -0.27458408 * x2 / b + (59.2 + 0.27458408 * x2 / b) * exp(-b))
    printf "%s,%s,%.2f,%s\n", $1, x2, new_P - 75.4, new_P
}
AWK

seconds() {
    local start end
    start=$(date +%s%N)
    "$@" <"$work/entries" >/dev/null
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 ))" # microseconds
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for _ in $(seq "$runs"); do
    seconds "$table" >>"$work/table.times"
    seconds awk -f "$work/closed-form.awk" >>"$work/awk.times"
done
table_us=$(median <"$work/table.times")
awk_us=$(median <"$work/awk.times")
awk -v t="$table_us" -v a="$awk_us" -v n="$entries" -v r="$runs" 'BEGIN {
    ratio = t / a
    printf "| A million entries through tavrenel-table (median of %d runs) | %.2f s vs awk %.2f s: ratio %.2f; %.2f vs %.2f million entries/s | at most half of awk'"'"'s time | %s |\n",
        r, t / 1e6, a / 1e6, ratio, n / t, n / a, ratio <= 0.5 ? "met" : "NOT met"
}'
