#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills the export tool at random moments of a publication over an older one, for the classic
# pages and for the gallery, then runs it again. Counts, for each, the folders found whole right
# after the kill (every page of one run, no picture a page names missing), and the folders the
# next run left whole with the new publication (the goal: all of them).
#   bash bench/random_kills.sh TOOL [KILLS_EACH]
set -uo pipefail
tool=$1
kills=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two packages of 300 films each; pictures named after their package, so that a page showing
# the other run's pictures has broken ones.
for label in A B; do
  pkg="$work/$label/Filmstash.fsdb"
  mkdir -p "$pkg/Jaquettes"
  { printf '<plist><array>\n'
    for i in $(seq 1 300); do
      printf '<dict><key>Titre</key><string>Film %s%s</string><key>Jaquette</key><string>A%s%s.ppm</string></dict>\n' \
        "$label" "$i" "$label" "$i"
    done
    printf '</array></plist>\n'; } > "$pkg/DVD.plist"
  for i in $(seq 1 300); do
    { printf 'P6\n64 64\n255\n'; head -c 12288 /dev/urandom; } > "$pkg/Jaquettes/$label$i.ppm"
  done
done

# The tool's command line for mode and label, into the array cmd.
command_for() { # mode, label
  if [ "$1" = classic ]; then
    cmd=("$tool" --title "$2" --output "$work/site" "$work/$2/Filmstash.fsdb")
  else
    cmd=("$tool" --gallery "$work/site" "$work/$2/Filmstash.fsdb")
  fi
}
publish() { # mode, label
  command_for "$1" "$2"
  "${cmd[@]}"
}

# "A", "B", or "broken" when the folder mixes runs or a page names a missing picture.
origin() { # mode
  local site="$work/site"
  if [ "$1" = classic ]; then
    local pages covers
    pages=$(grep -ho '<title>[AB]</title>' "$site/index.html" "$site/indexL.html" 2>/dev/null | sort -u | tr -d '\n')
    covers=$(ls "$site/Jaquettes" 2>/dev/null | grep -o '^[AB]' | sort -u | tr -d '\n')
    case "$pages$covers" in
      "<title>A</title>A") echo A ;;
      "<title>B</title>B") echo B ;;
      *) echo broken ;;
    esac
  else
    local page
    page=$(grep -o 'Film [AB]1"' "$site/films.js" 2>/dev/null | grep -o '[AB]' | head -1)
    for picture in $(grep -o 'thumbs/[^"]*\.jpg' "$site/films.js" 2>/dev/null); do
      [ -f "$site/$picture" ] || { echo broken; return; }
    done
    echo "${page:-broken}"
  fi
}

for mode in ${MODES:-classic gallery}; do
  whole_after_kill=0 whole_after_next=0 ended_first=0
  for k in $(seq 1 "$kills"); do
    rm -rf "$work/site"
    publish "$mode" A >/dev/null 2>&1
    # The tool itself in the background, so that the kill reaches it.
    command_for "$mode" B
    "${cmd[@]}" >/dev/null 2>&1 &
    pid=$!
    # A random moment within the run's usual length.
    sleep "0.$(printf '%03d' $((RANDOM % 600)))"
    kill -KILL "$pid" 2>/dev/null || ended_first=$((ended_first + 1))
    wait "$pid" 2>/dev/null
    [ "$(origin "$mode")" != broken ] && whole_after_kill=$((whole_after_kill + 1))
    local_before=$(cd "$work/site" && ls -A | tr '\n' ' ')
    publish "$mode" B >/dev/null 2>"$work/err"
    status=$?
    hidden=$(cd "$work/site" && ls -A | grep '^\.' | grep -v '^\.filmstash-\(export\.lock\|published\)$')
    if [ "$status" = 0 ] && [ "$(origin "$mode")" = B ] && [ -z "$hidden" ]; then
      whole_after_next=$((whole_after_next + 1))
    else
      echo "  not whole after the next run: status $status, $(origin "$mode"), before [$local_before], hidden [$hidden]: $(head -c 300 "$work/err")" >&2
    fi
  done
  printf '%-8s kills %4d (run ended before the kill: %d) | whole right after the kill %4d | whole after the next run %4d\n' \
    "$mode" "$kills" "$ended_first" "$whole_after_kill" "$whole_after_next"
done
