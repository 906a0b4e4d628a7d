#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Debian packages are reproducible: builds them twice from this checkout, in two
# folders and the second time without ccache (so that every object is compiled again), and
# compares the packages byte for byte. Arguments go to scripts/package.sh (the addresses, or
# --allow-placeholders for a trial). Exits 1 when a package differs; diffoscope, when installed,
# then shows where.
set -euo pipefail
cd "$(dirname "$0")/.."
first=build-reproducible-1
second=build-reproducible-2
rm -rf "$first" "$second"
bash scripts/package.sh --build-dir "$first" "$@" >/dev/null
CCACHE_DISABLE=1 bash scripts/package.sh --build-dir "$second" "$@" >/dev/null

status=0
for package in "$first"/*.deb; do
  twin="$second/$(basename "$package")"
  if cmp -s "$package" "$twin"; then
    echo "identical: $(basename "$package") ($(sha256sum <"$package" | cut -c1-16))"
  else
    echo "DIFFERENT: $(basename "$package")"
    command -v diffoscope >/dev/null && diffoscope "$package" "$twin" | head -60
    status=1
  fi
done
exit $status
