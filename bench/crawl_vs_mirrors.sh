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
# Runs, taking turns for ROUNDS rounds (the table shows each run's median): ours with 8 workers,
# DELAY 0 and MINPAUSE 0, with thumbnails stored and with SAVETHUMB 0; an older build of ours the
# same way when BASELINE names one; wget2 with 8 threads; httrack with 8 connections and its rate
# limits lifted. Then once: ours with the default MINPAUSE (100 ms); ours from the first section
# page (a tenth of the site) to compare peak memory; ours with 50 workers under perf when perf can
# record, to see whether lock waits show up.
#
# usage: bench/crawl_vs_mirrors.sh [CLI] [GALLERIES]
#   CLI        snapgarner-cli to measure (also $SNAPGARNER_CLI; default build/bin/snapgarner-cli
#              of this repository)
#   GALLERIES  gallery pages of the site, 40 pictures each (also $GALLERIES; default 500)
#   LARGE=N    script-opened pictures that are 4000 x 3000 photos (default 24)
#   ROUNDS=N   rounds of the compared runs (default 1)
#   BASELINE=CLI  an older snapgarner-cli to measure beside this one
#   KEEP=1     keeps the work folder (site, mirrors, projects, logs) and prints its path
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cli=${1:-${SNAPGARNER_CLI:-$here/../build/bin/snapgarner-cli}}
galleries=${2:-${GALLERIES:-500}}
large=${LARGE:-24}
rounds=${ROUNDS:-1}
baseline=${BASELINE:-}
[[ -x $cli ]] || { echo "$cli missing: build it first or pass its path" >&2; exit 1; }
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
[[ $galleries =~ ^[1-9][0-9]*$ ]] || { echo "GALLERIES must be a positive number" >&2; exit 1; }
[[ $large =~ ^[0-9]+$ && $rounds =~ ^[1-9][0-9]*$ ]] || { echo "bad LARGE or ROUNDS" >&2; exit 1; }
[[ -z $baseline || -x $baseline ]] || { echo "BASELINE $baseline is not a program" >&2; exit 1; }
missing() { echo "$1 missing: scripts/install-deps --bench" >&2; exit 1; }
for needed in nginx wget2 httrack curl python3; do
  command -v "$needed" >/dev/null || missing "$needed"
done
[[ -x /usr/bin/time ]] || missing /usr/bin/time

work=$(mktemp -d)
# shellcheck source=bench/serve_site.sh
source "$here/serve_site.sh"
cleanup() {
  stop_site
  if [[ ${KEEP:-0} == 1 ]]; then echo "work folder kept: $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start=$(date +%s)
python3 "$here/make_picture_site.py" site "$work" "$galleries" "$cli" "$large"
echo "site written in $(( $(date +%s) - start )) s, $(du -sh "$work/site" | cut -f1)"

serve_site "$work" "$work/site" index.html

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

# A fresh project with one task that follows every level, scripts and series included:
# NAME URL [CLI]
new_project() {
  local folder=$work/$1 url=$2 tool=${3:-$cli}
  mkdir -p "$folder/home"
  "$tool" --home "$folder/home" new "$folder/bench.sgp" >/dev/null
  "$tool" --home "$folder/home" task add "$folder/bench.sgp" --url "$url" --levels 4 \
    --scripts 1 --sequence 1 >/dev/null
}

# Crawls with our tool: NAME URL CRAWL-OPTIONS... ($tool, $savethumb and $endwait choose the
# build, the BROWSER/SAVETHUMB setting and the quiet end's option; by default this build, the
# setting's default and no quiet end)
ours() {
  local name=$1 url=$2
  shift 2
  local run=${tool:-$cli}
  new_project "$name" "$url" "$run"
  if [[ -n ${savethumb:-} ]]; then
    "$run" --home "$work/$name/home" settings set BROWSER SAVETHUMB "$savethumb"
  fi
  # shellcheck disable=SC2086 # $endwait is empty or one option and its value
  timed "$name" "$run" --home "$work/$name/home" crawl "$work/$name/bench.sgp" --quiet --json \
    ${endwait---end-wait 0} "$@"
}

# Picture records of our project, through the pictures verb.
records() {
  "$cli" --home "$work/$1/home" pictures "$work/$1/bench.sgp" --json --per-page 1 --page 1 |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["total"])'
}

rows=()
# One table row: LABEL NAME FOLDER [--one-char-folders] (the one-character sub-folders of our
# project folder hold its pictures). Rows of one label from several rounds show their medians.
row() {
  local label=$1 name=$2 folder=$3
  shift 3
  local tally
  tally=$(python3 "$here/make_picture_site.py" tally "$work/manifest.tsv" "$folder" "$@")
  rows+=("$name|$label|$(measured "$name")|$tally")
}

echo "crawling $site ..."
mp0=(--threads 8 --delay 0 --min-pause 0)
# The runs the goals compare take turns, round after round, so that a busy moment of the machine
# does not fall on one tool only.
for round in $(seq "$rounds"); do
  r=-r$round
  ours "ours-mp0$r" "$site/index.html" "${mp0[@]}"
  row "ours 8w MINPAUSE 0" "ours-mp0$r" "$work/ours-mp0$r/bench.files" --one-char-folders
  savethumb=0 ours "ours-nothumb$r" "$site/index.html" "${mp0[@]}"
  row "ours 8w MINPAUSE 0 SAVETHUMB 0" "ours-nothumb$r" "$work/ours-nothumb$r/bench.files" \
    --one-char-folders
  if [[ -n $baseline ]]; then
    # An older build may not know --end-wait: its quiet end costs wall time, not processor time.
    tool=$baseline endwait='' ours "base-mp0$r" "$site/index.html" "${mp0[@]}"
    row "baseline 8w MINPAUSE 0" "base-mp0$r" "$work/base-mp0$r/bench.files" --one-char-folders
  fi

  timed "wget2$r" wget2 --max-threads=8 -r -A jpg,jpeg,png,gif -nv -P "$work/wget2-mirror$r" \
    "$site/index.html"
  row "wget2 8 threads" "wget2$r" "$work/wget2-mirror$r"

  # -%! lifts httrack's built-in security limits, -A0 and -%c0 its bandwidth and connection-rate
  # limits (with any positive -%c it still fetches only a few files a second here).
  timed "httrack$r" httrack "$site/index.html" -O "$work/httrack-mirror$r" -c8 -A0 -%c0 -%! \
    -r8 -s0 -I0 -q
  row "httrack -c8" "httrack$r" "$work/httrack-mirror$r"
done

ours ours-mp100 "$site/index.html" --threads 8 --delay 0 --min-pause 100
row "ours 8w MINPAUSE 100" ours-mp100 "$work/ours-mp100/bench.files" --one-char-folders
ours ours-part "$site/sec/00.html" "${mp0[@]}"
row "ours 8w MINPAUSE 0, 1 section" ours-part "$work/ours-part/bench.files" --one-char-folders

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
import json, statistics, sys
labels, measures, tallies = [], {}, {}
for row in sys.argv[1:]:
    name, label, measured, tally = row.split("|")
    if label not in measures:
        labels.append(label)
        measures[label], tallies[label] = [], json.loads(tally)
    measures[label].append([float(v) for v in measured.split()])
runs = {}
print("%-32s %7s %7s %8s %6s %5s %11s %9s %9s %8s %6s" % ("run (median of rounds)", "wall s",
      "CPU s", "peak MB", "files", "dups", "plain", "script", "series", "CPU ms/p", "req/p"))
for label in labels:
    wall, cpu, mb, requests = (statistics.median(v) for v in zip(*measures[label]))
    t = tallies[label]
    f, n = t["found"], t["totals"]
    per = 1000 * cpu / t["files"] if t["files"] else float("nan")
    asked = requests / t["files"] if t["files"] else float("nan")
    runs[label] = dict(wall=wall, cpu=cpu, mb=mb, per=per, asked=asked, **t)
    print("%-32s %7.2f %7.2f %8.1f %6d %5d %11s %9s %9s %8.2f %6.2f" % (label, wall, cpu, mb,
          t["files"], t["duplicates"], "%d/%d" % (f["plain"], n["plain"]),
          "%d/%d" % (f["script"], n["script"]), "%d/%d" % (f["series"], n["series"]), per, asked))
    if t["foreign"]:
        print("%-32s %d stored files are none of the site's pictures" % ("", t["foreign"]))

ours, part = runs["ours 8w MINPAUSE 0"], runs["ours 8w MINPAUSE 0, 1 section"]
bare = runs["ours 8w MINPAUSE 0 SAVETHUMB 0"]
wget2, httrack = runs["wget2 8 threads"], runs["httrack -c8"]
def verdict(ok):
    return "met   " if ok else "MISSED"
print()
print("goals (8 workers, MINPAUSE 0, no quiet end):")
base = runs.get("baseline 8w MINPAUSE 0")
if base:
    print("  %s thumbnails stored: CPU per stored picture %.2f ms <= 0.6 x the baseline's %.2f ms"
          % (verdict(ours["per"] <= 0.6 * base["per"]), ours["per"], base["per"]))
print("  %s thumbnails stored: wall %.2f s <= 1.5 x wget2's %.2f s" % (
      verdict(ours["wall"] <= 1.5 * wget2["wall"]), ours["wall"], wget2["wall"]))
print("  %s SAVETHUMB 0: wall %.2f s <= 0.8 x wget2's %.2f s" % (
      verdict(bare["wall"] <= 0.8 * wget2["wall"]), bare["wall"], wget2["wall"]))
print("  %s SAVETHUMB 0: CPU per stored picture %.2f ms <= httrack's %.2f ms" % (
      verdict(bare["per"] <= httrack["per"]), bare["per"], httrack["per"]))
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
for name in ours-mp0-r1 ours-nothumb-r1 ours-mp100 ours-part ours-50; do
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
