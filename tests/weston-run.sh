#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Runs a command as a Wayland client of its own weston, as xvfb-run does for X11: a private runtime folder
# and socket, and Qt's Wayland platform. weston runs on the X server in DISPLAY (start this under
# on-xvfb.sh), which gives it a keyboard and a pointer: its headless backend has no seat, and without one
# there is no clipboard and Qt's Wayland client crashes on the first key. The command sees no X display.
# For the command: WESTON_PROTOCOL_LOG names the file where weston logs every protocol message, and
# WESTON_X_DISPLAY the X display whose keyboard weston reads.
# Usage: on-xvfb.sh "XVFB_ARGUMENTS" weston-run.sh COMMAND [ARGUMENT...]
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "weston-run.sh: needs an X server in DISPLAY; run it under on-xvfb.sh" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=tavrenel-test-$$
export XDG_RUNTIME_DIR=$runtime
export WESTON_PROTOCOL_LOG=$runtime/weston.log
export WESTON_X_DISPLAY=$DISPLAY
weston --backend=x11-backend.so --use-pixman --socket="$socket" --idle-time=0 --no-config \
    --debug --logger-scopes=log,proto --log="$WESTON_PROTOCOL_LOG" 2>/dev/null &
weston=$!
stop() {
    kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
    rm -rf "$runtime"
}
trap stop EXIT

for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston" 2>/dev/null || { cat "$WESTON_PROTOCOL_LOG" >&2; echo "weston did not start" >&2; exit 1; }
    sleep 0.1
done
[ -S "$runtime/$socket" ] || { echo "weston did not open its socket" >&2; exit 1; }

status=0
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@" || status=$?
exit "$status"
