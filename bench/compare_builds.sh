#!/usr/bin/env bash
# Crawls the generated picture site of bench/make_picture_site.py with two builds of
# snapgarner-cli, one worker each so that both take the links in the same order, and compares
# what they stored: the picture files (name and bytes), the picture records as the pictures verb
# lists them (less the times of the crawl, which differ by nature) and the thumbnail database
# byte for byte. Prints "identical" and exits 0, or shows the differences and exits 1.
#
# usage: bench/compare_builds.sh OLD-CLI [NEW-CLI] [GALLERIES]
#   NEW-CLI    default build/bin/snapgarner-cli of this repository
#   GALLERIES  gallery pages of the site, 40 pictures each (default 20)
#   LARGE=N    script-opened pictures that are 4000 x 3000 photos (default 4)
#   KEEP=1     keeps the work folder and prints its path
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
old=${1:?usage: compare_builds.sh OLD-CLI [NEW-CLI] [GALLERIES]}
new=${2:-$here/../build/bin/snapgarner-cli}
galleries=${3:-20}
for tool in "$old" "$new"; do
  [[ -x $tool ]] || { echo "$tool is not a program" >&2; exit 1; }
done
for tool in nginx curl python3; do
  command -v "$tool" >/dev/null || { echo "$tool missing: scripts/install-deps --bench" >&2; exit 1; }
done

work=$(mktemp -d)
# shellcheck source=bench/serve_site.sh
source "$here/serve_site.sh"
cleanup() {
  stop_site
  if [[ ${KEEP:-0} == 1 ]]; then echo "work folder kept: $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

python3 "$here/make_picture_site.py" site "$work" "$galleries" "$new" "${LARGE:-4}"
serve_site "$work" "$work/site" index.html

# Crawls the site with one build: NAME CLI
crawl() {
  local name=$1 tool=$2 home=$work/$1/home
  mkdir -p "$home"
  "$tool" --home "$home" new "$work/$name/bench.sgp" >/dev/null
  "$tool" --home "$home" task add "$work/$name/bench.sgp" --url "$site/index.html" --levels 4 \
    --scripts 1 --sequence 1 >/dev/null
  "$tool" --home "$home" crawl "$work/$name/bench.sgp" --quiet --threads 1 --delay 0 \
    --min-pause 0 >"$work/$name.out" 2>&1
  # Both projects are listed by the new build, so that only what was stored can differ.
  local page=1
  while "$new" --home "$home" pictures "$work/$name/bench.sgp" --json --per-page 500 \
    --page "$page" >"$work/$name.pictures.$page.json" &&
    python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); sys.exit(d["page"] >= d["pageCount"])' \
      "$work/$name.pictures.$page.json"; do
    page=$((page + 1))
  done
}
crawl old "$old"
crawl new "$new"

python3 - "$work" <<'PYEOF'
import hashlib, json, os, sys

work = sys.argv[1]
TIMES = ("created", "downloaded", "time", "date")

def files(name):
    root = os.path.join(work, name, "bench.files")
    found = {}
    for folder, _, names in os.walk(root):
        for n in names:
            if n.endswith(".dat"):
                continue  # the databases, compared below
            path = os.path.join(folder, n)
            with open(path, "rb") as data:
                found[os.path.relpath(path, root)] = hashlib.md5(data.read()).hexdigest()
    return found

def without_times(value):
    if isinstance(value, dict):
        return {k: without_times(v) for k, v in value.items()
                if not any(word in k.lower() for word in TIMES)}
    if isinstance(value, list):
        return [without_times(v) for v in value]
    return value

def records(name):
    pages, number = [], 1
    while os.path.exists(os.path.join(work, "%s.pictures.%d.json" % (name, number))):
        with open(os.path.join(work, "%s.pictures.%d.json" % (name, number))) as data:
            pages.append(without_times(json.load(data)))
        number += 1
    return pages

def thumbnails(name):
    with open(os.path.join(work, name, "bench.files", "Thumbnail.dat"), "rb") as data:
        return data.read()

differences = []
old_files, new_files = files("old"), files("new")
for path in sorted(set(old_files) | set(new_files)):
    if old_files.get(path) != new_files.get(path):
        differences.append("file %s: old %s, new %s" % (path, old_files.get(path), new_files.get(path)))
if records("old") != records("new"):
    differences.append("the picture records differ (see old.pictures.*.json, new.pictures.*.json)")
if thumbnails("old") != thumbnails("new"):
    differences.append("Thumbnail.dat differs")
print("%d files, %d bytes of thumbnails" % (len(new_files), len(thumbnails("new"))))
if differences:
    print("\n".join(differences[:40]))
    sys.exit(1)
print("identical")
PYEOF
