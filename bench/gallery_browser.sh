#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The gallery against the classic table page in headless Chromium, for a generated catalogue
# of FILMS films (default 32767): builds the page writer, installs puppeteer-core from the
# browser test's lock file into the build folder, writes both pages and measures them.
# With --shots, remakes docs/gallery-desktop.png and docs/gallery-phone.png from the sample
# catalogue instead.
#   bench/gallery_browser.sh [FILMS] [RUNS]
#   bench/gallery_browser.sh --shots
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target gallery_browser_pages -j2 >/dev/null
bash tests/browser/install_npm.sh "$build/tests/browser/npm"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export NODE_PATH="$PWD/$build/tests/browser/npm/node_modules"

if [ "${1:-}" = "--shots" ]; then
  QT_QPA_PLATFORM=offscreen "$build/bench/gallery_browser_pages" --sample samples/Filmstash.fsdb "$work/gallery" fr
  node bench/gallery_browser_shots.js "$work/gallery" docs
  exit 0
fi

films="${1:-32767}"
runs="${2:-5}"
QT_QPA_PLATFORM=offscreen "$build/bench/gallery_browser_pages" "$work" "$films"
echo "classic index.html: $(stat -c %s "$work/classic/index.html") bytes; gallery index.html + data files:" \
     "$(cat "$work"/gallery/index.html "$work"/gallery/films-*.js | wc -c) bytes"
node bench/gallery_browser.js "$work" "$runs"
