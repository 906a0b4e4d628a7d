#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, when some are missing.
# desktop-file-utils and appstream check the menu entry and the AppStream description;
# dpkg-dev gives dpkg-shlibdeps, which CPack uses for the package's dependencies.
set -euo pipefail

packages=(cmake g++ make qt6-base-dev qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools
          qt6-l10n-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev libbenchmark-dev xvfb xauth
          desktop-file-utils appstream dpkg-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
