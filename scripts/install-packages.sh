#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Installs the Debian packages that building and running the program need, if any are missing: what
# debian/control's Build-Depends names (apt-get build-dep, with the build profile nocheck: the tests' own needs
# come with --tests), and the Qt plugins and font that the window takes at run time. With --web, what building
# it for WebAssembly needs instead; with --tests, what building everything and testing it need, the Build-Depends
# of the package's own tests and of a cross build for arm64 among them, and with --bench, what testing and the
# benchmarks need; with --release, what scripts/release.sh needs, which is what the tests need (its last step
# checks its files with their tools); with --fresh-debian, what
# scripts/fresh-debian.sh needs on this machine (xdotool and xclip to use a window with the keyboard, xwd and
# netpbm to take a screenshot of it, piuparts to install and purge a package in a root).
# The names are those of both Debian 12 and 13: unversioned where a package's name carries its version.
# With --tests it also makes the German locale, in which the tests check that reading ignores the locale,
# and installs the browser tests' npm packages into tests/web/node_modules. fonts-liberation is the font that the
# desktop gives for Helvetica, other than the default one, so that the tests see which font the heading gets;
# libqt6svg6 has Qt's SVG icon engine, with which the window takes an SVG icon of the desktop's icon theme.
# at-spi2-core, dbus-daemon, python3-gi and gir1.2-atspi-2.0 are the desktop's accessibility bus and a listener on
# it, as a screen reader; qt6ct sets Qt's desktop font, and xdotool clicks with the X server's pointer. sollya and
# gappa prove the exponential's error bounds.
# The package for 64-bit Arm is built with Debian's cross compiler, which apt-get build-dep -a arm64 leaves to
# crossbuild-essential-arm64, and Debian's arm64 Qt, installed beside this machine's: where a package for arm64
# is missing, arm64 is added to dpkg's architectures first.
set -euo pipefail

checkout=$(cd "$(dirname "$0")/.." && pwd)
tests=false
desktop=(qt6-wayland fonts-dejavu-core)
# emscripten's libc++ reads and writes no doubles as text; fast_float and fmt do.
web=(cmake ninja-build emscripten libfast-float-dev libfmt-dev librsvg2-bin)
fresh_debian=(mmdebstrap arch-test git dpkg-dev xvfb xdotool xclip x11-apps netpbm qemu-user-static piuparts)
packages=("${desktop[@]}")
# The arguments of each apt-get build-dep: for this machine, and for a cross build for arm64.
build_depends=("-P nocheck")
cross_build=("-a arm64 -P cross,nocheck")
cross_compiler=crossbuild-essential-arm64
case "${1:-}" in
--web) packages=("${web[@]}") build_depends=() ;;
--fresh-debian) packages=("${fresh_debian[@]}") build_depends=() ;;
--bench) packages+=(libbenchmark-dev libllvmlibc-19-dev) ;&
--release | --tests)
    tests=true
    build_depends=("" "${cross_build[@]}")
    packages+=("${web[@]}" "$cross_compiler" chromium firefox-esr webkit2gtk-driver xvfb xauth libx11-dev libxtst-dev desktop-file-utils appstream dpkg-dev file locales clang fonts-liberation libqt6svg6
               libclang-rt-dev git python3 man-db groff-base zip unzip lintian devscripts reuse weston libmpfr-dev gnuplot-nox
               sollya gappa
               at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0 qt6ct xdotool openbox wmctrl
               g++-i686-linux-gnu g++-mingw-w64-x86-64-posix qemu-user-static wine64)
    # The browser tests take Node.js 18 or later with its npm: Debian's, unless the machine has one already.
    if ! command -v npm >/dev/null || ! node -e 'process.exit(parseInt(process.versions.node) >= 18 ? 0 : 1)' 2>/dev/null; then
        packages+=(nodejs npm)
    fi
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
# Build-Depends that apt would install: none where it would install nothing. Where dpkg lacks arm64, or apt's
# lists lack a package (or there are no lists), it is all missing.
installs_nothing() {
    local simulated
    simulated=$(LC_ALL=C apt-get -s -q $1 build-dep "$checkout" 2>/dev/null) && ! grep -q '^Inst ' <<<"$simulated"
}
missing_build_depends=()
for arguments in "${build_depends[@]}"; do
    if [[ $arguments == *arm64* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64 ||
       ! installs_nothing "$arguments"; then
        missing_build_depends+=("$arguments")
    fi
done
needs_locale=false
if $tests && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    needs_locale=true
fi
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_build_depends[@]} -gt 0 ] || $needs_locale; then
    wanted=("${missing[@]}")
    for arguments in "${missing_build_depends[@]}"; do
        wanted+=("the Build-Depends of debian/control${arguments:+ ($arguments)}")
    done
    $needs_locale && wanted+=(the locale de_DE.UTF-8)
    # test.sh installs everything before its tests start, and sets this so that no test installs anything
    # while others run.
    if [ -n "${TAVRENEL_NO_INSTALL:-}" ]; then
        echo "Missing: ${wanted[*]}, which test.sh installs before any test runs." >&2
        exit 1
    fi
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        echo "Missing: ${wanted[*]}. Install them as root, or install sudo." >&2
        exit 1
    fi
    if [[ " ${missing_build_depends[*]}" == *arm64* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
        echo "Adding arm64 to dpkg's architectures"
        "${as_root[@]}" dpkg --add-architecture arm64
    fi
    if [ ${#missing[@]} -gt 0 ] || [ ${#missing_build_depends[@]} -gt 0 ]; then
        echo "Installing missing Debian packages: ${wanted[*]}"
        "${as_root[@]}" apt-get update -q
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
    for arguments in "${missing_build_depends[@]}"; do
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends $arguments "$checkout"
    done
    if $needs_locale; then
        echo "Making the locale de_DE.UTF-8"
        "${as_root[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
        "${as_root[@]}" locale-gen
    fi
fi

# The browser tests' tools from npm, exactly as package-lock.json pins them, again whenever it changes. They
# drive Debian's browsers and never download one of their own.
if $tests && [ -z "${TAVRENEL_NO_INSTALL:-}" ]; then
    web_tests=$(dirname "$0")/../tests/web
    if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-package-lock.json"; then
        echo "Installing the browser tests' npm packages"
        (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=true npm ci --no-audit --no-fund --loglevel=error)
        cp "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-package-lock.json"
    fi
fi
