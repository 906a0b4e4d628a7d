#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the gallery's browser test with the npm packages installed by install_npm.sh.
#   MAKE_GALLERY=path/to/make_gallery EXPORT_TOOL=path/to/filmstashhtml-export NODE_MODULES_DIR=build/tests/browser/npm run_browser_test.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
: "${MAKE_GALLERY:?the make_gallery program}"
: "${EXPORT_TOOL:?the filmstashhtml-export program}"
: "${NODE_MODULES_DIR:?the folder npm ci installed into}"
export NODE_PATH="$NODE_MODULES_DIR/node_modules"
exec node "$here/gallery.test.js"
