#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The gallery's thumbnails against vipsthumbnail on the same covers, both on every core: time,
# and quality against a Lanczos reference made by ImageMagick from the whole cover (SSIM, PSNR,
# sharpness, bytes); then the gallery's republication. Installs ImageMagick and libvips-tools
# when they are missing. Needs a build with the benchmarks:
#   bash bench/gallery_thumbs.sh [BUILD_DIR] [COVERS] [FILMS] [RUNS]
# COVERS made-up photo-like covers with fine credits text (600 x 840, 800 x 1120 and 1000 x 1400,
# so that every thumbnail is 200 x 280 whoever makes it), the best of RUNS runs of each; the
# republication publishes FILMS films whose covers are hard links to those pictures (FILMS 0 skips
# it, while the thumbnails alone are being measured).
set -euo pipefail
build=$(realpath "${1:-build}")
count=${2:-2000}
films=${3:-32767}
runs=${4:-3}
cores=$(nproc)
bench="$build/bench/gallery_bench"
quality="$build/bench/thumb_quality"
export QT_QPA_PLATFORM=offscreen

need=()
[ -x /usr/bin/convert ] || need+=(imagemagick)
command -v vipsthumbnail > /dev/null || need+=(libvips-tools)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi

work=${GALLERY_BENCH_WORK:-$(mktemp -d)}
mkdir -p "$work/covers" "$work/reference"
trap '[ -n "${GALLERY_BENCH_WORK:-}" ] || rm -rf "$work"' EXIT

# The covers and their references (slow to make: kept between runs when GALLERY_BENCH_WORK is set).
"$quality" covers "$work/covers" "$count"
(cd "$work/covers" && ls ./*.jpg | sed 's|^\./||' | xargs -P "$cores" -I{} sh -c \
  '[ -s "$1/reference/{}.png" ] || /usr/bin/convert "{}" -filter Lanczos -resize 200x280! "$1/reference/{}.png"' \
  _ "$work")
# Every program reads the covers from the page cache, as after a first run.
cat "$work"/covers/*.jpg > /dev/null

best() { # prints the best wall time and the processor time (user + system, children included)
  # in seconds of the command over the runs; the output stays in $work/out. On a shared machine the
  # processor time says more than the wall time.
  local bestTime="" bestCpu=""
  for _ in $(seq "$runs"); do
    rm -rf "$work/out"; mkdir -p "$work/out"
    local start end t cpu
    start=$(date +%s.%N)
    /usr/bin/time -f '%U %S' -o "$work/cpu" "$@" > /dev/null
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN{print b - a}')
    cpu=$(awk '{print $1 + $2}' "$work/cpu")
    if [ -z "$bestTime" ] || awk "BEGIN{exit !($t < $bestTime)}"; then bestTime=$t; fi
    if [ -z "$bestCpu" ] || awk "BEGIN{exit !($cpu < $bestCpu)}"; then bestCpu=$cpu; fi
  done
  echo "$bestTime $bestCpu"
}

# Ours: the 1x JPEG alone, as vipsthumbnail makes it; then every form (1x and 2x JPEG, and WebP
# where Qt writes it) of every cover, as a publication makes them.
jpegs=$(best "$bench" jpegs "$work/covers" "$work/out" "$cores")
ours=$(best "$bench" thumbs "$work/covers" "$work/out" "$cores")
rm -rf "$work/ours"; mv "$work/out" "$work/ours"
mv "$work/out.jpeg.map" "$work/ours.jpeg.map"; [ ! -e "$work/out.webp.map" ] || mv "$work/out.webp.map" "$work/ours.webp.map"

# vipsthumbnail, one 200 x 280 JPEG of each cover at the same quality, in its two ways of using
# the cores: one single-threaded process per core, or one process with its own threads.
vipsPerCore() {
  cd "$work/covers" && ls ./*.jpg | VIPS_CONCURRENCY=1 xargs -P "$cores" -n 50 \
    vipsthumbnail -s 200x280 -o "$work/out/%s.jpg[Q=82,strip]"
}
vipsThreads() {
  cd "$work/covers" && ls ./*.jpg | xargs -n 100000 vipsthumbnail -s 200x280 -o "$work/out/%s.jpg[Q=82,strip]"
}
export -f vipsPerCore vipsThreads
export work cores
perCore=$(best bash -c vipsPerCore)
threads=$(best bash -c vipsThreads)
(cd "$work/out" && ls | awk '{print $0 "\t" $0}') > "$work/vips.map"

awk -v n="$count" -v c="$cores" -v j="$jpegs" -v o="$ours" -v p="$perCore" -v t="$threads" 'BEGIN {
  split(j, J, " "); split(o, O, " "); split(p, P, " "); split(t, T, " ")
  wall = P[1] < T[1] ? P[1] : T[1]; cpu = P[2] < T[2] ? P[2] : T[2]
  printf "%d covers on %d cores, best wall time (processor time):\n", n, c
  printf "  ours, the 1x JPEG alone      %7.2f s (%7.2f s)\n", J[1], J[2]
  printf "  ours, every form             %7.2f s (%7.2f s)\n", O[1], O[2]
  printf "  vipsthumbnail, process/core  %7.2f s (%7.2f s)\n", P[1], P[2]
  printf "  vipsthumbnail, its threads   %7.2f s (%7.2f s)\n", T[1], T[2]
  printf "the 1x JPEG alone = %.2f x vipsthumbnail at its best (%.2f x in processor time)\n", J[1] / wall, J[2] / cpu
}'
lists=("ours-jpeg $work/ours $work/ours.jpeg.map")
[ ! -s "$work/ours.webp.map" ] || lists+=("ours-webp $work/ours $work/ours.webp.map")
lists+=("vipsthumbnail $work/out $work/vips.map")
"$quality" compare "$work/reference" "${lists[@]}"

[ "$films" -gt 0 ] || exit 0
rm -rf "$work/republish"
mkdir -p "$work/republish"
echo "republishing a gallery of $films films ($count distinct pictures as covers):"
"$bench" republish "$work/covers" "$work/republish" "$films"
