#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Makes a release of the last commit in OUTPUT_FOLDER: every file that a user downloads, built from that
# commit's source package, and SHA256SUMS over them:
#   tavrenel-VERSION.tar.gz                         the sources, as git archive gives them
#   debianN/                                        the source package made from them (.dsc and its archive),
#                                                   and for amd64 and arm64 what dpkg-buildpackage made of it:
#                                                   the .deb, its -dbgsym package, .buildinfo and .changes
#   tavrenel_VERSION_debianN_amd64.deb              the package for PCs, for the Debian release this runs on
#   tavrenel_VERSION_debianN_arm64.deb              the same for 64-bit Arm (a Raspberry Pi 4 or 5, Arm laptops)
#   tavrenel-web-VERSION.zip                        the page, to open from disk or put on a static server
#   tavrenel-table-VERSION-windows-x86_64.zip       tavrenel-table.exe, its manual as text, and the licence
#   COMMIT                                          the commit released
# The amd64 packages are built twice, in two folders, and must be the same bytes. lintian --pedantic checks the
# source package and every .deb. Then, in fresh roots of its Debian release (as
# root; scripts/fresh-debian.sh makes them): piuparts installs and purges the amd64 package, autopkgtest runs
# its tests of the installed package, and each arm64 package is installed with apt under qemu-user (about ten
# minutes), where tavrenel-table must print the bytes that the amd64 build prints for the cross check's
# million entries, and the window must show -3.16 and 72.24 for +2, which a screenshot in
# OUTPUT_FOLDER-checks shows. --no-arm64-check leaves out the last, --no-root-checks all three (the test run
# checks the packages in cheaper ways).
# Last, tests/check_release.sh checks each file of the release as its user would.
# With --other-debian, also the packages for the other of Debian 12 and 13, built from the same source package
# in a fresh root of it (as root; about ten minutes more). Every time stamp is the commit's or, in the Debian
# packages, the changelog's, so two releases of one commit are the same bytes. Refuses a checkout with
# uncommitted changes; installs what it needs.
set -euo pipefail

usage="Usage: $0 [--other-debian] [--no-arm64-check] [--no-root-checks] OUTPUT_FOLDER"
refuse() { echo "release.sh: $*" >&2; echo "$usage" >&2; exit 2; }
other_debian=false arm64_check=true root_checks=true output= other=
for argument; do
    [ -z "$output" ] || refuse "nothing may follow OUTPUT_FOLDER, but '$argument' does"
    case $argument in
    --other-debian) other_debian=true ;;
    --no-arm64-check) arm64_check=false ;;
    --no-root-checks) root_checks=false arm64_check=false ;;
    -*) refuse "unknown option '$argument'" ;;
    *) output=$(realpath -m -- "$argument") ;;
    esac
done
[ -n "$output" ] || refuse "no OUTPUT_FOLDER given"
checkout=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cd "$checkout"
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
    echo "release.sh: the checkout has uncommitted changes; a release is made of a commit alone" >&2
    exit 1
fi
if { $root_checks || $other_debian; } && [ "$(id -u)" -ne 0 ]; then
    echo "release.sh: the checks in fresh roots and --other-debian make roots of Debian, so run as root" \
         "(or use --no-root-checks)" >&2
    exit 1
fi
scripts/install-packages.sh --release

version=$(dpkg-parsechangelog -S Version)
release=$(. /etc/os-release && echo "$VERSION_ID")
debian=debian$release
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022

# Runs a step with its output in $work/NAME.log, shown only where it fails.
step() {
    local name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; echo "release.sh: $name failed" >&2; exit 1; }
}

# Everything is built from the source archive, as a user who downloads it would build it.
sources=tavrenel-$version.tar.gz
git archive --format=tar --prefix="tavrenel-$version/" HEAD | gzip -n -9 >"$work/$sources"
tar -xzf "$work/$sources" -C "$work"
source=$work/tavrenel-$version

echo "Building the source package and, from it, the packages for amd64 and arm64"
mkdir "$work/$debian"
step source-package sh -c "cd '$work/$debian' && dpkg-source --build '$source'"
dsc=$work/$debian/tavrenel_$version.dsc
# Builds the source package in the new folder $work/NAME with dpkg-buildpackage's options, as the README and
# docs/install.md say.
build_package() {
    local name=$1
    shift
    mkdir "$work/$name"
    step "$name" dpkg-source --extract "$dsc" "$work/$name/tavrenel"
    # Dated as dpkg dates a package: at the newest entry of debian/changelog.
    step "$name" sh -c "cd '$work/$name/tavrenel' && env -u SOURCE_DATE_EPOCH dpkg-buildpackage -us -uc -b $*"
}
build_package build-amd64 "-j$(nproc)"
build_package build-arm64 "-j$(nproc)" -a arm64 -Pcross,nocheck
for architecture in amd64 arm64; do
    mv "$work/build-$architecture"/*.deb "$work/build-$architecture"/*.buildinfo "$work/build-$architecture"/*.changes \
        "$work/$debian/"
    cp "$work/$debian/tavrenel_${version}_$architecture.deb" "$work/tavrenel_${version}_${debian}_$architecture.deb"
done
echo "Building the amd64 packages again, in another folder: the same bytes, wherever and whenever they are built"
DEB_BUILD_OPTIONS=nocheck build_package build-again "-j$(nproc)" -Pnocheck
for package in "$work/build-again"/*.deb; do
    cmp "$package" "$work/$debian/${package##*/}" ||
        { echo "release.sh: ${package##*/} built again is not the same bytes" >&2; exit 1; }
done
dpkg-deb -x "$work/$debian/tavrenel_${version}_amd64.deb" "$work/amd64"
echo "Checking the source package and every .deb with lintian"
step lintian lintian --pedantic --fail-on error,warning "$work/$debian"/*.changes

# A zip archive with the files of folder $2 under the folder name $3, dated at the commit, in the order of
# their names, with no owners.
zip_folder() {
    local archive=$1 folder=$2 name=$3
    mkdir -p "$work/zip"
    cp -r "$folder" "$work/zip/$name"
    find "$work/zip/$name" -type d -exec chmod 755 {} +
    find "$work/zip/$name" -type f -exec chmod 644 {} +
    find "$work/zip/$name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    (cd "$work/zip" && find "$name" -type f | sort | zip -q -X -D "$work/$archive" -@)
    rm -rf "$work/zip"
}

# The page and the Windows program as the presets build them (CMakePresets.json): the page as the wasm preset
# builds it for its tests (scripts/build-web.sh), the Windows program by the windows preset's workflow, whose
# cross check runs it under wine.
echo "Building the page"
web=tavrenel-web-$version.zip
step web "$source/scripts/build-web.sh"
zip_folder "$web" "$source/build-page/web" "tavrenel-web-$version"

echo "Building tavrenel-table for Windows, and checking it under wine"
windows=tavrenel-table-$version-windows-x86_64.zip
step windows sh -c "cd '$source' && cmake --workflow --preset windows"
mkdir "$work/windows"
x86_64-w64-mingw32-strip -o "$work/windows/tavrenel-table.exe" "$source/build-windows/table/tavrenel-table.exe"
# Text files with Windows's line ends, which every editor there shows.
zcat "$work/amd64/usr/share/man/man1/tavrenel-table.1.gz" | groff -man -Tutf8 -P -c -P -b -P -u | sed 's/$/\r/' \
    >"$work/windows/tavrenel-table.txt"
sed 's/$/\r/' "$source/LICENSE" >"$work/windows/LICENSE.txt"
zip_folder "$windows" "$work/windows" "tavrenel-table-$version-windows-x86_64"

echo "$commit" >"$work/COMMIT"
files=(COMMIT "$sources" "$debian" "tavrenel_${version}_${debian}_amd64.deb" "tavrenel_${version}_${debian}_arm64.deb"
       "$web" "$windows")
if $other_debian; then
    other=$([ "$release" = 12 ] && echo 13 || echo 12)
    echo "Building the packages for Debian $other in a fresh root of it"
    scripts/fresh-debian.sh "$other" --package "$dsc" "$work/debian$other"
    for architecture in amd64 arm64; do
        cp "$work/debian$other/tavrenel_${version}_$architecture.deb" "$work/tavrenel_${version}_debian${other}_$architecture.deb"
    done
    files+=("debian$other" "tavrenel_${version}_debian${other}_amd64.deb" "tavrenel_${version}_debian${other}_arm64.deb")
fi

if $root_checks; then
    rm -rf "$output-checks"
    echo "Installing and purging the amd64 package with piuparts, and running its autopkgtest, in fresh roots"
    scripts/fresh-debian.sh "$release" --check-package "$work/$debian/tavrenel_${version}_amd64.deb" "$dsc" \
        "$output-checks/$debian-amd64"
fi

if $arm64_check; then
    # The amd64 build's results for the cross check's entries, to which each arm64 package's must be equal.
    step inputs cmake -G Ninja -S "$source" -B "$work/build-inputs" -DCMAKE_BUILD_TYPE=Release -DTAVRENEL_CORE_ONLY=ON
    step inputs cmake --build "$work/build-inputs" --target crossinputs-written
    cp "$work/build-inputs/tests/crossbuild/entries" "$work/entries"
    status=0
    "$work/amd64/usr/bin/tavrenel-table" <"$work/entries" >"$work/table.out" 2>"$work/table.err" || status=$?
    echo "$status" >"$work/table.status"
    for package in "${files[@]}"; do
        [[ $package == *_arm64.deb ]] || continue
        arm64_release=$(sed 's/.*_debian\([0-9]*\)_arm64.deb/\1/' <<<"$package")
        checks=$output-checks/debian$arm64_release-arm64
        echo "Checking $package in a fresh arm64 Debian $arm64_release root under qemu-user"
        scripts/fresh-debian.sh "$arm64_release" --try-package "$work/$package" "$work/entries" "$checks"
        for result in table.out table.err table.status; do
            cmp -s "$work/$result" "$checks/$result" ||
                { echo "release.sh: $package: tavrenel-table's $result differs from the amd64 build's" >&2; exit 1; }
        done
        [ "$(cat "$checks/window.txt")" = "-3.16 72.24" ] ||
            { echo "release.sh: $package: the window shows '$(cat "$checks/window.txt")' for +2, not -3.16 and 72.24" >&2; exit 1; }
        rm "$checks"/table.*
        echo "$package: tavrenel-table printed the amd64 build's bytes for $(wc -l <"$work/entries") entries;" \
             "the window showed -3.16 and 72.24 for +2 ($checks/window.png)"
    done
fi

rm -rf "$output"
mkdir -p "$output"
for file in "${files[@]}"; do
    cp -r "$work/$file" "$output/"
done
(cd "$output" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)
echo "Checking each file of the release as its user would"
step check-release tests/check_release.sh "$output" "$commit" "$version" "$release" ${other:+"$other"}
echo "release.sh: the release of $commit in $output: ${files[*]} and SHA256SUMS"
