#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the browser test's npm packages, exactly as the committed lock file lists them, into
# a folder of the build (npm ci), unless that folder already holds this very lock file's set.
#   install_npm.sh DEST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="${1:?the folder to install into}"
mkdir -p "$dest"
if cmp -s "$here/package-lock.json" "$dest/installed-lock.json" && [ -d "$dest/node_modules" ]; then
  exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dest/"
rm -f "$dest/installed-lock.json"
(cd "$dest" && npm ci --no-audit --no-fund --loglevel=error)
cp "$here/package-lock.json" "$dest/installed-lock.json"
