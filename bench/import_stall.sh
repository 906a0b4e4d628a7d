#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long the window freezes while it reads a large catalogue, and how long quitting takes in
# the middle of a read, on a generated catalogue of about 458 MB (the size of the largest
# catalogues users reported), offscreen:
#   bash bench/import_stall.sh [BUILD_DIR] [FILMS]
# The figures compared: the longest stall of the event loop while the file is read on the
# user-interface thread, as the window did before, and while the worker reads and cuts it now
# (the end of the run, which shows the page, is measured apart).
set -euo pipefail
build=${1:-build}
films=${2:-343000}
QT_QPA_PLATFORM=offscreen "$build/bench/window_flows" "$films" |
  grep -E '^(catalogue|reading the file|import|  longest stall|quit during)'
