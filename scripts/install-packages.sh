#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --tests, testing) needs, if any are missing.
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins fonts-dejavu-core)
if [ "${1:-}" = "--tests" ]; then
    packages+=(xvfb xauth libx11-dev desktop-file-utils appstream dpkg-dev file)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "Missing Debian packages: ${missing[*]}. Install them as root, or install sudo." >&2
    exit 1
fi
echo "Installing missing Debian packages: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
