#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Renders the page in headless Chromium after one calculation.
# Usage: scripts/web-screenshot.sh [OUTPUT.png [light|dark [WIDTH]]]   (default docs/web.png, light, 900 px)
set -euo pipefail
output=$(realpath -m "${1:-$(dirname "$0")/../docs/web.png}")
cd "$(dirname "$0")/.."

scripts/install-packages.sh --tests
scripts/build-web.sh >/dev/null
mkdir -p "$(dirname "$output")"
node tools/web-screenshot.js build-page/web "$output" "${2:-light}" "${3:-900}"
echo "Wrote $output"
