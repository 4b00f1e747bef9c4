#!/usr/bin/env bash
# Crawls galleries made the way today's sites make them and counts the full-size pictures that
# snapgarner-cli stores, against wget2 -r and a blunt "every quoted picture address" search.
#
# The galleries: PHOTOS distinct photos put through each of Debian's static gallery generators
# that installs and runs here (fgallery, lazygal, llgal, jigl, igal2: scripts/install-deps
# --bench; the full-size pictures are the photos themselves, which each links or copies), and
# the pages of tests/data/galleries (lightbox and lazy-load libraries, galleries that scripts
# build; their manifests name the full-size pictures). nginx serves them on 127.0.0.1, with
# /javascript/ mapped to the Debian packages' files under /usr/share/javascript.
#
# Each gallery is crawled from its start page into a project of its own: a task with scripts
# on, within the site, all levels, 4 workers, no delay, no pause and no quiet end (--end-wait
# 0). When the CLI knows the task option --modern (read today's pages), the gallery is crawled
# once with it off and once with it on.
#
# usage: bench/modern_galleries.sh [CLI] [PHOTOS]
#   CLI     snapgarner-cli to measure (also $SNAPGARNER_CLI; default build/bin/snapgarner-cli
#           of this repository)
#   PHOTOS  photos per generated gallery (also $PHOTOS; default 47)
#   KEEP=1  keeps the work folder (site, projects, mirrors, logs) and prints its path
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
galleries_src=$here/../tests/data/galleries
cli=${1:-${SNAPGARNER_CLI:-$here/../build/bin/snapgarner-cli}}
photos=${2:-${PHOTOS:-47}}
[[ -x $cli ]] || { echo "$cli missing: build it first or pass its path" >&2; exit 1; }
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
[[ $photos =~ ^[1-9][0-9]*$ ]] || { echo "PHOTOS must be a positive number" >&2; exit 1; }
for tool in nginx wget2 curl python3; do
  command -v "$tool" >/dev/null || { echo "$tool missing: scripts/install-deps --bench" >&2; exit 1; }
done

work=$(mktemp -d)
nginx_pid=
cleanup() {
  if [[ -n $nginx_pid ]]; then
    kill "$nginx_pid" 2>/dev/null || true
    wait "$nginx_pid" 2>/dev/null || true
  fi
  if [[ ${KEEP:-0} == 1 ]]; then echo "work folder kept: $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

site=$work/site
expected=$work/expected
mkdir -p "$site" "$expected" "$work/logs"
python3 "$here/modern_galleries.py" photos "$work/photos" "$photos" "$cli"

# Start pages of the galleries, in table order: NAME PATH
starts=()
notes=()
# Runs a generator into $site/NAME; a generator that is missing or fails is left out with a
# note. GENERATOR START-PATH COMMAND...
generate() {
  local name=$1 start=$2
  shift 2
  if ! command -v "$name" >/dev/null; then
    notes+=("$name: not installed (scripts/install-deps --bench)")
    return 0
  fi
  if ! "$@" >"$work/logs/$name.log" 2>&1 || [[ ! -f $site/$name/$start ]]; then
    notes+=("$name: failed, see $work/logs/$name.log (KEEP=1)")
    return 0
  fi
  cp "$work/photos.md5" "$expected/$name.md5"
  starts+=("$name $start")
}
in_copy() {  # generators that write their pages beside the photos: FOLDER COMMAND...
  local folder=$1
  shift
  cp -r "$work/photos" "$folder" && (cd "$folder" && "$@")
}
# fgallery: the list of pictures is only in data.json, read by its MooTools script; -i keeps
# each original, --no-sRGB spares the colour tools of its recommended packages.
generate fgallery index.html fgallery --no-sRGB -i -d -j 2 "$work/photos" "$site/fgallery" Bench
generate lazygal index.html lazygal -O -o "$site/lazygal" --quiet "$work/photos"
generate llgal index.html in_copy "$site/llgal" llgal
generate jigl index.html in_copy "$site/jigl" jigl -lo
generate igal2 index.html in_copy "$site/igal2" igal2 -d .

python3 "$here/modern_galleries.py" ours "$galleries_src" "$site" "$expected" "$cli"
for folder in "$galleries_src"/*/; do
  name=$(basename "$folder")
  [[ -f $folder/manifest.txt ]] && starts+=("$name index.html")
done

# nginx in the foreground as the current user, everything it writes inside the work folder.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
mkdir -p "$work/nginx"
user_line=
[[ $(id -u) -eq 0 ]] && user_line="user $(id -un) $(id -gn);"
cat >"$work/nginx/nginx.conf" <<EOF
$user_line
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  types {
    text/html html; text/css css; application/javascript js; application/json json php;
    image/jpeg jpg; image/png png; image/gif gif; image/svg+xml svg;
  }
  default_type application/octet-stream;
  etag off;
  server {
    listen 127.0.0.1:$port;
    root $site;
    location /javascript/ { alias /usr/share/javascript/; }
  }
}
EOF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
nginx_pid=$!
base=http://127.0.0.1:$port
for _ in $(seq 50); do
  curl -sf -o /dev/null "$base/javascript/jquery/jquery.js" && break
  kill -0 "$nginx_pid" 2>/dev/null || { cat "$work/nginx/error.log" >&2; exit 1; }
  sleep 0.1
done
curl -sf -o /dev/null "$base/javascript/jquery/jquery.js" ||
  { echo "nginx does not answer on $base (or libjs-jquery is missing)" >&2; exit 1; }

modern=0
[[ $("$cli" --help 2>&1) == *--modern* ]] && modern=1

# Crawls one gallery with our tool into $work/ours-LABEL/NAME: LABEL URL [TASK OPTIONS]
ours() {
  local label=$1 name=$2 url=$3
  shift 3
  local folder=$work/ours-$label/$name log=$work/logs/ours-$label-$name
  mkdir -p "$folder/home"
  "$cli" --home "$folder/home" new "$folder/g.sgp" >/dev/null
  "$cli" --home "$folder/home" task add "$folder/g.sgp" --url "$url" --levels -1 \
    --page-scope 1 --picture-scope 1 --scripts 1 "$@" >/dev/null
  /usr/bin/time -f "%U %S" -o "$log.time" \
    "$cli" --home "$folder/home" crawl "$folder/g.sgp" --quiet --json --threads 4 --delay 0 \
    --min-pause 0 --end-wait 0 >"$log.out" 2>&1 ||
    echo "ours ($label) on $name exited with $? ($log.out)" >&2
}
tally() {  # EXPECTED-NAME FOLDER [--one-char-folders]: "found files duplicates"
  python3 "$here/modern_galleries.py" tally "$expected/$1.md5" "$2" "${@:3}"
}
# "found duplicates pages CPU-seconds" of one of our crawls: LABEL NAME
measure() {
  local found dups
  read -r found _ dups < <(tally "$2" "$work/ours-$1/$2/g.files" --one-char-folders)
  echo "$found $dups $(python3 "$here/modern_galleries.py" cost "$work/logs/ours-$1-$2.out" \
    "$work/logs/ours-$1-$2.time")"
}

echo "crawling $base ($photos photos per generated gallery) ..."
rows=()
for entry in "${starts[@]}"; do
  read -r name start <<<"$entry"
  url=$base/$name/$start
  total=$(wc -l <"$expected/$name.md5")
  started=$EPOCHREALTIME
  if [[ $modern == 1 ]]; then
    ours before "$name" "$url" --modern 0
    ours after "$name" "$url" --modern 1
    after=$(measure after "$name")
  else
    ours before "$name" "$url"
    after="- - - -"
  fi
  before=$(measure before "$name")
  wget2 -r -l inf -nv --max-threads=4 -P "$work/wget2/$name" "$url" \
    >"$work/logs/wget2-$name.out" 2>&1 || true
  read -r mirror _ < <(tally "$name" "$work/wget2/$name")
  quoted=$(python3 "$here/modern_galleries.py" grep "$expected/$name.md5" "$site/$name")
  rows+=("$name $total $before $after $mirror $quoted")
  awk -v n="$name" -v a="$started" -v b="$EPOCHREALTIME" \
    'BEGIN { printf "  %-16s %5.1f s\n", n, b - a }' >&2
done

echo
python3 - "${rows[@]}" <<'EOF'
import sys
form = "%-16s %5s | %5s %4s %5s %6s | %5s %4s %5s %6s | %5s %6s"
print(form % ("", "", "ours", "", "", "", "ours +", "page", "", "", "", ""))
print(form % ("gallery", "full", "found", "dups", "pages", "CPU s", "found", "dups", "pages",
              "CPU s", "wget2", "quoted"))
rows = [row.split() for row in sys.argv[1:]]
sums = []
for column in range(1, 12):
    values = [row[column] for row in rows]
    total = sum(float(v) for v in values if v != "-")
    sums.append("-" if "-" in values else "%.1f" % total if column in (5, 9) else "%d" % total)
for row in rows:
    print(form % tuple(row))
print(form % tuple(["all"] + sums))
EOF
echo "(full: full-size pictures of the gallery; ours: what snapgarner-cli stored with scripts on"
echo " and, when the CLI has the task option --modern, with it off; ours + page: with --modern 1;"
echo " found: full-size pictures stored; dups: stored files whose bytes repeat another's; pages:"
echo " pages downloaded; CPU s: user and system seconds of the crawl; wget2: full-size pictures"
echo " wget2 -r stored; quoted: those that a quoted picture address in the gallery's own HTML,"
echo " script and JSON files leads to)"
for note in "${notes[@]}"; do echo "left out: $note"; done
