#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Makes a release of the last commit: every file that a user downloads, built from that commit's source
# archive, and SHA256SUMS over them, in OUTPUT_FOLDER (default dist):
#   tavrenel-VERSION.tar.gz                         the sources
#   tavrenel_VERSION_debianN_amd64.deb              the package, for the Debian release this runs on
#   tavrenel-web-VERSION.zip                        the page, to open from disk or put on a static server
#   tavrenel-table-VERSION-windows-x86_64.zip       tavrenel-table.exe, its manual as text, and the licence
# With --other-debian, also the package for the other of Debian 12 and 13, built in a fresh root of it by
# scripts/fresh-debian.sh (as root; about ten minutes more). Every time stamp is the commit's, so two releases
# of one commit are the same bytes. Refuses a checkout with uncommitted changes; installs what it needs.
# Usage: scripts/release.sh [--other-debian] [OUTPUT_FOLDER]
set -euo pipefail

other_debian=false
if [ "${1:-}" = --other-debian ]; then
    other_debian=true
    shift
fi
checkout=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
output=$(realpath -m -- "${1:-$checkout/dist}")
cd "$checkout"
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
    echo "release.sh: the checkout has uncommitted changes; a release is made of a commit alone" >&2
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

echo "Building the package"
package=tavrenel_${version}_${debian}_amd64.deb
{ cmake -G Ninja -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
  cmake --build "$work/build" && (cd "$work/build" && cpack -G DEB); } >"$work/package.log" 2>&1 ||
    { cat "$work/package.log"; echo "release.sh: the package did not build" >&2; exit 1; }
cp "$work/build/tavrenel_${version}_amd64.deb" "$work/$package"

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

files=("$sources" "$package" "$web" "$windows")
if $other_debian; then
    other=$([ "$debian" = debian12 ] && echo 13 || echo 12)
    echo "Building the package for Debian $other in a fresh root of it"
    scripts/fresh-debian.sh "$other" --package "$work"
    files+=("tavrenel_${version}_debian${other}_amd64.deb")
fi

mkdir -p "$output"
for file in "${files[@]}"; do
    cp "$work/$file" "$output/"
done
(cd "$output" && sha256sum "${files[@]}" >SHA256SUMS)
echo "release.sh: ${files[*]} and SHA256SUMS in $output"
