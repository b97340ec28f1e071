#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Tries the README's two commands as a new user would, as root on a fresh Debian that holds nothing but the
# base system with apt, with the release's updates and security suites: makes such a root with mmdebstrap,
# clones this checkout's last commit into it, builds it there with only what building needs and CMake's
# defaults, builds and installs the package with the README's Install commands, runs ./run.sh there on a
# virtual display until its window is up, then ./test.sh. Prints one line with the outcome and the time of
# each; their output is kept in
# build-fresh-debian-RELEASE/. The root, with everything mounted in it and every process started there, is
# removed at the end, also when interrupted. The root gets this machine's trusted certificates and its apt
# and npm settings, so that it reaches what this machine reaches. Must run as root; takes about an hour.
# The root's packages come from the mirror that this machine's apt uses.
# With --package, builds the Debian packages of the source package DSC there instead, as the README says for
# amd64 and docs/install.md for arm64, and copies what dpkg-buildpackage made into FOLDER.
# With --try-package, makes the root for the architecture of the package PACKAGE (under qemu-user where it is
# not this machine's), installs the package there with apt as its user would, and writes into FOLDER:
# table.out, table.err and table.status, what tavrenel-table gave for the lines of ENTRIES; window.txt, the two
# results that its window showed for +2, copied from it with the keyboard; and window.png, a screenshot.
# With --check-package, piuparts installs and purges PACKAGE in a copy of the fresh root, and autopkgtest runs
# the tests of the source package DSC on it installed in the root, with the root as its testbed (autopkgtest's
# virtualisation "null"), which is thrown away after; their logs go into FOLDER.
# Usage: scripts/fresh-debian.sh 12|13 [--package DSC FOLDER | --try-package PACKAGE ENTRIES FOLDER |
#                                        --check-package PACKAGE DSC FOLDER]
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
    # The README's Install commands, as root, on a copy of the clone that nothing else has built in.
    install-readme)
        exec "${inside[@]}" 'cp -r /root/tavrenel /root/install && cd /root/install &&
            export DEBIAN_FRONTEND=noninteractive && apt-get build-dep -y ./ && dpkg-buildpackage -us -uc -b &&
            apt install -y ../tavrenel_*_$(dpkg --print-architecture).deb &&
            echo "Installed $(dpkg-query -W -f="\${Package} \${Version}" tavrenel); tavrenel-table 2 gives" \
                "$(tavrenel-table 2 | tail -n 1)"'
        ;;
    package)
        exec "${inside[@]}" 'cd /root/package && dpkg --add-architecture arm64 && apt-get update -q &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends dpkg-dev crossbuild-essential-arm64 &&
            mkdir amd64 arm64 && dpkg-source --extract tavrenel_*.dsc amd64/tavrenel && cp -r amd64/tavrenel arm64/ &&
            cd /root/package/amd64/tavrenel && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q ./ &&
            dpkg-buildpackage -us -uc -b -j$(nproc) &&
            cd /root/package/arm64/tavrenel && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q -a arm64 ./ &&
            dpkg-buildpackage -us -uc -b -j$(nproc) -a arm64 -Pcross,nocheck &&
            echo "Built $(cd /root/package && ls amd64/*.deb arm64/*.deb | xargs)"'
        ;;
    autopkgtest)
        exec "${inside[@]}" 'cd /root/package && apt-get update -q &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends autopkgtest dpkg-dev &&
            autopkgtest --output-dir /root/checks/autopkgtest ./tavrenel_*.deb ./tavrenel_*.dsc -- null &&
            echo "autopkgtest: $(grep -c PASS /root/checks/autopkgtest/summary) tests passed"'
        ;;
    install)
        exec "${inside[@]}" 'cd /root && apt-get update -q && DEBIAN_FRONTEND=noninteractive apt install -y -q ./tavrenel_*.deb &&
            mkdir checks && { tavrenel-table <entries >checks/table.out 2>checks/table.err; echo $? >checks/table.status; } &&
            echo "Installed $(dpkg-query -W -f="\${Package} \${Version} \${Architecture}" tavrenel); tavrenel-table ran"'
        ;;
    run | window)
        # This machine's Xvfb, with its socket in the root's /tmp, stands for the user's display, so that
        # the root holds only what ./run.sh or the package installs.
        mkdir -p "$root/tmp/.X11-unix"
        chmod 1777 "$root/tmp/.X11-unix"
        mount --bind "$root/tmp/.X11-unix" /tmp/.X11-unix
        exec 3< <(Xvfb -displayfd 4 -nolisten tcp -screen 0 1024x768x24 4>&1 >/dev/null 2>&1)
        read -r display <&3
        export DISPLAY=:$display
        # Twenty minutes for installing and building; the window is up once it is mapped.
        command='cd /root/tavrenel && ./run.sh' seconds=1200
        [ "$step" = run ] || command=tavrenel seconds=300
        "${inside[@]}" "export DISPLAY=:$display && $command" &
        program=$!
        window=
        for _ in $(seq "$seconds"); do
            window=$(xdotool search --onlyvisible --name '^Tavrenel$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
            kill -0 "$program" 2>/dev/null || { wait "$program" || true; echo "$command ended without a window"; exit 1; }
            sleep 1
        done
        [ -n "$window" ] || { echo "No window after $seconds seconds"; exit 1; }
        echo "The window is up on :$display"
        [ "$step" = window ] || exit 0
        # As a user with the keyboard alone: +2 in the entry, Tab to Calculate and press it; once the window
        # has grown to show the results, Tab to each, select it and copy it.
        height() { xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p'; }
        before=$(height)
        xdotool windowfocus --sync "$window" type --delay 100 +2
        xdotool key --delay 300 Tab space
        for _ in $(seq 60); do
            [ "$(height)" -gt "$before" ] && break
            sleep 1
        done
        values=
        for _ in 1 2; do
            xdotool key --delay 300 Tab shift+Home ctrl+c
            sleep 1
            values+="${values:+ }$(xclip -o -selection clipboard 2>/dev/null || true)"
        done
        xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$root/root/checks/window.png"
        echo "$values" >"$root/root/checks/window.txt"
        echo "The window showed: $values"
        exit 0
        ;;
    esac
    exit 2
fi

usage="Usage: $0 12|13 [--package DSC FOLDER | --try-package PACKAGE ENTRIES FOLDER | --check-package PACKAGE DSC FOLDER]"
case "${1:-}" in
12) codename=bookworm ;;
13) codename=trixie ;;
*) echo "$usage" >&2; exit 2 ;;
esac
release=$1 mode=${2:-} package_folder= try_package= dsc=
case $mode in
'') ;;
--package) dsc=$(realpath -e -- "${3:?$usage}") package_folder=$(realpath -m -- "${4:?$usage}") ;;
--try-package)
    try_package=$(realpath -e -- "${3:?$usage}") entries=$(realpath -e -- "${4:?$usage}")
    package_folder=$(realpath -m -- "${5:?$usage}")
    ;;
--check-package)
    try_package=$(realpath -e -- "${3:?$usage}") dsc=$(realpath -e -- "${4:?$usage}")
    package_folder=$(realpath -m -- "${5:?$usage}")
    ;;
*) echo "$usage" >&2; exit 2 ;;
esac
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

# The root is for the architecture of the package tried, if one is; for another than this machine's, its
# programs run under qemu-user, which the kernel starts for them once it is registered (binfmt_misc).
architecture=$(dpkg --print-architecture)
[ -z "$try_package" ] || architecture=$(dpkg-deb --field "$try_package" Architecture)
if [ "$architecture" != "$(dpkg --print-architecture)" ]; then
    cpu=$(dpkg-architecture -a "$architecture" -q DEB_HOST_GNU_CPU 2>/dev/null)
    registration=/usr/lib/binfmt.d/qemu-$cpu.conf
    [ -f "$registration" ] || { echo "fresh-debian.sh: no qemu-user for $architecture ($registration)" >&2; exit 1; }
    binfmt=/proc/sys/fs/binfmt_misc
    [ -f "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    if [ ! -f "$binfmt/qemu-$cpu" ]; then
        echo "Registering qemu-user for $architecture programs with the kernel"
        cat "$registration" >"$binfmt/register"
    fi
fi

# The mirrors of this machine's apt sources (whatever their format): of the archive, and of its security suite.
this_codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror_of() {
    apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Created-By: Packages' | awk -v suite="$1" '$1 == suite { print $2; exit }'
}
mirror=$(mirror_of "$this_codename") security=$(mirror_of "$this_codename-security")
[ -n "$mirror" ] && [ -n "$security" ] ||
    { echo "fresh-debian.sh: apt's sources name no mirror of $this_codename and $this_codename-security; run apt-get update" >&2; exit 1; }
echo "Making a fresh Debian $release ($codename) for $architecture in $root, from $mirror"
start=$SECONDS
# The machine's own apt settings (proxies, checks of dates) come along; not those that a package installed,
# whose newer versions the root's packages bring, nor its sources, which name its release.
mmdebstrap --variant=apt --mode=root --components=main --architectures="$architecture" \
    --setup-hook='for f in /etc/apt/apt.conf.d/*; do dpkg -S "$f" >/dev/null 2>&1 || cp "$f" "$1/etc/apt/apt.conf.d/"; done' \
    "$codename" "$root" \
    "deb $mirror $codename main" "deb $mirror $codename-updates main" \
    "deb $security $codename-security main" >"$logs/mmdebstrap.log" 2>&1 \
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
if [ -n "$dsc" ]; then
    # The source package: the .dsc and the files that it lists beside it.
    mkdir -p "$root/root/package"
    cp "$dsc" $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$dsc" | sed "s|^|$(dirname "$dsc")/|") "$root/root/package/"
    commit="the source package $(basename "$dsc")"
fi
if [ -n "$try_package" ]; then
    cp "$try_package" "$root/root/${dsc:+package/}"
    [ -n "$dsc" ] || cp "$entries" "$root/root/entries"
elif [ -z "$dsc" ]; then
    git clone -q "$checkout" "$root/root/tavrenel"
    commit=$(git -C "$root/root/tavrenel" rev-parse --short HEAD)
fi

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
# Runs a step that must succeed, and otherwise stops with its last lines and the failure.
must_run() {
    run_step "$1"
    if [[ $outcome == FAILED* ]]; then
        tail -n 30 "$logs/$1.log"
        echo "Debian $release: $2" >&2
        exit 1
    fi
}
if [ "$mode" = --check-package ]; then
    # piuparts's own copy of the root as it is now, fresh.
    tar -C "$root" --exclude=./root/package -czf "$logs/base.tar.gz" .
    mkdir -p "$package_folder"
    echo "Debian $release: piuparts (output in $package_folder/piuparts.log)"
    piuparts --basetgz="$logs/base.tar.gz" --mirror="$mirror main" --distribution="$codename" --no-upgrade-test \
        "$try_package" >"$package_folder/piuparts.log" 2>&1 ||
        { tail -n 30 "$package_folder/piuparts.log"; echo "Debian $release: piuparts failed" >&2; exit 1; }
    rm "$logs/base.tar.gz"
    must_run autopkgtest "the package's autopkgtest failed"
    cp -r "$root/root/checks/autopkgtest" "$package_folder/"
    echo "Debian $release ($codename) for $architecture: root made in ${made} s; piuparts:" \
         "$(grep -o 'PASS: All tests' "$package_folder/piuparts.log"); autopkgtest in ${took} s:" \
         "$(tr -s ' ' ' ' <"$package_folder/autopkgtest/summary" | paste -s -d ,)"
    exit 0
fi
if [ -n "$try_package" ]; then
    must_run install "$(basename "$try_package") did not install, or tavrenel-table did not run"
    installed=$took
    must_run window "the window did not do as its user would have it"
    mkdir -p "$package_folder"
    cp "$root"/root/checks/* "$package_folder/"
    echo "Debian $release ($codename) for $architecture: root made in ${made} s; installed, and tavrenel-table run," \
         "in ${installed} s; the window's check in ${took} s: $outcome"
    exit 0
fi
if [ -n "$package_folder" ]; then
    must_run package "the packages did not build"
    mkdir -p "$package_folder"
    cp "$root"/root/package/*/*.deb "$root"/root/package/*/*.buildinfo "$root"/root/package/*/*.changes "$package_folder/"
    cp "$root"/root/package/*.dsc "$root"/root/package/*.tar.* "$package_folder/"
    echo "Debian $release ($codename) of $commit: root made in ${made} s; packages built in ${took} s"
    exit 0
fi
run_step source
source_outcome=$outcome source_took=$took
run_step install-readme
install_outcome=$outcome install_took=$took
run_step run
run_outcome=$outcome run_took=$took
run_step test
echo "Debian $release ($codename) at $commit: root made in ${made} s; cmake with no options in ${source_took} s:" \
    "$source_outcome; the README's Install in ${install_took} s: $install_outcome;" \
    "./run.sh in ${run_took} s: $run_outcome; ./test.sh in ${took} s: $outcome"
[[ $source_outcome != FAILED* && $install_outcome != FAILED* && $run_outcome != FAILED* && $outcome != FAILED* ]]
