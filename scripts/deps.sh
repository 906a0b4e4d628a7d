#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing, for what is asked:
#   bash scripts/deps.sh           the build, the tests and the package
#   bash scripts/deps.sh --bench   the same, and the benchmarks' extra libraries and tools
# Each list names only what we use directly; what those packages depend on comes with them
# (qt6-base-dev brings libgl-dev and Qt's platform plugins, qt6-tools-dev the Qt tools).
set -euo pipefail

# The build: the compiler, CMake, Qt's libraries with their CMake files, and lupdate/lrelease.
packages=(cmake g++ make ccache qt6-base-dev libcanberra-dev qt6-tools-dev qt6-l10n-tools)
# The gallery's precompressed twins: zlib for gzip, and Brotli (its library is already one of
# Qt Gui's through FreeType), found by pkg-config.
packages+=(zlib1g-dev libbrotli-dev pkg-config)
# The tests: Qt's own French texts, the desktop's checkers of the menu entry and the
# AppStream description, shared-mime-info's type database (the catalogue file's type), a
# session bus of the test's own (dbus-daemon: one window for the session), strace, which kills
# the export tool at each step of its commit, systemd's checker of the nightly units, and
# reuse, which checks every file's licence.
packages+=(qt6-translations-l10n desktop-file-utils appstream shared-mime-info dbus-daemon strace systemd reuse)
# Covers drawn as SVG, and TIFF or WebP covers: Qt reads them through these plugins; the export
# tool draws SVG covers on Qt's offscreen platform, one of the platform plugins.
packages+=(libqt6svg6 qt6-image-formats-plugins qt6-qpa-plugins)
# The gallery's browser test: Debian's chromium, and node and npm only when neither command is
# there yet, as a node installed another way conflicts with Debian's npm.
packages+=(chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
# The package: dpkg-shlibdeps finds its dependencies, dpkg-buildflags Debian's hardening flags.
packages+=(dpkg-dev)

for arg in "$@"; do
  case "$arg" in
    # bench_catalogue needs Google Benchmark and pugixml_parse pugixml (each is left out of the
    # build without it); compare_export.sh times with /usr/bin/time and writes with python3;
    # gallery_thumbs.sh sets the thumbnails beside vipsthumbnail's and ImageMagick's Lanczos.
    --bench) packages+=(libbenchmark-dev libpugixml-dev time python3 libvips-tools imagemagick) ;;
    *) echo "usage: $0 [--bench]" >&2; exit 2 ;;
  esac
done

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
