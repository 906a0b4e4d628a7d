#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The export's time and peak memory side by side with a pugixml DOM parse of the same catalogue,
# each the best of RUNS runs, on a generated 32 767-film catalogue and on a catalogue of
# unclosed records. Needs a build with the benchmarks (pugixml_parse needs libpugixml-dev):
#   bash bench/compare_export.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tool="$build/src/cli/filmstashhtml-export"

mkdir -p "$work/Filmstash.fsdb/Jaquettes"
"$build/bench/peak_memory" --generate "$work/Filmstash.fsdb/DVD.plist"
size=$(stat -c %s "$work/Filmstash.fsdb/DVD.plist")

# Prints "SECONDS PEAK_KB" of the best (fastest) of the runs of the command.
best() {
  local bestTime="" bestPeak=""
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2>&1 || true
    read -r t m < "$work/time"
    if [ -z "$bestTime" ] || awk "BEGIN{exit !($t < $bestTime)}"; then bestTime=$t; bestPeak=$m; fi
  done
  echo "$bestTime $bestPeak"
}

report() { # name file-size export(time peak) pugixml(time peak)
  awk -v name="$1" -v size="$2" -v et="$3" -v em="$4" -v pt="$5" -v pm="$6" 'BEGIN {
    printf "%s (%.1f MB): export %.3f s, peak %.1f MB (%.2f x the file); pugixml parse %.3f s, peak %.1f MB; export / pugixml = %.2f\n",
      name, size / 1e6, et, em / 1024, em * 1024 / size, pt, pm / 1024, (pt > 0 ? et / pt : 0) }'
}

if [ -x "$build/bench/pugixml_parse" ]; then
  read -r pt pm < <(best "$build/bench/pugixml_parse" "$work/Filmstash.fsdb/DVD.plist")
else
  echo "pugixml_parse not built (install libpugixml-dev and rebuild): no comparison" >&2
  pt=0 pm=0
fi
read -r et em < <(best "$tool" --no-covers --output "$work/site" "$work/Filmstash.fsdb")
report "32 767 films" "$size" "$et" "$em" "$pt" "$pm"

# 24 MB of unclosed records: 3.4 million empty films.
mkdir -p "$work/Unclosed.fsdb"
python3 -c "import sys; sys.stdout.write('<dict>\\n' * 3400000)" > "$work/Unclosed.fsdb/DVD.plist"
size=$(stat -c %s "$work/Unclosed.fsdb/DVD.plist")
read -r et em < <(runs=1 best "$tool" --no-covers --output "$work/site2" "$work/Unclosed.fsdb")
report "unclosed records" "$size" "$et" "$em" 0 0
