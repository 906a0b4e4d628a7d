#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two Debian packages of FilmstashHTML in build-package/ (a build without the tests
# and benchmarks, then `cpack -G DEB`):
#   filmstashhtml-export_<version>_<architecture>.deb   the export tool, for servers too
#   filmstashhtml_<version>_<architecture>.deb          the window, which depends on the tool
# Install them with
#   apt install ./build-package/filmstashhtml-export_*.deb ./build-package/filmstashhtml_*.deb
# The maker's addresses must be set, for example:
#   bash scripts/package.sh -DFILMSTASH_SITE_URL=https://films.example.net \
#        -DFILMSTASH_CONTACT_MAIL=films@example.net -DFILMSTASH_APP_ID=net.example.filmstashhtml ...
# The build refuses the placeholder defaults unless given --allow-placeholders (for a trial).
# --build-dir DIR builds elsewhere than build-package/ (scripts/reproducible.sh builds twice).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-package
refuse_placeholders=ON
cmake_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --allow-placeholders) refuse_placeholders=OFF ;;
    --build-dir) build_dir="$2"; shift ;;
    -D*) cmake_args+=("$1") ;;
    *) echo "usage: $0 [--allow-placeholders] [--build-dir DIR] [-DSETTING=VALUE...]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/deps.sh
# The distribution's flags rule (build type None adds none of CMake's own), with Debian's
# hardening; warnings do not fail this build.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The build folder's path leaves no trace in the programs (dpkg-buildflags maps the sources'
# one; the debugging data, though stripped, decides the programs' build ids).
mkdir -p "$build_dir"
build_path="$(cd "$build_dir" && pwd)"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$build_path=build"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# Two builds of the same commit give the same bytes: every time stamp is the last commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || true)"
  if [ -z "$SOURCE_DATE_EPOCH" ]; then
    echo "$0: not a git checkout: set SOURCE_DATE_EPOCH to the sources' date" >&2
    exit 2
  fi
fi
export SOURCE_DATE_EPOCH
# ccache speeds up a build of the same folder again; without CCACHE_BASEDIR, which would write
# the sources' paths into the programs differently from a build without ccache.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  unset CCACHE_BASEDIR
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DFILMSTASH_WERROR=OFF \
      -DFILMSTASH_REFUSE_PLACEHOLDERS="$refuse_placeholders" \
      -DBUILD_TESTING=OFF -DFILMSTASH_BUILD_BENCH=OFF "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
rm -f "$build_dir"/*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls -1 "$build_dir"/*.deb
