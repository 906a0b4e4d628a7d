#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The gallery's thumbnails against vipsthumbnail on the same covers at the same size, both on
# every core, then the gallery's republication. Installs ImageMagick and libvips-tools when they
# are missing. Needs a build with the benchmarks:
#   bash bench/gallery_thumbs.sh [BUILD_DIR] [COVERS] [DISTINCT] [FILMS] [RUNS]
# COVERS covers of 600 x 850 (DISTINCT distinct pictures made with ImageMagick's plasma fractal,
# copied to make up the number), the best of RUNS runs of each thumbnailer; the republication
# publishes FILMS films whose covers are hard links to those pictures.
set -euo pipefail
build=$(realpath "${1:-build}")
count=${2:-2000}
distinct=${3:-200}
films=${4:-32767}
runs=${5:-3}
cores=$(nproc)
bench="$build/bench/gallery_bench"

need=()
[ -x /usr/bin/convert ] || need+=(imagemagick)
command -v vipsthumbnail > /dev/null || need+=(libvips-tools)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi

work=${GALLERY_BENCH_WORK:-$(mktemp -d)}
mkdir -p "$work/distinct" "$work/covers"
trap '[ -n "${GALLERY_BENCH_WORK:-}" ] || rm -rf "$work"' EXIT

# The covers: distinct pictures (slow to make: kept between runs when GALLERY_BENCH_WORK is set).
seq 0 $((distinct - 1)) | xargs -P "$cores" -I{} sh -c \
  '[ -s "$1/distinct/{}.jpg" ] || /usr/bin/convert -size 600x850 -seed {} plasma:fractal -quality 90 "$1/distinct/{}.jpg"' \
  _ "$work"
for i in $(seq 0 $((count - 1))); do
  n=$(printf '%05d' "$i")
  [ -s "$work/covers/$n.jpg" ] || cp "$work/distinct/$((i % distinct)).jpg" "$work/covers/$n.jpg"
done
# Both read covers from the page cache, as after a first run.
cat "$work"/covers/*.jpg > /dev/null

best() { # prints the best time in seconds of the command over the runs
  local bestTime=""
  for _ in $(seq "$runs"); do
    rm -rf "$work/out"; mkdir -p "$work/out"
    local start end t
    start=$(date +%s.%N); "$@" > /dev/null; end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN{print b - a}')
    if [ -z "$bestTime" ] || awk "BEGIN{exit !($t < $bestTime)}"; then bestTime=$t; fi
  done
  echo "$bestTime"
}

ours=$(best "$bench" thumbs "$work/covers" "$work/out" "$cores")
oursBytes=$(du -sb "$work/out" | cut -f1)
# vipsthumbnail one thread each, as many processes as cores, same box, same JPEG quality.
vips() {
  cd "$work/covers" && ls ./*.jpg | VIPS_CONCURRENCY=1 xargs -P "$cores" -n 50 \
    vipsthumbnail -s 400x560 -o "$work/out/%s.jpg[Q=82]"
}
theirs=$(best vips)
vipsBytes=$(du -sb "$work/out" | cut -f1)
coverBytes=$(cat "$work"/covers/*.jpg | wc -c)

awk -v n="$count" -v c="$cores" -v o="$ours" -v v="$theirs" -v cb="$coverBytes" -v ob="$oursBytes" -v vb="$vipsBytes" 'BEGIN {
  printf "thumbnails of %d covers 600x850 on %d cores: ours %.2f s, vipsthumbnail %.2f s: %.2f x vipsthumbnail\n", n, c, o, v, o / v
  printf "bytes: covers %.1f MB, our thumbnails %.1f MB (%.0f%%), vipsthumbnail %.1f MB\n", cb / 1e6, ob / 1e6, 100 * ob / cb, vb / 1e6
}'

rm -rf "$work/republish"
mkdir -p "$work/republish"
echo "republishing a gallery of $films films ($distinct distinct pictures as covers):"
"$bench" republish "$work/distinct" "$work/republish" "$films"
