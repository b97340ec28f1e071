#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Runs a command on an Xvfb display of its own, as xvfb-run does, but with the display number chosen by the
# server itself (-displayfd): tests that start side by side never race for the same one, as they can with
# xvfb-run --auto-servernum, which picks a number before the server takes it. Debian 12's xvfb-run has no
# such option.
# Usage: on-xvfb.sh "XVFB_ARGUMENTS" COMMAND [ARGUMENT...]
set -euo pipefail
server_arguments=$1
shift

displays=$(mktemp)
messages=$(mktemp)
# shellcheck disable=SC2086 # the server's arguments are a list
Xvfb -displayfd 3 -nolisten tcp $server_arguments 3>"$displays" >"$messages" 2>&1 &
xvfb=$!
stop() {
    kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -f "$displays" "$messages"
}
# What Xvfb said, where it did not start as asked.
failed() {
    cat "$messages" >&2
    echo "on-xvfb.sh: $*" >&2
    exit 1
}
trap stop EXIT

# The server writes its display's number, and a line end, once it takes connections.
for _ in $(seq 200); do
    [ "$(wc -l <"$displays")" -ge 1 ] && break
    kill -0 "$xvfb" 2>/dev/null || failed "Xvfb did not start"
    sleep 0.05
done
[ "$(wc -l <"$displays")" -ge 1 ] || failed "Xvfb named no display"

status=0
DISPLAY=:$(head -n 1 "$displays") "$@" || status=$?
exit "$status"
