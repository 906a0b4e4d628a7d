#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills the export tool at each rename, swap, link, flush and removal of its commit in turn
# (strace's fault injection), then runs it again, and checks the folder each time: the covers
# whole (or an older copy waiting to be put back), every page from one run, and the next run
# ending 0 with the whole new export in place. Then the same for the gallery, whose page must
# never name a thumbnail that is not there. Prints the tables of what it saw.
#   bash tests/commit_faults.sh TOOL
# Exits 77 (skipped) when strace cannot trace here.
set -uo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
strace -f -o /dev/null true 2>/dev/null || { echo "strace cannot trace here"; exit 77; }

# Two packages whose covers differ; the pages differ by their title.
for label in A B; do
  mkdir -p "$work/$label/Filmstash.fsdb/Jaquettes"
  printf '<plist><array>\n' > "$work/$label/Filmstash.fsdb/DVD.plist"
  for i in 1 2 3; do
    printf '<dict><key>Titre</key><string>Film %s</string><key>Jaquette</key><string>A%s.jpg</string></dict>\n' \
      "$i" "$i" >> "$work/$label/Filmstash.fsdb/DVD.plist"
    printf '%s cover %s' "$label" "$i" > "$work/$label/Filmstash.fsdb/Jaquettes/$i.jpg"
  done
  printf '</array></plist>\n' >> "$work/$label/Filmstash.fsdb/DVD.plist"
done
# For the gallery: pictures named after their package, so that a page of one run showing the
# thumbnails of the other has broken pictures.
for label in A B; do
  pkg="$work/G$label/Filmstash.fsdb"
  mkdir -p "$pkg/Jaquettes"
  { printf '<plist><array>\n'
    for i in 1 2 3; do
      printf '<dict><key>Titre</key><string>Film %s%s</string><key>Jaquette</key><string>A%s%s.ppm</string></dict>\n' \
        "$label" "$i" "$label" "$i"
    done
    printf '</array></plist>\n'; } > "$pkg/DVD.plist"
  for i in 1 2 3; do
    # Each run's pictures of their own: thumbnails are named after their content.
    { printf 'P6\n4 4\n255\n'; head -c 48 /dev/zero | tr '\0' "\\$(( $([ "$label" = A ] && echo 100 || echo 110) + i))"; } \
      > "$pkg/Jaquettes/$label$i.ppm"
  done
done
# Covers of the same size are told apart by their time, as an export tells them.
touch -d '2001-01-01 00:00:00' "$work"/A/Filmstash.fsdb/Jaquettes/*.jpg
touch -d '2002-02-02 00:00:00' "$work"/B/Filmstash.fsdb/Jaquettes/*.jpg

# One word for what the folder holds: covers, then css, index and list page, then hidden entries.
state() {
  local site=$1 covers="-" pages=()
  if [ -d "$site/Jaquettes" ]; then
    covers=$(cat "$site"/Jaquettes/*.jpg 2>/dev/null | tr -d '0-9 ' | sed 's/cover//g' | fold -w1 | sort -u | tr -d '\n')
    [ "$(ls "$site/Jaquettes" | wc -l)" = 3 ] || covers="$covers(partial)"
  fi
  for page in index.html indexL.html; do
    if grep -q '<title>A</title>' "$site/$page" 2>/dev/null; then pages+=(A)
    elif grep -q '<title>B</title>' "$site/$page" 2>/dev/null; then pages+=(B)
    else pages+=(-); fi
  done
  local hidden
  hidden=$(cd "$site" && ls -A | grep '^\.' | grep -v '^\.filmstash-\(export\.lock\|published\)$' | sed 's/-[0-9a-f]\{8\}//' | sort | tr '\n' ' ')
  echo "covers=$covers pages=${pages[*]} hidden=[${hidden% }]"
}

# The gallery in one word each: thumbnails (the runs whose thumbnails are all there: A, B or AB
# while the older ones are kept for the older page), page (by its films), the pictures the page
# names that are missing, then the hidden entries. A run's thumbnails are those that publishing
# its package alone gives (named after their content).
thumbs_of() { # label: the thumbnails' names of that run's package, one a line
  local folder="$work/thumbs-of-$1"
  [ -d "$folder" ] || "$tool" --gallery "$folder" "$work/G$1/Filmstash.fsdb" > /dev/null 2>&1
  ls "$folder/thumbs"
}
gallery_state() {
  local site=$1 thumbs="" page="-" broken=0
  if [ -d "$site/thumbs" ]; then
    for label in A B; do
      thumbs_of "$label" | (cd "$site/thumbs" && xargs ls > /dev/null 2>&1) && thumbs="$thumbs$label"
    done
  fi
  [ -n "$thumbs" ] || thumbs="-"
  # The first cards are in the page itself, the others in its data files; both name thumbnails.
  grep -q 'Film A1' "$site/index.html" 2>/dev/null && page=A
  grep -q 'Film B1' "$site/index.html" 2>/dev/null && page=B
  for picture in $(cat "$site/index.html" "$site"/films-*.js 2>/dev/null |
                   grep -o '[0-9a-f]\{12\}\(-2x\)\?\.\(jpg\|webp\)' | sort -u); do
    [ -f "$site/thumbs/$picture" ] || broken=$((broken + 1))
  done
  # Every script the page names, in whatever run it was written, must be beside it.
  for script in $(grep -o '<script src="[^"]*"' "$site/index.html" 2>/dev/null | cut -d'"' -f2); do
    [ -f "$site/$script" ] || broken=$((broken + 1))
  done
  local hidden
  hidden=$(cd "$site" && ls -A | grep '^\.' | grep -v '^\.filmstash-export\.lock$' | sed 's/-[0-9a-f]\{8\}//' | sort | tr '\n' ' ')
  echo "thumbs=$thumbs page=$page broken=$broken hidden=[${hidden% }]"
}

mode=classic
publish() { # label, then the tool's command before it
  local label=$1; shift
  if [ "$mode" = classic ]; then
    "$@" "$tool" --title "$label" --output "$work/site" "$work/$label/Filmstash.fsdb"
  else
    "$@" "$tool" --gallery "$work/site" "$work/G$label/Filmstash.fsdb"
  fi
}
folder_state() {
  if [ "$mode" = classic ]; then state "$1"; else gallery_state "$1"; fi
}

failures=0
printf '%-34s | %-62s | %s\n' "fault" "folder after the kill" "next run"
run_case() { # name, then strace options
  local name=$1; shift
  local site="$work/site"
  rm -rf "$site"
  publish A 2>/dev/null || { echo "setup failed"; exit 1; }
  # (A subshell of its own, so that the shell's word about the killed process goes nowhere.)
  (publish B strace -f -o /dev/null "$@" >/dev/null 2>&1
   exit $?) 2>/dev/null
  local killed=$? after next nextState
  after=$(folder_state "$site")
  publish B > /dev/null 2> "$work/err"
  next=$?
  nextState=$(folder_state "$site")
  printf '%-34s | %-62s | status %s, %s%s\n' "$name (exit $killed)" "$after" "$next" "$nextState" \
    "$(grep -q 'finished an export' "$work/err" && echo ', finished the killed commit')$(grep -q 'put back' "$work/err" && echo ', put back the older covers')"
  # The covers are never lost: whole, or hidden and put back by the next run. The gallery's page
  # never names a missing thumbnail where the swap is available.
  case "$mode $after" in
    classic\ covers=A\ *|classic\ covers=B\ *) ;;
    classic\ covers=-\ *hidden=*Jaquettes.old*) ;;
    gallery\ *broken=0\ *) ;;
    gallery\ thumbs=-\ *hidden=*thumbs.old*) ;;
    *) echo "  FAULT: covers not whole"; failures=$((failures + 1)) ;;
  esac
  local whole="covers=B pages=B B hidden=[]"
  [ "$mode" = gallery ] && whole="thumbs=B page=B broken=0 hidden=[]"
  if [ "$next" != 0 ] || [ "$nextState" != "$whole" ]; then
    echo "  FAULT: the next run did not leave the whole new export"; failures=$((failures + 1))
  fi
}

# A step that fails rather than a kill: the run ends 3 with the folder exactly as the older run
# left it, or 0 with the whole new publication in place (a failure after the last rename).
fail_case() { # name, then strace options
  local name=$1; shift
  local site="$work/site"
  rm -rf "$site"
  publish A 2>/dev/null || { echo "setup failed"; exit 1; }
  local older newer
  older=$(folder_state "$site")
  publish B strace -f -o /dev/null "$@" >/dev/null 2>"$work/err"
  local status=$? after
  after=$(folder_state "$site")
  rm -rf "$site"
  publish A 2>/dev/null && publish B 2>/dev/null
  newer=$(folder_state "$site")
  printf '%-34s | %-62s | %s\n' "$name (exit $status)" "$after" "$(grep -v '^filmstashhtml-export: warning: .* no usable cover' "$work/err" | head -1 | cut -c1-90)"
  if ! { [ "$status" = 3 ] && [ "$after" = "$older" ]; } && ! { [ "$status" = 0 ] && [ "$after" = "$newer" ]; }; then
    echo "  FAULT: neither the older nor the new publication whole"; failures=$((failures + 1))
  fi
}

# Counts the calls of a system call during a normal export of B over A.
calls() {
  local site="$work/site"
  rm -rf "$site"
  publish A 2>/dev/null
  publish B strace -f -c -o "$work/count" -e trace="$1" >/dev/null 2>&1
  awk -v s="$1" '$NF == s { print ($4 ~ /^[0-9]+$/) ? $4 : $5 }' "$work/count" | head -1
}

for syscall in renameat renameat2 linkat fsync unlinkat; do
  count=$(calls "$syscall")
  for n in $(seq 1 "${count:-0}"); do
    run_case "kill at $syscall #$n" -e trace="$syscall" -e inject="$syscall":signal=KILL:when="$n"
  done
done
# Where the file system has no one-step swap: the two renames.
count=$(calls renameat)
for n in $(seq 1 "$((count + 2))"); do
  run_case "no swap, kill at renameat #$n" -e trace=renameat,renameat2 -e inject=renameat2:error=EINVAL \
    -e inject=renameat:signal=KILL:when="$n"
done
# A swap that fails: the export ends 3 and the folder is as it was.
run_case "swap fails (EIO)" -e trace=renameat2 -e inject=renameat2:error=EIO
for syscall in renameat fsync; do
  count=$(calls "$syscall")
  for n in $(seq 1 "${count:-0}"); do
    fail_case "$syscall #$n fails (EIO)" -e trace="$syscall" -e inject="$syscall":error=EIO:when="$n"
  done
done

mode=gallery
echo
echo "The gallery:"
for syscall in renameat renameat2 linkat fsync unlinkat; do
  count=$(calls "$syscall")
  for n in $(seq 1 "${count:-0}"); do
    run_case "kill at $syscall #$n" -e trace="$syscall" -e inject="$syscall":signal=KILL:when="$n"
  done
done
count=$(calls renameat)
for n in $(seq 1 "$((count + 2))"); do
  run_case "no swap, kill at renameat #$n" -e trace=renameat,renameat2 -e inject=renameat2:error=EINVAL \
    -e inject=renameat:signal=KILL:when="$n"
done
run_case "swap fails (EIO)" -e trace=renameat2 -e inject=renameat2:error=EIO
for syscall in renameat fsync; do
  count=$(calls "$syscall")
  for n in $(seq 1 "${count:-0}"); do
    fail_case "$syscall #$n fails (EIO)" -e trace="$syscall" -e inject="$syscall":error=EIO:when="$n"
  done
done

echo "faults found: $failures"
[ "$failures" = 0 ]
