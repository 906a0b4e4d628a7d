#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The gallery's goals for a generated catalogue of FILMS films (default 32767), side by side with
# the classic table page in one run: a phone on a slow 4G network with a processor 4 × slower, and
# a desktop on a fast network (see gallery_goals.js). Builds the page writer, installs
# puppeteer-core from the browser test's lock file into the build folder, writes both pages,
# prints their sizes (plain and as gzip would send them) and measures them.
#   bench/gallery_goals.sh [FILMS] [RUNS]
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
bytes() { cat "$@" 2>/dev/null | wc -c; }
data=("$work"/gallery/films-*.js)
echo "classic index.html: $(bytes "$work/classic/index.html") bytes ($(gzip -9 <"$work/classic/index.html" | wc -c) gzipped)"
echo "gallery index.html: $(bytes "$work/gallery/index.html") bytes, twins .gz $(bytes "$work/gallery/index.html.gz")," \
     ".br $(bytes "$work/gallery/index.html.br")"
# The page's scripts and style sheet carry their content's hash in their names.
scripts=("$work"/gallery/gallery*.js "$work"/gallery/gallery*.css)
echo "gallery scripts and style: ${#scripts[@]} files, $(bytes "${scripts[@]}") bytes," \
     "twins .gz $(bytes "${scripts[@]/%/.gz}"), .br $(bytes "${scripts[@]/%/.br}")"
echo "gallery data: ${#data[@]} files, $(bytes "${data[@]}") bytes, twins .gz $(bytes "${data[@]/%/.gz}")," \
     ".br $(bytes "${data[@]/%/.br}")"
node bench/gallery_goals.js "$work" "$runs"
