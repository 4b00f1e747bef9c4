#!/usr/bin/env bash
# Times thumbnails of the same 4000 x 3000 JPEGs in a 90 x 80 box: snapgarner-cli thumbnail
# against vipsthumbnail (Debian package libvips-tools: scripts/install-deps --bench), one
# process per picture, and vipsthumbnail over all pictures in one process against the builder
# in one process (thumbnail_bench). Both write a JPEG thumbnail of every picture.
#
# usage: bench/thumbnail_vs_vips.sh [BUILD_DIR] [COUNT]     (default build, 10 pictures)
set -euo pipefail

build=${1:-build}
count=${2:-10}
bin=$build/bin
command -v vipsthumbnail >/dev/null || { echo "vipsthumbnail missing: scripts/install-deps --bench" >&2; exit 1; }
for tool in snapgarner-cli thumbnail_bench; do
  [[ -x $bin/$tool ]] || { echo "$bin/$tool missing: build it first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pictures" "$work/ours" "$work/vips"
"$bin/thumbnail_bench" --write-pictures "$work/pictures" "$count"
pictures=("$work"/pictures/*.jpg)
echo "$count pictures of 4000 x 3000, $(du -sh "$work/pictures" | cut -f1) in all"

# Milliseconds per picture of a command run once per picture ({} is the picture).
per_picture() {
  local start end
  start=$(date +%s%N)
  for p in "${pictures[@]}"; do
    local name
    name=$(basename "$p" .jpg)
    eval "${1//\{\}/$p}" >/dev/null
  done
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 / count ))
}

ours=$(per_picture "'$bin/snapgarner-cli' --home '$work' thumbnail {} --box 90x80 --out '$work/ours/\$name.jpg'")
vips=$(per_picture "vipsthumbnail {} -s 90x80 -o '$work/vips/%s.jpg'")
vips1=$(per_picture "VIPS_CONCURRENCY=1 vipsthumbnail {} -s 90x80 -o '$work/vips/%s.jpg'")
echo "one process per picture: snapgarner-cli $ours ms, vipsthumbnail $vips ms (one thread: $vips1 ms)"

start=$(date +%s%N)
vipsthumbnail "${pictures[@]}" -s 90x80 -o "$work/vips/%s.jpg"
end=$(date +%s%N)
echo "one process for all: vipsthumbnail $(( (end - start) / 1000000 / count )) ms per picture"
"$bin/thumbnail_bench" --benchmark_filter=BM_ThumbnailJpeg12Mp 2>/dev/null | grep BM_

# The PNG and the GIF of the same size, one process each, best of three runs.
best_of_three() {
  local best=999999 start end
  for _ in 1 2 3; do
    start=$(date +%s%N)
    eval "$1" >/dev/null
    end=$(date +%s%N)
    (( (end - start) / 1000000 < best )) && best=$(( (end - start) / 1000000 ))
  done
  echo $best
}
for other in "$work"/pictures/others/*; do
  ours=$(best_of_three "'$bin/snapgarner-cli' --home '$work' thumbnail '$other' --box 90x80 --out '$work/ours/other.jpg'")
  vips=$(best_of_three "vipsthumbnail '$other' -s 90x80 -o '$work/vips/other.jpg'")
  echo "$(basename "$other"): snapgarner-cli $ours ms, vipsthumbnail $vips ms"
done
