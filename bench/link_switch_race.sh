#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The export's folder given as a link that another process switches between two folders while
# the export runs, as sites deployed through a "current" link are. Each run publishes pages of
# its own title; a run that ends with status 0 must have published them whole into one of the
# two folders. Prints, for runs with and without covers, how many ended 0 with the pages in
# place, 0 with nothing published (the fault this watches for), 3, or otherwise.
#   bash bench/link_switch_race.sh TOOL [RUNS_WITH_COVERS] [RUNS_WITHOUT_COVERS]
set -uo pipefail
tool=$1
with_covers=${2:-100}
without_covers=${3:-150}
work=$(mktemp -d)
switcher=
cleanup() {
  if [ -n "$switcher" ]; then kill "$switcher" 2>/dev/null; wait "$switcher" 2>/dev/null; fi
  rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }
}
trap cleanup EXIT

package="$work/Filmstash.fsdb"
mkdir -p "$package/Jaquettes" "$work/one" "$work/two"
{ printf '<plist><array>\n'
  for i in $(seq 1 40); do
    printf '<dict><key>Titre</key><string>Film %s</string><key>Jaquette</key><string>A%s.jpg</string></dict>\n' "$i" "$i"
  done
  printf '</array></plist>\n'; } > "$package/DVD.plist"
for i in $(seq 1 40); do head -c 20000 /dev/urandom > "$package/Jaquettes/$i.jpg"; done
ln -s one "$work/current"

# Switches the link in one step (a new link renamed over the old one), as deployments do.
switch_forever() {
  local target=one
  while :; do
    target=$([ "$target" = one ] && echo two || echo one)
    ln -sfn "$target" "$work/next" && mv -T "$work/next" "$work/current"
  done
}

race() { # label, runs, then extra options
  local label=$1 runs=$2; shift 2
  local published=0 lost=0 refused=0 other=0
  for i in $(seq 1 "$runs"); do
    local title="run-$label-$i"
    "$tool" --title "$title" "$@" --output "$work/current" "$package" >/dev/null 2>"$work/err"
    local status=$?
    if [ "$status" = 0 ]; then
      if grep -qs "<title>$title</title>" "$work/one/index.html" "$work/two/index.html"; then
        published=$((published + 1))
      else
        lost=$((lost + 1))
      fi
    elif [ "$status" = 3 ]; then
      refused=$((refused + 1))
      [ "$refused" = 1 ] && sed 's/^/  first status 3: /' "$work/err" >&2
    else
      other=$((other + 1))
    fi
  done
  printf '%-12s runs %4d | status 0, published %4d | status 0, nothing published %4d | status 3 %4d | other %d\n' \
    "$label" "$runs" "$published" "$lost" "$refused" "$other"
}

switch_forever &
switcher=$!
race covers "$with_covers"
race no-covers "$without_covers" --no-covers
