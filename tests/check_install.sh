#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Checks what the build installs and packages, for the desktop and for Debian.
# Usage: check_install.sh MODE BUILD_DIR APP_ID [ARGUMENT...], where MODE is one of
#   install       the installed files: launcher, metadata, manual pages
#   make-package  makes the source package of the sources as they are now and, from them, the .deb, as the
#                 README says, into BUILD_DIR/package, with the dpkg-buildpackage options given (-a arm64
#                 -Pcross for arm64)
#   package       the files and dependencies of that .deb, and its time stamps
#   lintian       Debian's own checks of the source package and the .debs made with it
#   hardening     the hardening of the build folder's programs, as Debian checks it: the arguments are the
#                 programs and then the object files of their own code, each list joined by ";"
#   package-hardening  the same of the package's programs
#   licences      every file's licence declared the REUSE way
# A check of the package where none is made skips (exit status 77), saying so.
set -euo pipefail
mode=$1 build=$2 app_id=$3
shift 3
source=$(cd "$(dirname "$0")/.." && pwd)

launcher=usr/share/applications/$app_id.desktop
metainfo=usr/share/metainfo/$app_id.metainfo.xml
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
made=$build/package
if [[ $mode =~ ^(package|lintian|package-hardening)$ ]] && ! compgen -G "$made/tavrenel_*.deb" >/dev/null; then
    echo "SKIP: no package in $made: the build's target deb makes it (cmake --build $build --target deb)"
    exit 77
fi
# Installs the build into $work/usr and lists what it installed, from that folder itself: the build folder's
# install manifest is rewritten by every install of the build, this test's or another's.
install_build() {
    cmake --install "$build" --prefix "$work/usr" >/dev/null
    (cd "$work" && find usr ! -type d | sort)
}
# The value of a variable in the build folder's CMake cache.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
# The newest entry's field of debian/changelog.
changelog() { dpkg-parsechangelog -l "$source/debian/changelog" -S "$1"; }

case $mode in
install)
    installed=$(install_build)
    for file in usr/bin/tavrenel usr/bin/tavrenel-table "$launcher" "$metainfo"; do
        grep -qx "$file" <<<"$installed" || fail "$file is not installed"
    done
    for program in tavrenel tavrenel-table; do
        [ -x "$work/usr/bin/$program" ] || fail "$program is not executable"
    done
    manuals=$(grep -x 'usr/share/man/man1/.*\.1' <<<"$installed") || fail "no manual page is installed"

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
    for page in $manuals; do
        page=$work/$page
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
    # Nothing to remark but, pedantically, the capital letter of the id, which the desktop files share.
    report=$(appstreamcli validate --pedantic --no-net "$metainfo") || fail "appstreamcli rejects the metadata: $report"
    remarks=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v ' cid-contains-uppercase-letter ') &&
        fail "appstreamcli has remarks on the metadata: $remarks"
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the metadata has another id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $app_id.desktop"
    ;;
make-package)
    # Dated as dpkg dates a package where no SOURCE_DATE_EPOCH is set: at the changelog's newest entry.
    unset SOURCE_DATE_EPOCH
    package=$(make_package "$made" "$@")
    echo "made $package and its source package"
    ;;
package)
    package=$(made_package "$made")
    # What the build installs, its manual pages compressed, and the copyright file and the changelog.
    expected=$({ install_build | sed 's/\.1$/.1.gz/'; printf '%s\n' usr/share/doc/tavrenel/copyright \
                usr/share/doc/tavrenel/changelog.gz; } | sort)
    contents=$(dpkg-deb --contents "$package" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | sort)
    [ "$contents" = "$expected" ] ||
        fail "the package's files are not those the build installs: $(diff <(echo "$expected") <(echo "$contents") | grep '^[<>]' | xargs)"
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
    # libqt6gui6 holds Qt's X11 platform plugin too.
    for dependency in libqt6widgets6 libqt6gui6 libc6; do
        grep -q "\b$dependency\b" <<<"$depends" || fail "the package does not depend on $dependency: $depends"
    done
    # Every file is dated at the changelog's newest entry.
    released=$(date -u -d "@$(changelog Timestamp)" '+%Y-%m-%d %H:%M')
    dates=$(env -u SOURCE_DATE_EPOCH TZ=UTC dpkg-deb --contents "$package" | awk '{print $4, $5}' | sort -u)
    [ "$dates" = "$released" ] || fail "files are dated $dates, not at the changelog's newest entry, $released"
    ;;
lintian)
    # The .changes names the source package and every .deb made with it.
    lintian --pedantic --fail-on error,warning,pedantic "$made"/*.changes || fail "lintian has remarks"
    ;;
hardening | package-hardening)
    # As Debian hardens the program's processor, which is this machine's or, in a cross build, another's: the
    # programs of the build folder, or of its package, which dpkg-buildflags' flags built.
    if [ "$mode" = hardening ]; then
        IFS=';' read -r -a programs <<<"$1"
        IFS=';' read -r -a objects <<<"$2"
        build_type=$(cached CMAKE_BUILD_TYPE)
    else
        dpkg-deb -x "$(made_package "$made")" "$work/root"
        programs=("$work/root/usr/bin/tavrenel" "$work/root/usr/bin/tavrenel-table") build_type=Release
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
    elif [ "$mode" = hardening ] && [[ $("$(cached CMAKE_CXX_COMPILER)" --version) == *clang* ]]; then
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
    elif [ "$mode" = hardening ]; then
        # Every object file of the programs' own code, as the build lists them.
        [ ${#objects[@]} -gt 0 ] || fail "no object files of the programs given"
        for object in "${objects[@]}"; do
            readelf -n "$object" | grep -q "$note" || fail "$object lacks $protection"
        done
        echo "${#objects[@]} object files have $protection"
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
*)
    fail "unknown mode $mode"
    ;;
esac
echo "PASS: $mode"
