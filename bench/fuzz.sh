#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Fuzzes the path from entry text to shown text with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from the seed corpus in fuzz/corpus: fuzz_entry of the sanitizers
# preset's folder, build-sanitizers, whose tests fuzz for 30 seconds.
# Usage: bench/fuzz.sh [SECONDS]   (default 600). New inputs go to a temporary folder, findings to
# build-sanitizers/fuzz/. Prints one line: what ran and whether it found anything; the fuzzer's own output is
# in build-sanitizers/fuzz/fuzz.log, and is shown in full when it found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

scripts/install-packages.sh --tests
folder=build-sanitizers/fuzz
log=$folder/fuzz.log
mkdir -p "$folder"
if ! { cmake --preset sanitizers && cmake --build --preset sanitizers --target fuzz_entry; } >"$log" 2>&1; then
    cat "$log"
    echo "fuzzing: the target did not build" >&2
    exit 1
fi

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
status=0
"$folder/fuzz_entry" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$folder/" "$corpus" fuzz/corpus >>"$log" 2>&1 || status=$?

stat() { awk -v name="stat::$1:" '$1 == name {print $2}' "$log"; }
# What the log tells of the run; a run cut short by a finding lacks some of it.
coverage=$( (grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" || true) | tail -n 1 | awk '{print $2 " edges, " $4 " features"}')
elapsed=$( (grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" || true) | awk '{print $5}')
summary="$(stat number_of_executed_units) executions in ${elapsed:-?} s, coverage ${coverage:-not reported}"
if [ "$status" -eq 0 ]; then
    echo "fuzzing: $summary, nothing found (log: $log)"
    exit 0
fi
cat "$log"
artifact=$( (grep -Eo "written to $folder/[^ ]+" "$log" || true) | tail -n 1 | cut -d' ' -f3)
entry=$(grep -m1 '^entry: ' "$log" || true)
echo "fuzzing: FOUND a failure after $summary; input ${artifact:-not saved}${entry:+, $entry};" \
     "reproduce with: $folder/fuzz_entry ${artifact:-<input>}"
exit 1
