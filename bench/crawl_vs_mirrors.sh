#!/usr/bin/env bash
# Crawls a generated picture site served by nginx on 127.0.0.1 with snapgarner-cli and with two
# site mirroring tools, wget2 and httrack (Debian packages: scripts/install-deps --bench), and
# prints for each run its wall time, CPU seconds, peak memory, the pictures it found by kind, the
# duplicate files it stored, its CPU milliseconds and its requests (nginx's access log) per
# stored picture. Our crawls skip the quiet end (--end-wait 0).
#
# The site (bench/make_picture_site.py) has 40 distinct pictures per gallery over four levels of
# pages: plainly linked ones, copies of them at other addresses, ones reached only through
# script-built links (window.open, a named <select> that sets location) and numbered series of
# which one picture is linked. wget2 cannot see the last two kinds, httrack the series; our task
# runs with scripts and sequence guessing on.
#
# Runs: ours with 8 workers, DELAY 0 and MINPAUSE 0, then with the default MINPAUSE (100 ms);
# ours from the first section page (50 galleries, a tenth of the full site) to compare peak
# memory; wget2 with 8 threads; httrack with 8 connections and its rate limits lifted; ours with
# 50 workers under perf when perf can record, to see whether lock waits show up.
#
# usage: bench/crawl_vs_mirrors.sh [CLI] [GALLERIES]
#   CLI        snapgarner-cli to measure (also $SNAPGARNER_CLI; default build/bin/snapgarner-cli
#              of this repository)
#   GALLERIES  gallery pages of the site, 40 pictures each (also $GALLERIES; default 500)
#   KEEP=1     keeps the work folder (site, mirrors, projects, logs) and prints its path
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cli=${1:-${SNAPGARNER_CLI:-$here/../build/bin/snapgarner-cli}}
galleries=${2:-${GALLERIES:-500}}
[[ -x $cli ]] || { echo "$cli missing: build it first or pass its path" >&2; exit 1; }
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
[[ $galleries =~ ^[1-9][0-9]*$ ]] || { echo "GALLERIES must be a positive number" >&2; exit 1; }
missing() { echo "$1 missing: scripts/install-deps --bench" >&2; exit 1; }
for tool in nginx wget2 httrack curl python3; do
  command -v "$tool" >/dev/null || missing "$tool"
done
[[ -x /usr/bin/time ]] || missing /usr/bin/time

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

start=$(date +%s)
python3 "$here/make_picture_site.py" site "$work" "$galleries" "$cli"
echo "site written in $(( $(date +%s) - start )) s, $(du -sh "$work/site" | cut -f1)"

# nginx in the foreground as the current user, everything it writes inside the work folder.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
mkdir -p "$work/nginx"
user_line=
[[ $(id -u) -eq 0 ]] && user_line="user $(id -un) $(id -gn);"
cat >"$work/nginx/nginx.conf" <<EOF
$user_line
daemon off;
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 1024; }
http {
  access_log $work/nginx/access.log;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  types { text/html html; image/jpeg jpg; image/png png; image/gif gif; }
  default_type application/octet-stream;
  keepalive_requests 100000;
  # The pages are written in the same second and many have the same size, so nginx would give
  # them the same ETag, and wget2 skips a page whose ETag it has seen.
  etag off;
  server {
    listen 127.0.0.1:$port;
    root $work/site;
  }
}
EOF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
nginx_pid=$!
site=http://127.0.0.1:$port
for _ in $(seq 50); do
  curl -sf -o /dev/null "$site/index.html" && break
  kill -0 "$nginx_pid" 2>/dev/null || { cat "$work/nginx/error.log" >&2; exit 1; }
  sleep 0.1
done
curl -sf -o /dev/null "$site/index.html" || { echo "nginx does not answer on $site" >&2; exit 1; }

# Runs a command under /usr/bin/time -v; its measurements go to $work/NAME.time, its output
# to $work/NAME.out.
timed() {
  local name=$1
  shift
  local status=0 before
  before=$(logged_requests)
  /usr/bin/time -v -o "$work/$name.time" "$@" >"$work/$name.out" 2>&1 || status=$?
  [[ $status -eq 0 ]] || echo "$name exited with $status (output: $work/$name.out)" >&2
  echo $(($(logged_requests) - before)) >"$work/$name.requests"
  return 0
}

# Requests nginx has logged so far (its access log, one line a request).
logged_requests() {
  if [[ -f $work/nginx/access.log ]]; then wc -l <"$work/nginx/access.log"; else echo 0; fi
}

# "wall cpu peak-MB" of a run, from its /usr/bin/time -v report.
measured() {
  awk -F': ' '
    /Elapsed \(wall clock\)/ {
      n = split($2, p, ":"); wall = 0; for (i = 1; i <= n; i++) wall = wall * 60 + p[i] }
    /User time/ { cpu += $2 } /System time/ { cpu += $2 }
    /Maximum resident set size/ { mb = $2 / 1024 }
    END { printf "%.1f %.1f %.1f ", wall, cpu, mb }' "$work/$1.time"
  cat "$work/$1.requests"
}

# A fresh project with one task that follows every level, scripts and series included.
new_project() {
  local folder=$work/$1 url=$2
  mkdir -p "$folder/home"
  "$cli" --home "$folder/home" new "$folder/bench.sgp" >/dev/null
  "$cli" --home "$folder/home" task add "$folder/bench.sgp" --url "$url" --levels 4 \
    --scripts 1 --sequence 1 >/dev/null
}

# Crawls with our tool: NAME URL CRAWL-OPTIONS...
ours() {
  local name=$1 url=$2
  shift 2
  new_project "$name" "$url"
  timed "$name" "$cli" --home "$work/$name/home" crawl "$work/$name/bench.sgp" --quiet --json \
    --end-wait 0 "$@"
}

# Picture records of our project, through the pictures verb.
records() {
  "$cli" --home "$work/$1/home" pictures "$work/$1/bench.sgp" --json --per-page 1 --page 1 |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["total"])'
}

rows=()
# One table row: LABEL NAME FOLDER [--one-char-folders] (the one-character sub-folders of our
# project folder hold its pictures)
row() {
  local label=$1 name=$2 folder=$3
  shift 3
  local tally
  tally=$(python3 "$here/make_picture_site.py" tally "$work/manifest.tsv" "$folder" "$@")
  rows+=("$name|$label|$(measured "$name")|$tally")
}

echo "crawling $site ..."
ours ours-mp0 "$site/index.html" --threads 8 --delay 0 --min-pause 0
row "ours 8w MINPAUSE 0" ours-mp0 "$work/ours-mp0/bench.files" --one-char-folders
ours ours-mp100 "$site/index.html" --threads 8 --delay 0 --min-pause 100
row "ours 8w MINPAUSE 100" ours-mp100 "$work/ours-mp100/bench.files" --one-char-folders
ours ours-part "$site/sec/00.html" --threads 8 --delay 0 --min-pause 0
row "ours 8w MINPAUSE 0, 1 section" ours-part "$work/ours-part/bench.files" --one-char-folders

timed wget2 wget2 --max-threads=8 -r -A jpg,jpeg,png,gif -nv -P "$work/wget2-mirror" \
  "$site/index.html"
row "wget2 8 threads" wget2 "$work/wget2-mirror"

# -%! lifts httrack's built-in security limits, -A0 and -%c0 its bandwidth and connection-rate
# limits (with any positive -%c it still fetches only a few files a second here).
timed httrack httrack "$site/index.html" -O "$work/httrack-mirror" -c8 -A0 -%c0 -%! -r8 -s0 -I0 -q
row "httrack -c8" httrack "$work/httrack-mirror"

# 50 workers, under perf when it can record call graphs here.
perf_note="perf cannot record here: no profile of the 50-worker run"
if command -v perf >/dev/null && perf record -q -o /dev/null -- true >/dev/null 2>&1; then
  new_project ours-50 "$site/index.html"
  timed ours-50 perf record -q -g -F 499 -o "$work/perf.data" -- \
    "$cli" --home "$work/ours-50/home" crawl "$work/ours-50/bench.sgp" --quiet --json \
    --end-wait 0 --threads 50 --delay 0 --min-pause 0
  perf report -i "$work/perf.data" --stdio --no-children -g none --sort dso,symbol 2>/dev/null |
    grep -v '^#' | grep '%' | sed -E 's/[ -]+$//' >"$work/perf-symbols.txt" || true
  perf_note="50 workers under perf (times include perf's overhead); symbols by self time:"
else
  ours ours-50 "$site/index.html" --threads 50 --delay 0 --min-pause 0
fi
row "ours 50w MINPAUSE 0" ours-50 "$work/ours-50/bench.files" --one-char-folders

echo
python3 - "${rows[@]}" <<'EOF'
import json, sys
runs = {}
print("%-30s %7s %7s %8s %6s %5s %11s %9s %9s %8s %6s" % ("run", "wall s", "CPU s", "peak MB",
      "files", "dups", "plain", "script", "series", "CPU ms/p", "req/p"))
for row in sys.argv[1:]:
    name, label, measured, tally = row.split("|")
    wall, cpu, mb, requests = (float(v) for v in measured.split())
    t = json.loads(tally)
    f, n = t["found"], t["totals"]
    per = 1000 * cpu / t["files"] if t["files"] else float("nan")
    asked = requests / t["files"] if t["files"] else float("nan")
    runs[name] = dict(wall=wall, cpu=cpu, mb=mb, per=per, asked=asked, **t)
    print("%-30s %7.1f %7.1f %8.1f %6d %5d %11s %9s %9s %8.2f %6.2f" % (label, wall, cpu, mb,
          t["files"], t["duplicates"], "%d/%d" % (f["plain"], n["plain"]),
          "%d/%d" % (f["script"], n["script"]), "%d/%d" % (f["series"], n["series"]), per, asked))
    if t["foreign"]:
        print("%-30s %d stored files are none of the site's pictures" % ("", t["foreign"]))

ours, part = runs["ours-mp0"], runs["ours-part"]
fastest = min(runs["wget2"]["wall"], runs["httrack"]["wall"])
def verdict(ok):
    return "met   " if ok else "MISSED"
print()
print("goals of the MINPAUSE 0 run:")
print("  %s wall time %.1f s <= half the faster mirror's %.1f s" % (
      verdict(ours["wall"] <= fastest / 2), ours["wall"], fastest))
print("  %s CPU per stored picture %.2f ms <= half httrack's %.2f ms" % (
      verdict(ours["per"] <= runs["httrack"]["per"] / 2), ours["per"], runs["httrack"]["per"]))
print("  %s peak memory flat: %.1f MB for %d pictures, %.1f MB for %d (at most 25%% more)" % (
      verdict(ours["mb"] <= part["mb"] * 1.25), ours["mb"], ours["files"], part["mb"],
      part["files"]))
print("  %s no duplicate file stored (%d)" % (verdict(ours["duplicates"] == 0), ours["duplicates"]))
missing = {k: ours["totals"][k] - ours["found"][k] for k in ours["totals"]}
print("  %s every plain, script-built and series picture found (missing: %s)" % (
      verdict(not any(missing.values())), ", ".join("%s %d" % kv for kv in missing.items())))
EOF
echo "(files: picture files stored; dups: stored files whose bytes equal another stored file's;"
echo " plain/script/series: distinct site pictures of each kind found out of those on the site)"
for name in ours-mp0 ours-mp100 ours-part ours-50; do
  echo "$name: $(records "$name") picture records, crawl counters $(tail -n 1 "$work/$name.out")"
done
echo
echo "$perf_note"
if [[ -s $work/perf-symbols.txt ]]; then
  head -n 15 "$work/perf-symbols.txt"
  # Self time in lock and wait primitives: futexes, mutexes, spin locks, condition variables.
  awk '/futex|mutex|lll_lock|lll_unlock|spin_lock|spin_unlock|pthread_cond|rwlock/ {
         sub("%", "", $1); sum += $1; if (n++ < 8) lines = lines "\n  " $0 }
       END { printf "lock and wait primitives: %.2f%% of samples in %d symbols%s\n",
             sum, n, lines }' \
    "$work/perf-symbols.txt"
fi
