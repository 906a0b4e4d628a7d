#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares what two builds of the window show and write (pages, clipboard, exported files,
# preferences file, every dialog's texts) for the sample catalogue and a generated large one.
#   bash bench/compare_window.sh BEFORE_TRANSCRIPT AFTER_TRANSCRIPT [FILMS]
# Each argument is a build's bench/window_transcript program. Exit status 0 when identical.
set -euo pipefail
before=$1
after=$2
films=${3:-20000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for run in sample "$films"; do
  arg=""
  [ "$run" = sample ] || arg=$run
  QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE= "$before" "$work/before-$run" $arg
  QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE= "$after" "$work/after-$run" $arg
  count=$(find "$work/before-$run" -type f | wc -l)
  bytes=$(du -sb "$work/before-$run" | cut -f1)
  if diff -r "$work/before-$run" "$work/after-$run" > "$work/diff-$run"; then
    echo "$run: identical ($count files, $bytes bytes)"
  else
    echo "$run: DIFFERENT"
    head -40 "$work/diff-$run"
    status=1
  fi
done
exit $status
