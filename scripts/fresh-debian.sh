#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Tries the README's two commands as a new user would, as root on a fresh Debian that holds nothing but the
# base system with apt, with the release's updates and security suites: makes such a root with mmdebstrap,
# clones this checkout's last commit into it, builds it there with only what building needs and CMake's
# defaults, runs ./run.sh there on a virtual display until its window is up, then ./test.sh. Prints one line with the outcome and the time of each; their output is kept in
# build-fresh-debian-RELEASE/. The root, with everything mounted in it and every process started there, is
# removed at the end, also when interrupted. The root gets this machine's trusted certificates and its apt
# and npm settings, so that it reaches what this machine reaches. Must run as root; takes about an hour.
# With --package, builds the Debian package there instead, as the README says, and copies it into FOLDER as
# tavrenel_VERSION_debianN_amd64.deb.
# Usage: scripts/fresh-debian.sh 12|13 [--package FOLDER]
set -euo pipefail

# Inside a mount and process namespace of its own: mounts what a system needs into the root and runs one step
# there. When the step ends, the namespace's processes end with it and its mounts go away.
if [ "${1:-}" = --inside ]; then
    root=$2 step=$3
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    inside=(chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
            TERM=dumb LANG=C.UTF-8 bash -c)
    case $step in
    # As someone who builds from the sources, or packages them, does: what building needs, and CMake with
    # no options, which leaves out the tests whose tools are not there; those that are there run.
    source)
        exec "${inside[@]}" 'cd /root/tavrenel && scripts/install-packages.sh &&
            cmake -S . -B build-source && cmake --build build-source &&
            test -x build-source/window/tavrenel && test -x build-source/table/tavrenel-table &&
            ctest --test-dir build-source --output-on-failure &&
            echo "Built both programs; the $(grep -c "^ *Test *#" <(ctest --test-dir build-source -N)) tests there passed"'
        ;;
    test) exec "${inside[@]}" 'cd /root/tavrenel && ./test.sh' ;;
    package)
        exec "${inside[@]}" 'cd /root/tavrenel && scripts/install-packages.sh --package &&
            cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF && cmake --build build &&
            cd build && cpack -G DEB'
        ;;
    run)
        # This machine's Xvfb, with its socket in the root's /tmp, stands for the user's display, so that
        # the root holds only what ./run.sh installs.
        mkdir -p "$root/tmp/.X11-unix"
        chmod 1777 "$root/tmp/.X11-unix"
        mount --bind "$root/tmp/.X11-unix" /tmp/.X11-unix
        exec 3< <(Xvfb -displayfd 4 -nolisten tcp -screen 0 1024x768x24 4>&1 >/dev/null 2>&1)
        read -r display <&3
        "${inside[@]}" "cd /root/tavrenel && DISPLAY=:$display ./run.sh" &
        program=$!
        # Twenty minutes for installing and building; the window is up once it is mapped.
        for _ in $(seq 1200); do
            if xwininfo -display ":$display" -root -tree 2>/dev/null | grep -q '"Tavrenel"'; then
                echo "The window is up on :$display"
                exit 0
            fi
            kill -0 "$program" 2>/dev/null || { wait "$program" || true; echo "run.sh ended without a window"; exit 1; }
            sleep 1
        done
        echo "No window after twenty minutes"
        exit 1
        ;;
    esac
    exit 2
fi

case "${1:-}" in
12) codename=bookworm ;;
13) codename=trixie ;;
*) echo "Usage: $0 12|13 [--package FOLDER]" >&2; exit 2 ;;
esac
release=$1
package_folder=
if [ "${2:-}" = --package ]; then
    package_folder=$(realpath -m -- "${3:?$0: --package needs a folder}")
fi
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian.sh: makes a root file system and mounts into it, so runs as root" >&2; exit 1; }
checkout=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
"$checkout/scripts/install-packages.sh" --fresh-debian

logs=$checkout/build-fresh-debian-$release
rm -rf "$logs"
mkdir -p "$logs"
root=$(mktemp -d "${TMPDIR:-/var/tmp}/tavrenel-debian-$release.XXXXXX")
remove_root() {
    # Nothing is mounted in the root outside the namespaces, but an interrupted mmdebstrap may leave mounts.
    findmnt -rn -o TARGET | grep -F "$root/" | sort -r | xargs -r -d '\n' umount -l || true
    rm -rf --one-file-system "$root"
}
trap remove_root EXIT
# A step's namespace ends when its first process does, which, as the namespace's init, only SIGKILL stops.
step_pid=
interrupted() {
    [ -z "$step_pid" ] || kill -KILL "$step_pid" 2>/dev/null || true
    exit 130
}
trap interrupted INT TERM

mirror=http://deb.debian.org/debian
echo "Making a fresh Debian $release ($codename) in $root"
start=$SECONDS
# The machine's own apt settings (proxies, checks of dates) come along; not those that a package installed,
# whose newer versions the root's packages bring, nor its sources, which name its release.
mmdebstrap --variant=apt --mode=root --components=main \
    --setup-hook='for f in /etc/apt/apt.conf.d/*; do dpkg -S "$f" >/dev/null 2>&1 || cp "$f" "$1/etc/apt/apt.conf.d/"; done' \
    "$codename" "$root" \
    "deb $mirror $codename main" "deb $mirror $codename-updates main" \
    "deb http://deb.debian.org/debian-security $codename-security main" >"$logs/mmdebstrap.log" 2>&1 \
    || { tail -n 20 "$logs/mmdebstrap.log"; echo "Debian $release: the root could not be made" >&2; exit 1; }
made=$((SECONDS - start))

# The machine's trusted certificates, as the bundle that programs read and as local certificates that the
# package ca-certificates adds to it when it is installed; and npm's settings.
mkdir -p "$root/etc/ssl/certs" "$root/usr/local/share/ca-certificates"
cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/"
cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
for file in /etc/npmrc /root/.npmrc; do
    if [ -f "$file" ]; then cp "$file" "$root$file"; fi
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q "$checkout" "$root/root/tavrenel"
commit=$(git -C "$root/root/tavrenel" rev-parse --short HEAD)

# Runs one step in the root, run, test or package; sets $outcome to its closing line and $took to its seconds.
run_step() {
    local step=$1 started=$SECONDS status=0
    echo "Debian $release: $step (output in $logs/$step.log)"
    # In the background, so that an interruption is handled at once rather than when the step ends.
    unshare --mount --pid --fork --kill-child "$0" --inside "$root" "$step" >"$logs/$step.log" 2>&1 &
    step_pid=$!
    wait "$step_pid" || status=$?
    step_pid=
    took=$((SECONDS - started))
    outcome=$(tail -n 1 "$logs/$step.log")
    [ "$status" -eq 0 ] || outcome="FAILED ($status): $outcome"
}
if [ -n "$package_folder" ]; then
    run_step package
    if [[ $outcome == FAILED* ]]; then
        tail -n 30 "$logs/package.log"
        echo "Debian $release: the package did not build" >&2
        exit 1
    fi
    built=("$root"/root/tavrenel/build/tavrenel_*_amd64.deb)
    mkdir -p "$package_folder"
    cp "${built[0]}" "$package_folder/$(basename "${built[0]}" _amd64.deb)_debian${release}_amd64.deb"
    echo "Debian $release ($codename) at $commit: root made in ${made} s; package built in ${took} s"
    exit 0
fi
run_step source
source_outcome=$outcome source_took=$took
run_step run
run_outcome=$outcome run_took=$took
run_step test
echo "Debian $release ($codename) at $commit: root made in ${made} s; cmake with no options in ${source_took} s:" \
    "$source_outcome; ./run.sh in ${run_took} s: $run_outcome; ./test.sh in ${took} s: $outcome"
[[ $source_outcome != FAILED* && $run_outcome != FAILED* && $outcome != FAILED* ]]
