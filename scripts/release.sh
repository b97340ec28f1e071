#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Makes a release of the last commit: every file that a user downloads, built from that commit's source
# archive, and SHA256SUMS over them, in OUTPUT_FOLDER (default dist):
#   tavrenel-VERSION.tar.gz                         the sources
#   tavrenel_VERSION_debianN_amd64.deb              the package for PCs, for the Debian release this runs on
#   tavrenel_VERSION_debianN_arm64.deb              the same for 64-bit Arm (a Raspberry Pi 4 or 5, Arm laptops)
#   tavrenel-web-VERSION.zip                        the page, to open from disk or put on a static server
#   tavrenel-table-VERSION-windows-x86_64.zip       tavrenel-table.exe, its manual as text, and the licence
# Each arm64 package is then installed with apt, as its user would, in a fresh arm64 root of its Debian release
# under qemu-user (scripts/fresh-debian.sh, as root; about ten minutes): there tavrenel-table must print the
# bytes that the amd64 build prints for the cross check's million entries, and the window must show -3.16 and
# 72.24 for +2, which a screenshot in OUTPUT_FOLDER-checks shows. --no-arm64-check leaves that out, as the
# test run does, which checks the arm64 package in cheaper ways.
# With --other-debian, also the packages for the other of Debian 12 and 13, built in a fresh root of it by
# scripts/fresh-debian.sh (as root; about ten minutes more). Every time stamp is the commit's, so two releases
# of one commit are the same bytes. Refuses a checkout with uncommitted changes; installs what it needs.
# Usage: scripts/release.sh [--other-debian] [--no-arm64-check] [OUTPUT_FOLDER]
set -euo pipefail

other_debian=false arm64_check=true
while [[ ${1:-} == --* ]]; do
    case $1 in
    --other-debian) other_debian=true ;;
    --no-arm64-check) arm64_check=false ;;
    *) echo "Usage: $0 [--other-debian] [--no-arm64-check] [OUTPUT_FOLDER]" >&2; exit 2 ;;
    esac
    shift
done
checkout=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
output=$(realpath -m -- "${1:-$checkout/dist}")
cd "$checkout"
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
    echo "release.sh: the checkout has uncommitted changes; a release is made of a commit alone" >&2
    exit 1
fi
if { $arm64_check || $other_debian; } && [ "$(id -u)" -ne 0 ]; then
    echo "release.sh: the arm64 check and --other-debian make roots of Debian, so run as root (or use --no-arm64-check)" >&2
    exit 1
fi
scripts/install-packages.sh --release

version=$(sed -n 's/^project(Tavrenel VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
debian=debian$(. /etc/os-release && echo "$VERSION_ID")
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022

# Everything is built from the source archive, as a user who downloads it would build it.
sources=tavrenel-$version.tar.gz
git archive --format=tar --prefix="tavrenel-$version/" HEAD | gzip -n -9 >"$work/$sources"
tar -xzf "$work/$sources" -C "$work"
source=$work/tavrenel-$version

# Builds the package for a Debian architecture in folder build, as the README says, with CMake's options
# given after them.
build_package() {
    local architecture=$1 build=$2
    shift 2
    echo "Building the package for $architecture"
    { cmake -G Ninja -S "$source" -B "$work/$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" &&
      cmake --build "$work/$build" && (cd "$work/$build" && cpack -G DEB); } >"$work/$build.log" 2>&1 ||
        { cat "$work/$build.log"; echo "release.sh: the package for $architecture did not build" >&2; exit 1; }
    cp "$work/$build/tavrenel_${version}_$architecture.deb" "$work/tavrenel_${version}_${debian}_$architecture.deb"
}
build_package amd64 build
build_package arm64 build-arm64 -DCMAKE_TOOLCHAIN_FILE="$source/tests/crossbuild/aarch64-linux-gnu.cmake"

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

echo "Building the page"
web=tavrenel-web-$version.zip
"$source/scripts/build-web.sh" "$work/build-web" page >"$work/web.log" 2>&1 ||
    { cat "$work/web.log"; echo "release.sh: the page did not build" >&2; exit 1; }
zip_folder "$web" "$work/build-web/web" "tavrenel-web-$version"

echo "Building tavrenel-table for Windows"
windows=tavrenel-table-$version-windows-x86_64.zip
{ cmake -G Ninja -S "$source" -B "$work/build-windows" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DTAVRENEL_CORE_ONLY=ON -DCMAKE_TOOLCHAIN_FILE="$source/tests/crossbuild/x86_64-w64-mingw32.cmake" &&
  cmake --build "$work/build-windows" --target tavrenel-table; } >"$work/windows.log" 2>&1 ||
    { cat "$work/windows.log"; echo "release.sh: tavrenel-table.exe did not build" >&2; exit 1; }
mkdir "$work/windows"
x86_64-w64-mingw32-strip -o "$work/windows/tavrenel-table.exe" "$work/build-windows/table/tavrenel-table.exe"
# Text files with Windows's line ends, which every editor there shows.
groff -man -Tutf8 -P -c -P -b -P -u "$work/build/table/tavrenel-table.1" | sed 's/$/\r/' \
    >"$work/windows/tavrenel-table.txt"
sed 's/$/\r/' "$source/LICENSE" >"$work/windows/LICENSE.txt"
zip_folder "$windows" "$work/windows" "tavrenel-table-$version-windows-x86_64"

files=("$sources" "tavrenel_${version}_${debian}_amd64.deb" "tavrenel_${version}_${debian}_arm64.deb" "$web" "$windows")
if $other_debian; then
    other=$([ "$debian" = debian12 ] && echo 13 || echo 12)
    echo "Building the packages for Debian $other in a fresh root of it"
    scripts/fresh-debian.sh "$other" --package "$work"
    files+=("tavrenel_${version}_debian${other}_amd64.deb" "tavrenel_${version}_debian${other}_arm64.deb")
fi

if $arm64_check; then
    # The amd64 build's results for the cross check's entries, to which each arm64 package's must be equal.
    c++ -std=c++20 -O2 -o "$work/crossinputs" "$source/tests/crossbuild/crossinputs.cpp"
    "$work/crossinputs" "$work/entries" "$work/arguments"
    status=0
    "$work/build/table/tavrenel-table" <"$work/entries" >"$work/table.out" 2>"$work/table.err" || status=$?
    echo "$status" >"$work/table.status"
    rm -rf "$output-checks"
    for package in "${files[@]}"; do
        [[ $package == *_arm64.deb ]] || continue
        release=$(sed 's/.*_debian\([0-9]*\)_arm64.deb/\1/' <<<"$package")
        checks=$output-checks/debian$release-arm64
        echo "Checking $package in a fresh arm64 Debian $release root under qemu-user"
        scripts/fresh-debian.sh "$release" --try-package "$work/$package" "$work/entries" "$checks"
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

mkdir -p "$output"
for file in "${files[@]}"; do
    cp "$work/$file" "$output/"
done
(cd "$output" && sha256sum "${files[@]}" >SHA256SUMS)
echo "release.sh: ${files[*]} and SHA256SUMS in $output"
