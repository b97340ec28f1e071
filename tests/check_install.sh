#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Checks what the build installs and packages, for the desktop and for Debian.
# Usage: check_install.sh MODE BUILD_DIR APP_ID [NATIVE_BUILD_DIR], where MODE is one of
#   install       the installed files: launcher, metadata, manual page
#   make-package  makes the source package of the sources as they are now and, from them, the .deb, as the
#                 README says, into BUILD_DIR/tests/package
#   make-arm64-package
#                 puts the .deb for 64-bit Arm into BUILD_DIR/tests/arm64/tests/package, unpacked beside it in
#                 BUILD_DIR/tests/arm64/root: the release's (in TAVRENEL_RELEASE) where the sources are its
#                 commit's, else cross-built here as docs/install.md says
#   package       the files and dependencies of that .deb, and its time stamps; with NATIVE_BUILD_DIR, the same
#                 files as in that build's .deb
#   lintian       Debian's own checks of the source package and the .debs made with it
#   hardening     the program's hardening, as Debian checks it
#   licences      every file's licence declared the REUSE way
#   reproducible  that .deb and another built of the same sources in another folder, at another time, are
#                 the same (the release's in TAVRENEL_RELEASE, where the sources are its commit's)
set -euo pipefail
mode=$1 build=$2 app_id=$3 native=${4:-}
source=$(cd "$(dirname "$0")/.." && pwd)

# What cmake --install puts in place; the package holds them too, its manual pages compressed, and the
# copyright file and the changelog beside them.
launcher=usr/share/applications/$app_id.desktop
metainfo=usr/share/metainfo/$app_id.metainfo.xml
manuals=(usr/share/man/man1/tavrenel.1 usr/share/man/man1/tavrenel-table.1)
installed=(usr/bin/tavrenel usr/bin/tavrenel-table "$launcher" "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
           "$metainfo" "${manuals[@]}")
packaged=("${installed[@]/%.1/.1.gz}" usr/share/doc/tavrenel/copyright usr/share/doc/tavrenel/changelog.gz)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Builds the Debian packages of the sources as they are now (the files that git knows, and the new ones that it
# does not ignore) in a fresh folder, as dpkg-buildpackage builds them, with its options given after the folder;
# prints the path of the .deb. The tests of the code are this build folder's to run (the profile nocheck).
make_package() {
    local to=$1
    shift
    rm -rf "$to"
    mkdir -p "$to/tavrenel"
    git -C "$source" ls-files -z --cached --others --exclude-standard | (cd "$source" && xargs -0 cp --parents -t "$to/tavrenel")
    (cd "$to/tavrenel" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -j"${CMAKE_BUILD_PARALLEL_LEVEL:-auto}" "$@") \
        >"$to/build.log" 2>&1 ||
        { cat "$to/build.log"; fail "dpkg-buildpackage failed"; }
    rm -rf "$to/tavrenel"
    made_package "$to"
}
# The path of the one .deb in a folder.
made_package() {
    local packages=("$1"/tavrenel_*.deb)
    [ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "expected one package in $1, found: ${packages[*]}"
    echo "${packages[0]}"
}
made=$build/tests/package
# The release's package for an architecture, where there is one and the sources are its commit's.
release_package() {
    local release=(${TAVRENEL_RELEASE:+"$TAVRENEL_RELEASE"/tavrenel_*_$1.deb})
    [ -z "$(git -C "$source" status --porcelain --untracked-files=normal)" ] && [ -f "${release[0]:-}" ] &&
        echo "${release[0]}"
}
# The files and folders of a .deb, with their modes, in order.
names() { dpkg-deb --contents "$1" | awk '{print $1, $6}'; }
# The value of a variable in the build folder's CMake cache.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
# The newest entry's field of debian/changelog.
changelog() { dpkg-parsechangelog -l "$source/debian/changelog" -S "$1"; }

case $mode in
install)
    cmake --install "$build" --prefix "$work/usr" >/dev/null
    for file in "${installed[@]}"; do
        [ -f "$work/$file" ] || fail "$file is not installed"
    done
    for program in tavrenel tavrenel-table; do
        [ -x "$work/usr/bin/$program" ] || fail "$program is not executable"
    done

    # The newest entries of the changelog and of the metadata's releases are the project's version, released
    # on the day that the manual pages give: a version raised without its own entries fails here.
    version=$(cached CMAKE_PROJECT_VERSION)
    [ "$(changelog Version)" = "$version" ] || fail "the changelog's newest entry is not that of version $version"
    released=$(date -u -d "@$(changelog Timestamp)" +%F)
    newest_release=$(grep -m 1 -o '<release [^>]*>' "$work/$metainfo") || fail "the metadata lists no release"
    [[ $newest_release == *"version=\"$version\""* ]] ||
        fail "the metadata's newest release is not version $version: $newest_release"
    [[ $newest_release == *"date=\"$released\""* ]] ||
        fail "the metadata's newest release is not dated $released, as the changelog's is: $newest_release"
    for page in "${manuals[@]/#/$work/}"; do
        report=$(man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot show $page"
        [ -z "$report" ] || fail "man has warnings on $page: $report"
        [[ $(<"$page") == *$'\n.TH '*" $released \"Tavrenel $version\" "* ]] ||
            fail "$page does not give the version $version, released $released"
    done

    launcher=$work/$launcher
    report=$(desktop-file-validate "$launcher" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate has remarks: $report"
    for line in Name=Tavrenel Terminal=false Exec=tavrenel "Icon=$app_id" "StartupWMClass=$app_id"; do
        grep -qx "$line" "$launcher" || fail "the launcher lacks $line"
    done
    grep -Eq '^Categories=(.*;)?(Office|Science);' "$launcher" || fail "the launcher is neither in Office nor Science"

    metainfo=$work/$metainfo
    appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli rejects the metadata"
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the metadata has another id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $app_id.desktop"
    ;;
make-package)
    # Dated as dpkg dates a package where no SOURCE_DATE_EPOCH is set: at the changelog's newest entry.
    unset SOURCE_DATE_EPOCH
    package=$(make_package "$made" -Pnocheck)
    echo "made $package and its source package"
    ;;
make-arm64-package)
    unset SOURCE_DATE_EPOCH
    cross=$build/tests/arm64
    rm -rf "$cross/tests/package" "$cross/root"
    if release=$(release_package arm64); then
        # Nothing of an earlier build of its own stays, so that the other tests look at the package alone.
        rm -rf "$cross"
        mkdir -p "$cross/tests/package"
        cp "$release" "$cross/tests/package/"
        echo "took the release's $release"
    else
        package=$(make_package "$cross/tests/package" -b -a arm64 -Pcross,nocheck)
        echo "made $package"
    fi
    dpkg-deb -x "$(made_package "$cross/tests/package")" "$cross/root"
    ;;
package)
    package=$(made_package "$made")
    contents=$(dpkg-deb --contents "$package" | awk '{print $6}')
    for file in "${packaged[@]}"; do
        grep -qx "./$file" <<<"$contents" || fail "$file is not in the package"
    done
    if [ -n "$native" ]; then
        names "$(made_package "$native/tests/package")" >"$work/native"
        names "$package" | diff "$work/native" - >&2 || fail "the package's files are not the native package's"
    fi
    # It is labelled with the processor that its programs are for.
    architecture=$(dpkg-deb --field "$package" Architecture)
    dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/bin/tavrenel >"$work/tavrenel"
    case $(file -b "$work/tavrenel") in
    *x86-64*) programs=amd64 ;;
    *aarch64*) programs=arm64 ;;
    *) programs=$(file -b "$work/tavrenel") ;;
    esac
    [ "$architecture" = "$programs" ] || fail "the package is for $architecture, its programs for $programs"
    recommends=$(dpkg-deb --field "$package" Recommends)
    [ "$recommends" = qt6-wayland ] || fail "the package recommends \"$recommends\", not qt6-wayland"
    depends=$(dpkg-deb --field "$package" Depends)
    for dependency in libqt6widgets6 libc6 qt6-qpa-plugins; do
        grep -q "\b$dependency\b" <<<"$depends" || fail "the package does not depend on $dependency: $depends"
    done
    # Every file is dated at the changelog's newest entry.
    released=$(date -u -d "@$(changelog Timestamp)" '+%Y-%m-%d %H:%M')
    dates=$(env -u SOURCE_DATE_EPOCH TZ=UTC dpkg-deb --contents "$package" | awk '{print $4, $5}' | sort -u)
    [ "$dates" = "$released" ] || fail "files are dated $dates, not at the changelog's newest entry, $released"
    ;;
lintian)
    # The .changes names the source package and every .deb made with it; a release's package comes alone.
    checked=("$made"/*.changes)
    [ -f "${checked[0]}" ] || checked=("$(made_package "$made")")
    lintian --pedantic --fail-on error,warning,pedantic "${checked[@]}" || fail "lintian has remarks"
    ;;
hardening)
    # As Debian hardens the program's processor, which is this machine's or, in a cross build, another's: the
    # programs of a build folder, or of a package unpacked in BUILD_DIR/root, which was built for a release.
    if [ -f "$build/CMakeCache.txt" ]; then
        programs=("$build/window/tavrenel" "$build/table/tavrenel-table") build_type=$(cached CMAKE_BUILD_TYPE)
    else
        programs=("$build/root/usr/bin/tavrenel" "$build/root/usr/bin/tavrenel-table") build_type=Release
    fi
    machine=$(readelf -h "${programs[0]}" | sed -n 's/^ *Machine: *//p')
    case $machine in
    *X86-64) note='x86 feature: IBT, SHSTK' protection="control-flow protection (x86's IBT and SHSTK)"
             objdump=objdump instructions=(endbr64) ;;
    AArch64) note='AArch64 feature: BTI, PAC' protection="branch protection (64-bit Arm's BTI and PAC)"
             objdump=aarch64-linux-gnu-objdump instructions=(bti paciasp) ;;
    *) note= protection= ;;
    esac
    # The C start-up files of Debian 12 and 13 carry no control-flow marks, so no program linked here is marked
    # as a whole (/usr/bin/ls neither); what can be checked is that every object of this program's own has them,
    # or, of a package, that its programs' code has the protection's instructions.
    # Debian 13's hardening-check asks for 64-bit Arm's marks under an option that Debian 12's lacks.
    skip=(--nocfprotection)
    usage=$(hardening-check --help 2>&1) || true # which exits with 1 after its help
    if [[ $usage == *--nobranchprotection* ]]; then
        skip+=(--nobranchprotection)
    fi
    # Fortified functions need the optimiser, so the build adds them only to the build types that optimise.
    found="PIE, the stack protector, fortified functions, relro and now"
    # And hardening-check sees them only where a call became its checked form (__fprintf_chk): the programs'
    # one such call is fprintf, which glibc's headers fortify for GCC alone (it takes __builtin_va_arg_pack).
    unfortified=
    if [[ ! $build_type =~ ^(Release|RelWithDebInfo|MinSizeRel)$ ]]; then
        unfortified="the build type '$build_type' does not optimise"
    elif [ -f "$build/CMakeCache.txt" ] && [[ $("$(cached CMAKE_CXX_COMPILER)" --version) == *clang* ]]; then
        unfortified="with clang, glibc fortifies none of the functions that the programs call"
    fi
    if [ -n "$unfortified" ]; then
        skip+=(--nofortify)
        found="PIE, the stack protector, relro and now"
        echo "fortified functions not checked: $unfortified"
    fi
    # Its check of stack clash probes reads x86 code alone, and reports without failing.
    hardening-check "${skip[@]}" "${programs[@]}" 2>"$work/stderr" ||
        { cat "$work/stderr" >&2; fail "hardening-check has remarks"; }
    echo "$machine: hardening-check found $found in both programs"
    if [ -z "$note" ]; then
        echo "no control-flow marks checked: none known for $machine"
    elif [ -f "$build/CMakeCache.txt" ]; then
        # Every object file of the program's own folders: the core, the window and the table.
        checked=0
        while IFS= read -r -d '' object; do
            readelf -n "$object" | grep -q "$note" || fail "$object lacks $protection"
            checked=$((checked + 1))
        done < <(find "$build/model" "$build/calculation" "$build/window" "$build/table" -name '*.o' -print0)
        [ "$checked" -gt 0 ] || fail "no object files of the program under $build"
        echo "$checked object files have $protection"
    else
        for program in "${programs[@]}"; do
            code=$("$objdump" -d --no-show-raw-insn "$program")
            for instruction in "${instructions[@]}"; do
                grep -qw "$instruction" <<<"$code" || fail "$program has no $instruction: it lacks $protection"
            done
        done
        echo "both programs' code has $protection: ${instructions[*]}"
    fi
    ;;
licences)
    reuse --root "$source" lint >"$work/reuse.log" || { cat "$work/reuse.log"; fail "reuse lint"; }
    ;;
reproducible)
    # The package of make-package against a second one, built by dpkg-buildpackage of the same sources in
    # another folder at another time, both dated by the changelog. Where the sources are the last commit's and
    # the release's package is given, the second is the release's, which release.sh built from the commit's
    # source package; otherwise a copy of the sources as they are now is built here.
    this=$(made_package "$made")
    if ! second=$(release_package "$(dpkg-deb --field "$this" Architecture)"); then
        second=$(make_package "$work/second/copy" -b -Pnocheck)
    fi
    cmp "$this" "$second" || fail "the packages differ: $(sha256sum "$this" "$second" | cut -d" " -f1 | xargs)"
    echo "both packages ($second): $(sha256sum <"$this" | cut -d" " -f1)"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "PASS: $mode"
