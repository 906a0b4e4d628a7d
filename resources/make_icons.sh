#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon, icons/filmstashhtml.svg, to the PNG sizes the desktop themes use.
# The PNGs are committed, so the build needs no drawing tool; run this again after changing the
# drawing. Needs rsvg-convert (Debian package librsvg2-bin) and optipng when present.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 22 24 32 48 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" filmstashhtml.svg --output "filmstashhtml_$size.png"
  if command -v optipng >/dev/null; then optipng -quiet -o7 -strip all "filmstashhtml_$size.png"; fi
done
