#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of FilmstashHTML: a release build without the tests and benchmarks
# in build-package/, then `cpack -G DEB`. The package lands in build-package/, named
# filmstashhtml_<version>_<architecture>.deb; install it with
#   sudo apt install ./build-package/filmstashhtml_*.deb
# Packagers set the addresses the program uses, for example:
#   bash scripts/package.sh -DFILMSTASH_SITE_URL=https://films.example.net \
#        -DFILMSTASH_CONTACT_MAIL=films@example.net -DFILMSTASH_APP_ID=net.example.filmstashhtml
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Debian's hardening flags, as a Debian build of the package would use them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
      -DBUILD_TESTING=OFF -DFILMSTASH_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build build-package --parallel "$(nproc)"
(cd build-package && cpack -G DEB)
ls -1 build-package/*.deb
