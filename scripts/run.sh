#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts FilmstashHTML. Without a display (or before the
# window is built) it publishes the sample catalogue with the export tool and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh

window=build/src/desktop/app/filmstashhtml
if [ -x "$window" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$window" "$@"
fi

site=out/sample-site
build/src/cli/filmstashhtml-export --output "$site" samples/Filmstash.fsdb
echo "No display here: the sample catalogue was published with the export tool."
echo "Open $(pwd)/$site/index.html (table page) or $(pwd)/$site/indexL.html (list page) in a browser."
