#!/usr/bin/env bash
# The same crawl run by snapgarner-cli and from the desktop program's monitor page
# (gui_crawl_bench), against the generated picture site of bench/make_picture_site.py served by
# nginx on 127.0.0.1, with 8 workers, DELAY 0 and MINPAUSE 0. The window also shows the Pictures
# view, which follows every saved picture. Prints each run's wall time and, for the window, the
# longest stall of its event loop (the longest gap of a 10 ms timer) and the longest wait of a
# worker for the window to store its picture, then whether the goals are met: no stall above
# 100 ms, no wait above 50 ms, and the window's crawl within 1.1 times the command line's
# (medians of the runs). The window's crawl is timed from its Start command to the handled end;
# the command line's is its process's wall time less the wall time of a run that only opens the
# project ("info"), so that neither program's start-up counts.
#
# usage: bench/gui_crawl_bench.sh [GALLERIES] [RUNS]
#   GALLERIES  gallery pages of the site, 40 pictures each (default 100)
#   RUNS       runs of each program, alternating (default 3)
#   BUILD      the build folder holding bin/snapgarner-cli and bin/gui_crawl_bench (default build)
#   SHOTS=DIR  an extra window run, not measured, writes screenshots into DIR
#   The window runs on an Xvfb server started once for all runs (so that the server's start is
#   not timed) when Xvfb is installed, else on Qt's offscreen platform.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${BUILD:-$here/../build}
cli=$(cd "$build/bin" && pwd)/snapgarner-cli
gui=$(cd "$build/bin" && pwd)/gui_crawl_bench
galleries=${1:-100}
runs=${2:-3}
for tool in "$cli" "$gui"; do [[ -x $tool ]] || { echo "$tool missing: build it first" >&2; exit 1; }; done
for tool in nginx curl python3; do
  command -v "$tool" >/dev/null || { echo "$tool missing: scripts/install-deps --bench" >&2; exit 1; }
done
work=$(mktemp -d)
# shellcheck source=bench/serve_site.sh
source "$here/serve_site.sh"
nginx_pid=
xvfb_pid=
cleanup() {
  for pid in $nginx_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$work/display")
  export QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi

python3 "$here/make_picture_site.py" site "$work" "$galleries" "$cli" >/dev/null
serve_site "$work" "$work/site" index.html

# A fresh project with one task that follows every level, scripts and series included.
new_project() {
  local folder=$work/$1
  mkdir -p "$folder/home"
  "$cli" --home "$folder/home" new "$folder/bench.sgp" >/dev/null
  "$cli" --home "$folder/home" task add "$folder/bench.sgp" --url "$site/index.html" --levels 4 \
    --scripts 1 --sequence 1 >/dev/null
}
now() { date +%s.%N; }

if [[ -n ${SHOTS:-} ]]; then
  mkdir -p "$SHOTS"
  new_project shots
  SNAPGARNER_HOME=$work/shots/home "$gui" "$work/shots/bench.sgp" --shots "$(cd "$SHOTS" && pwd)" \
    2>"$work/shots.err" || { cat "$work/shots.err" >&2; exit 1; }
  echo "screenshots written to $SHOTS"
fi

cli_walls=()
cli_starts=()
gui_walls=()
stalls=()
handovers=()
crawls=()
for run in $(seq "$runs"); do
  new_project "cli-$run"
  start=$(now)
  "$cli" --home "$work/cli-$run/home" crawl "$work/cli-$run/bench.sgp" --quiet --json \
    --threads 8 --delay 0 --min-pause 0 >"$work/cli-$run.json" 2>"$work/cli-$run.err" || true
  wall=$(python3 -c "print(round($(now) - $start, 2))")
  cli_walls+=("$wall")
  start=$(now)
  "$cli" --home "$work/cli-$run/home" info "$work/cli-$run/bench.sgp" >/dev/null
  cli_starts+=("$(python3 -c "print(round($(now) - $start, 3))")")
  echo "cli run $run: wall ${wall} s (opening alone ${cli_starts[-1]} s), $(tail -n 1 "$work/cli-$run.json")"

  new_project "gui-$run"
  start=$(now)
  SNAPGARNER_HOME=$work/gui-$run/home "$gui" "$work/gui-$run/bench.sgp" \
    --threads 8 --min-pause 0 >"$work/gui-$run.json" 2>"$work/gui-$run.err" || true
  wall=$(python3 -c "print(round($(now) - $start, 2))")
  [[ -s $work/gui-$run.json ]] || { cat "$work/gui-$run.err" >&2; exit 1; }
  gui_walls+=("$wall")
  field() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])" "$work/gui-$run.json" "$1"; }
  stalls+=("$(field longestStallMs)")
  handovers+=("$(field longestHandOverMs)")
  crawls+=("$(field crawlSeconds)")
  echo "gui run $run: process wall ${wall} s, $(cat "$work/gui-$run.json")"
done

[[ $runs -gt 0 ]] || exit 0
python3 - "${cli_walls[*]}" "${gui_walls[*]}" "${stalls[*]}" "${crawls[*]}" "${cli_starts[*]}" \
  "${handovers[*]}" <<'PY'
import statistics, sys
handovers = [float(v) for v in sys.argv[6].split()]
cli = [float(v) for v in sys.argv[1].split()]
gui = [float(v) for v in sys.argv[2].split()]
stalls = [int(v) for v in sys.argv[3].split()]
crawls = [float(v) for v in sys.argv[4].split()]
starts = [float(v) for v in sys.argv[5].split()]
cli_crawls = [wall - opening for wall, opening in zip(cli, starts)]
ratio = statistics.median(crawls) / statistics.median(cli_crawls)
verdict = lambda ok: "met   " if ok else "MISSED"
print()
print("%s longest event-loop stall %d ms <= 100 ms (runs: %s)" % (
      verdict(max(stalls) <= 100), max(stalls), ", ".join(map(str, stalls))))
print("%s longest wait of a worker for the window %.1f ms <= 50 ms (runs: %s)" % (
      verdict(max(handovers) <= 50), max(handovers), ", ".join(map(str, handovers))))
print("%s window crawl %.2f s / command line crawl %.2f s = %.3f <= 1.1 (medians)" % (
      verdict(ratio <= 1.1), statistics.median(crawls), statistics.median(cli_crawls), ratio))
print("       (whole processes, start-up included: window %.2f s, command line %.2f s, %.3f)" % (
      statistics.median(gui), statistics.median(cli), statistics.median(gui) / statistics.median(cli)))
PY
