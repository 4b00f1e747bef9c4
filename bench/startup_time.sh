#!/usr/bin/env bash
# Start-up of the desktop program with a 200,000-picture project: the time from starting
# snapgarner until its main window is shown (it quits right after, --quit-after-show). Goal:
# under 1 s. Runs on the offscreen platform, and under Xvfb when xvfb-run is there.
#   bench/startup_time.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bin/make_startup_project" "$work/Big.SGP" 200000
mkdir -p "$work/home"

measure() {
  local label=$1
  shift
  local best=""
  for _ in $(seq "$runs"); do
    local start end ms
    start=$(date +%s%N)
    "$@" "$build/bin/snapgarner" --home "$work/home" --quit-after-show "$work/Big.SGP"
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [[ -z "$best" || $ms -lt $best ]]; then best=$ms; fi
    echo "$label run: ${ms} ms"
  done
  echo "$label best of $runs: ${best} ms"
}

# The first run also makes the settings and profile files; later runs are the usual start.
QT_QPA_PLATFORM=offscreen measure offscreen env
if command -v Xvfb >/dev/null; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  sleep 1
  DISPLAY=$display QT_QPA_PLATFORM=xcb measure xvfb env
fi
