#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Checks each file of a release that scripts/release.sh made of COMMIT as its user would: the checksums hold;
# the release names its commit; the source archive unpacks and configures; the source package unpacks; the
# packages for amd64 and arm64 unpack, with the same files and the programs among them; the page, unpacked and
# opened from disk in Chromium, calculates +2; and tavrenel-table.exe, unpacked and run under wine, prints the
# amd64 package's rows, needing no DLL that Windows lacks.
# Usage: check_release.sh RELEASE_FOLDER COMMIT VERSION DEBIAN_RELEASE...   (the Debian releases it holds packages for,
#        this machine's first)
set -euo pipefail
dist=$1 commit=$2 version=$3
shift 3
releases=("$@")
fail() { echo "check_release.sh: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
debian=debian${releases[0]}

expected=(COMMIT SHA256SUMS "tavrenel-$version.tar.gz" "tavrenel-table-$version-windows-x86_64.zip" "tavrenel-web-$version.zip")
for release in "${releases[@]}"; do
    expected+=("debian$release" "tavrenel_${version}_debian${release}_amd64.deb" "tavrenel_${version}_debian${release}_arm64.deb")
done
listed() { printf '%s\n' "$@" | LC_ALL=C sort | xargs; }
[ "$(cd "$dist" && listed *)" = "$(listed "${expected[@]}")" ] || fail "the release holds $(ls "$dist"), not ${expected[*]}"
(cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) || fail "the checksums do not hold"
[ "$(wc -l <"$dist/SHA256SUMS")" -eq $(($(find "$dist" -type f | wc -l) - 1)) ] || fail "SHA256SUMS lacks files"
[ "$(cat "$dist/COMMIT")" = "$commit" ] || fail "the release does not name its commit"
for release in "${releases[@]}"; do
    folder=$dist/debian$release
    # The source package once, in the folder of this machine's release, which built it.
    expected=()
    [ "$release" != "${releases[0]}" ] || expected=("tavrenel_$version.dsc" "tavrenel_$version.tar.xz")
    for architecture in amd64 arm64; do
        expected+=("tavrenel-dbgsym_${version}_$architecture.deb" "tavrenel_${version}_$architecture.buildinfo"
                   "tavrenel_${version}_$architecture.changes" "tavrenel_${version}_$architecture.deb")
        # The .changes of each architecture holds what was built, with its sums.
        (cd "$folder" && sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]*\) [0-9]* \(.*\)/\1  \2/p' \
            "tavrenel_${version}_$architecture.changes" | sha256sum --quiet --strict -c) ||
            fail "the files of debian$release/tavrenel_${version}_$architecture.changes do not hold"
        cmp "$folder/tavrenel_${version}_$architecture.deb" "$dist/tavrenel_${version}_debian${release}_$architecture.deb" ||
            fail "the $architecture package for Debian $release to download is not the one of the .changes"
    done
    [ "$(cd "$folder" && listed *)" = "$(listed "${expected[@]}")" ] ||
        fail "debian$release holds $(ls "$folder"), not ${expected[*]}"
done
dpkg-source --extract "$dist/$debian/tavrenel_$version.dsc" "$work/source-package" >/dev/null ||
    fail "the source package does not unpack"

# The sources, unpacked, configure as the README says.
mkdir "$work/sources"
tar -xzf "$dist/tavrenel-$version.tar.gz" -C "$work/sources"
cmake -G Ninja -S "$work/sources/tavrenel-$version" -B "$work/sources/build" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >"$work/sources/configure.log" 2>&1 ||
    { cat "$work/sources/configure.log"; fail "the source archive does not configure"; }

# The packages hold the same files, the programs among them, each labelled with its processor.
for architecture in amd64 arm64; do
    package=tavrenel_${version}_${debian}_$architecture.deb
    dpkg-deb -x "$dist/$package" "$work/root-$architecture"
    dpkg-deb --contents "$dist/$package" | awk '{print $1, $6}' >"$work/files-$architecture"
    [ "$(dpkg-deb --field "$dist/$package" Architecture)" = "$architecture" ] || fail "$package is not for $architecture"
done
diff "$work/files-amd64" "$work/files-arm64" >&2 || fail "the packages for amd64 and arm64 hold other files"
for program in tavrenel tavrenel-table; do
    [ -x "$work/root-amd64/usr/bin/$program" ] || fail "the packages lack /usr/bin/$program"
done
file -b "$work/root-arm64/usr/bin/tavrenel" | grep -q 'ARM aarch64' || fail "the arm64 package's program is not for 64-bit Arm"

# The rows that the amd64 package's tavrenel-table prints, as the Windows program prints them.
amd64_rows=$(seq -2 2 | "$work/root-amd64/usr/bin/tavrenel-table")

mkdir "$work/windows"
unzip -q "$dist/tavrenel-table-$version-windows-x86_64.zip" -d "$work/windows"
windows=$work/windows/tavrenel-table-$version-windows-x86_64
for file in tavrenel-table.exe tavrenel-table.txt LICENSE.txt; do
    [ -f "$windows/$file" ] || fail "the Windows archive lacks $file"
done
grep -q 'tavrenel-table' "$windows/tavrenel-table.txt" || fail "the manual in the Windows archive is empty"
# Only libraries that every Windows has.
dlls=$(x86_64-w64-mingw32-objdump -p "$windows/tavrenel-table.exe" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
for dll in $dlls; do
    case $dll in kernel32.dll | advapi32.dll | msvcrt.dll | ntdll.dll | api-ms-win-*) ;; *) fail "tavrenel-table.exe needs $dll" ;; esac
done
export WINEPREFIX=$work/wine WINEDEBUG=-all
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
rows=$(seq -2 2 | /usr/lib/wine/wine64 "$windows/tavrenel-table.exe")
/usr/lib/wine/wineserver -w
[ "$rows" = "$amd64_rows" ] || fail "tavrenel-table.exe printed
$rows
where the amd64 package's prints
$amd64_rows"

# The page, unpacked, opened from disk.
mkdir "$work/web"
unzip -q "$dist/tavrenel-web-$version.zip" -d "$work/web"
shown=$(node "$(dirname "$0")/web/calculate-from-disk.js" "$work/web/tavrenel-web-$version/index.html" +2) ||
    fail "the page from the web archive, opened from disk, did not calculate"
[ "$shown" = "-3.16 72.24" ] || fail "the page from the web archive shows '$shown' for +2, not '-3.16 72.24'"
echo "The release's five files and their checksums work as their users use them"
