#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes docs/gallery-desktop.png and docs/gallery-phone.png from the sample catalogue.
#   bench/gallery_browser_shots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target gallery_browser_pages -j2 >/dev/null
bash tests/browser/install_npm.sh "$build/tests/browser/npm"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/gallery_browser_pages" --sample samples/Filmstash.fsdb "$work/gallery" fr
NODE_PATH="$PWD/$build/tests/browser/npm/node_modules" node bench/gallery_browser_shots.js "$work/gallery" docs
