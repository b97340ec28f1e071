#!/usr/bin/env bash
# Builds everything in a fresh folder and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh --tests
rm -rf build-tests
cmake -G Ninja -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tests
ctest --test-dir build-tests --output-on-failure
