#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into ./build (Release with debug information); further arguments go to
# CMake (scripts/test.sh adds -DFILMSTASH_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
# With ccache at hand, a build of sources already compiled (another clone included) is mostly cached.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
