#!/usr/bin/env bash
# Checks what the build installs (mode "install") or packages (mode "package") for the desktop.
# Usage: check_install.sh install|package BUILD_DIR APP_ID
set -euo pipefail
mode=$1 build=$2 app_id=$3

files=(
    usr/bin/tavrenel
    "usr/share/applications/$app_id.desktop"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    "usr/share/metainfo/$app_id.metainfo.xml"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case $mode in
install)
    cmake --install "$build" --prefix "$work/usr" >/dev/null
    for file in "${files[@]}"; do
        [ -f "$work/$file" ] || fail "$file is not installed"
    done
    [ -x "$work/usr/bin/tavrenel" ] || fail "the program is not executable"

    launcher=$work/${files[1]}
    report=$(desktop-file-validate "$launcher" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate has remarks: $report"
    for line in Name=Tavrenel Terminal=false Exec=tavrenel "Icon=$app_id" "StartupWMClass=$app_id"; do
        grep -qx "$line" "$launcher" || fail "the launcher lacks $line"
    done
    grep -Eq '^Categories=(.*;)?(Office|Science);' "$launcher" || fail "the launcher is neither in Office nor Science"

    metainfo=$work/${files[3]}
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metadata"
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the metadata has another id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $app_id.desktop"
    ;;
package)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
    packages=("$work"/tavrenel_*.deb)
    [ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "expected one package, found: ${packages[*]}"
    contents=$(dpkg-deb --contents "${packages[0]}" | awk '{print $6}')
    for file in "${files[@]}"; do
        grep -qx "./$file" <<<"$contents" || fail "$file is not in the package"
    done
    depends=$(dpkg-deb --field "${packages[0]}" Depends)
    for dependency in libqt6widgets6 libc6 qt6-qpa-plugins; do
        grep -q "\b$dependency\b" <<<"$depends" || fail "the package does not depend on $dependency: $depends"
    done
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "PASS: $mode"
