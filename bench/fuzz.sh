#!/usr/bin/env bash
# Fuzzes the path from entry text to shown text with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from the seed corpus in fuzz/corpus.
# Usage: bench/fuzz.sh [SECONDS]   (default 600). New inputs go to a temporary folder, findings to build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

scripts/install-packages.sh --tests
instrumentation="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
rm -rf build-fuzz
cmake -G Ninja -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DTAVRENEL_FUZZ=ON -DCMAKE_CXX_FLAGS="$instrumentation" >/dev/null
cmake --build build-fuzz --target fuzz_entry

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
build-fuzz/fuzz/fuzz_entry -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$corpus" fuzz/corpus
