#!/usr/bin/env bash
# The peak memory of a crawl of large PNG photos: a page linking COUNT distinct PNG pictures of
# WIDTH x HEIGHT (about 16 MB each at the default 5640 x 3172) is crawled by 8 workers with
# thumbnails stored, once with COUNT pictures and once with 4 x COUNT, so that the peak can be
# seen not to grow with the number of pictures. Prints the peak resident memory of each crawl.
#
# usage: bench/crawl_memory.sh [CLI] [COUNT]
#   CLI    snapgarner-cli to measure (default build/bin/snapgarner-cli of this repository)
#   COUNT  pictures of the smaller crawl (default 16)
#   WIDTH=N HEIGHT=N  size of the photos (default 5640 x 3172)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cli=${1:-$here/../build/bin/snapgarner-cli}
count=${2:-16}
[[ -x $cli ]] || { echo "$cli missing: build it first or pass its path" >&2; exit 1; }
[[ $count =~ ^[1-9][0-9]*$ ]] || { echo "COUNT must be a positive number" >&2; exit 1; }
for tool in nginx curl python3; do
  command -v "$tool" >/dev/null || { echo "$tool missing: scripts/install-deps --bench" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time missing: scripts/install-deps --bench" >&2; exit 1; }

work=$(mktemp -d)
# shellcheck source=bench/serve_site.sh
source "$here/serve_site.sh"
cleanup() {
  stop_site
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One photo-like PNG (smooth light with a fine grain, compressed quickly), then 4 x COUNT copies
# that differ by a text chunk right after the header, and two pages linking COUNT and all of them.
python3 - "$work/site" "$count" "${WIDTH:-5640}" "${HEIGHT:-3172}" <<'PYEOF'
import os, struct, sys, zlib

root, count, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
os.makedirs(os.path.join(root, "p"))

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

pattern, state = bytearray(), 4711
for x in range(2 * width):
    state = (state * 1103515245 + 12345) & 0x7FFFFFFF
    grain = (state >> 16) % 64
    pattern += bytes(((x // 40 + grain) % 256, (x // 23 + 2 * grain) % 256, (x // 61 + grain) % 256))
raw = bytearray()
for y in range(height):
    start = (y * 13) % width * 3
    raw += b"\x00" + pattern[start:start + width * 3]
header = chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
rest = chunk(b"IDAT", zlib.compress(bytes(raw), 1)) + chunk(b"IEND", b"")
links = []
for n in range(4 * count):
    name = "p/photo%04d.png" % n
    with open(os.path.join(root, name), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + header + chunk(b"tEXt", b"Comment\x00photo %d" % n) + rest)
    links.append('<a href="%s">photo %d</a>' % (name, n))
for page, last in (("few.html", count), ("many.html", 4 * count)):
    with open(os.path.join(root, page), "w") as out:
        out.write("<html><body>\n%s\n</body></html>\n" % "\n".join(links[:last]))
print("%d photos of %d x %d, %.1f MB each" % (4 * count, width, height,
      (len(header) + len(rest) + 30) / 1e6))
PYEOF
serve_site "$work" "$work/site" few.html

# Crawls one page with 8 workers and prints its peak: NAME PAGE
crawl() {
  local name=$1 page=$2 home=$work/$1/home
  mkdir -p "$home"
  "$cli" --home "$home" new "$work/$name/photos.sgp" >/dev/null
  "$cli" --home "$home" task add "$work/$name/photos.sgp" --url "$site/$page" --levels 1 >/dev/null
  /usr/bin/time -f "%M" -o "$work/$name.peak" "$cli" --home "$home" crawl "$work/$name/photos.sgp" \
    --quiet --threads 8 --delay 0 --min-pause 0 --end-wait 0 >"$work/$name.out" 2>&1
  local stored
  stored=$(find "$work/$name/photos.files" -name '*.png' | wc -l)
  printf "%-5s %4d pictures stored, peak %.1f MB\n" "$name" "$stored" \
    "$(awk '{ print $1 / 1024 }' "$work/$name.peak")"
}
crawl few few.html
crawl many many.html
