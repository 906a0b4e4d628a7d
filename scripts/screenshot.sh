#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's picture of the window, docs/screenshot.png: the program from ./build, on a
# display of its own (Xvfb with openbox), with a fresh home folder, in French, after reading the
# sample catalogue named on its command line. Needs xvfb, openbox, xdotool and scrot.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
window=build/src/desktop/app/filmstashhtml
[ -x "$window" ] || { echo "build the program first (scripts/build.sh)" >&2; exit 1; }

home=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$home"
}
trap finish EXIT

# The first display number that is free.
number=90
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
export DISPLAY=:$number
Xvfb "$DISPLAY" -screen 0 1366x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
HOME=$home openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# A returning user: the window's place and a page title of their own, so no first-run notes.
mkdir -p "$home/.config"
printf 'Fenetre Win :@: 383,30,600,700\nNom Titre Page :@: Ma vidéothèque\n' >"$home/.config/FilmstashHTML Prefs.txt"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY HOME="$home" LANG=fr_FR.UTF-8 LANGUAGE=fr \
  "$window" samples/Filmstash.fsdb >/dev/null 2>&1 &
app=$!
pids+=("$app")

# The end of the reading says how many films were read; Enter closes that box.
for _ in $(seq 100); do
  [ "$(xdotool search --name FilmstashHTML 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
sleep 0.5
xdotool key Return
sleep 1
xdotool search --name '^FilmstashHTML$' windowactivate --sync 2>/dev/null || true
sleep 0.5
scrot --focused --border --overwrite "$out"
echo "wrote $out"
