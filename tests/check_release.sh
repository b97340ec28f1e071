#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Makes a release of the last commit of SOURCE, from a clone of it, and checks each file as its user would:
# the checksums hold; the release names its commit; the source archive unpacks and configures; the source
# package unpacks; the packages for amd64 and arm64 unpack with the files that docs/install.md lists; the page, unpacked and opened from disk in
# Chromium, calculates +2; and tavrenel-table.exe,
# unpacked and run under wine, prints the amd64 package's rows, needing no DLL that Windows lacks.
# Usage: check_release.sh SOURCE WORK_FOLDER
set -euo pipefail
source=$1 work=$2
fail() { echo "check_release.sh: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
git clone -q "$source" "$work/clone"
# The checks in fresh roots are left out: they need the network, and the tests of the packages stand for them.
# So are the tests of the code in the package build (DEB_BUILD_OPTIONS=nocheck), which the test run that runs
# this one runs too; they change nothing in the packages.
DEB_BUILD_OPTIONS=nocheck "$work/clone/scripts/release.sh" --no-root-checks "$work/dist" >"$work/release.log" 2>&1 ||
    { cat "$work/release.log"; fail "the release failed"; }
dist=$work/dist
# The version of the commit released, whatever the working tree holds now.
version=$(dpkg-parsechangelog -l "$work/clone/debian/changelog" -S Version)
debian=debian$(. /etc/os-release && echo "$VERSION_ID")
expected="COMMIT SHA256SUMS $debian tavrenel-$version.tar.gz tavrenel-table-$version-windows-x86_64.zip tavrenel-web-$version.zip tavrenel_${version}_${debian}_amd64.deb tavrenel_${version}_${debian}_arm64.deb"
[ "$(cd "$dist" && echo $(LC_ALL=C ls))" = "$expected" ] || fail "the release holds $(ls "$dist"), not $expected"
expected="tavrenel-dbgsym_${version}_amd64.deb tavrenel-dbgsym_${version}_arm64.deb tavrenel_$version.dsc tavrenel_$version.tar.xz tavrenel_${version}_amd64.buildinfo tavrenel_${version}_amd64.changes tavrenel_${version}_amd64.deb tavrenel_${version}_arm64.buildinfo tavrenel_${version}_arm64.changes tavrenel_${version}_arm64.deb"
[ "$(cd "$dist/$debian" && echo $(LC_ALL=C ls))" = "$expected" ] || fail "$debian holds $(ls "$dist/$debian"), not $expected"
(cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) || fail "the checksums do not hold"
[ "$(wc -l <"$dist/SHA256SUMS")" -eq $(($(find "$dist" -type f | wc -l) - 1)) ] || fail "SHA256SUMS lacks files"
[ "$(cat "$dist/COMMIT")" = "$(git -C "$work/clone" rev-parse HEAD)" ] || fail "the release does not name its commit"
# The .changes of each architecture holds what was built, with its sums.
for architecture in amd64 arm64; do
    (cd "$dist/$debian" && sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]*\) [0-9]* \(.*\)/\1  \2/p' \
        "tavrenel_${version}_$architecture.changes" | sha256sum --quiet --strict -c) ||
        fail "the files of tavrenel_${version}_$architecture.changes do not hold"
    cmp "$dist/$debian/tavrenel_${version}_$architecture.deb" "$dist/tavrenel_${version}_${debian}_$architecture.deb" ||
        fail "the $architecture package to download is not the one of the .changes"
done
dpkg-source --extract "$dist/$debian/tavrenel_$version.dsc" "$work/source-package" >/dev/null ||
    fail "the source package does not unpack"

# The sources, unpacked, configure as the README says.
mkdir "$work/sources"
tar -xzf "$dist/tavrenel-$version.tar.gz" -C "$work/sources"
cmake -G Ninja -S "$work/sources/tavrenel-$version" -B "$work/sources/build" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >"$work/sources/configure.log" 2>&1 ||
    { cat "$work/sources/configure.log"; fail "the source archive does not configure"; }

# Each package holds what docs/install.md says it installs, its programs built for its processor.
for architecture in amd64 arm64; do
    package=tavrenel_${version}_${debian}_$architecture.deb
    dpkg-deb -x "$dist/$package" "$work/root-$architecture"
    for file in usr/bin/tavrenel usr/bin/tavrenel-table usr/share/man/man1/tavrenel.1.gz \
                usr/share/man/man1/tavrenel-table.1.gz usr/share/applications/org.tavrenel.Tavrenel.desktop \
                usr/share/metainfo/org.tavrenel.Tavrenel.metainfo.xml usr/share/icons/hicolor/scalable/apps/org.tavrenel.Tavrenel.svg \
                usr/share/doc/tavrenel/copyright usr/share/doc/tavrenel/changelog.gz; do
        [ -f "$work/root-$architecture/$file" ] || fail "$package lacks /$file"
    done
    [ "$(dpkg-deb --field "$dist/$package" Architecture)" = "$architecture" ] || fail "$package is not for $architecture"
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
