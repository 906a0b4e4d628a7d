#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The gallery at the depth of a large collection, for a generated catalogue of FILMS films
# (default 32767), side by side with the classic table page in one run: End to the last film on
# screen, the frames while the wheel scrolls at the start, the middle and the end, and the tab's
# memory, on a desktop and on a phone with a processor 4 × slower (see gallery_depth.js). Builds
# the page writer, installs puppeteer-core from the browser test's lock file into the build
# folder, writes both pages and measures them.
#   bench/gallery_depth.sh [FILMS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target gallery_browser_pages -j2 >/dev/null
bash tests/browser/install_npm.sh "$build/tests/browser/npm"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export NODE_PATH="$PWD/$build/tests/browser/npm/node_modules"

films="${1:-32767}"
runs="${2:-3}"
QT_QPA_PLATFORM=offscreen "$build/bench/gallery_browser_pages" "$work" "$films"
node bench/gallery_depth.js "$work" "$runs"
