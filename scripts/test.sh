#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh             the suite, built into ./build
#   scripts/test.sh --sanitize  the same suite built with AddressSanitizer and
#                               UndefinedBehaviorSanitizer into ./build-asan: a memory fault or
#                               undefined behaviour ends the program that met it, and its test fails
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=false
case "${1:-}" in
  "") ;;
  --sanitize) sanitize=true ;;
  *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

bash scripts/deps.sh
# Here, unlike in a distribution's build of the package, a compiler warning fails the build.
if ! $sanitize; then
  bash scripts/build.sh -DFILMSTASH_WERROR=ON
  QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --timeout 300
  exit 0
fi

# Benchmarks are left out: they are not tests, and the sanitizers would only slow them. With
# ccache at hand, a second build of the same sources (another clone included) is mostly cached.
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD"
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFILMSTASH_BUILD_BENCH=OFF -DFILMSTASH_WERROR=ON "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan --parallel "$(nproc)"
# Leaks are not looked for: Qt and the libraries under it keep memory until the process ends.
# The tools that the tests start inherit these settings.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --timeout 300
