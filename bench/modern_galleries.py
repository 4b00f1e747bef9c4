#!/usr/bin/env python3
"""Builds the sites that bench/modern_galleries.sh serves and crawls, and tallies what a crawler
stored from them.

  modern_galleries.py photos DIR COUNT CLI
      Writes COUNT distinct small JPEG photos DIR/photo-NNN.jpg (made from PNG pictures by the
      CLI's thumbnail verb) for the gallery generators, and DIR.md5 with their MD5s.
  modern_galleries.py ours GALLERIES SITE EXPECTED CLI
      Writes every gallery of GALLERIES (tests/data/galleries) under SITE/NAME/: its pages and
      files (a served path with a query is written without it) and a distinct JPEG or PNG for
      every picture of its manifest; EXPECTED/NAME.md5 gets the MD5s of its full-size ones.
  modern_galleries.py tally EXPECTED FOLDER [--one-char-folders]
      Prints "found files duplicates": the expected pictures among the picture files stored
      under FOLDER, those files, and those whose bytes repeat another stored file's.
  modern_galleries.py cost OUTPUT TIME
      Prints "pages CPU-seconds" of one crawl: the pages it downloaded, from the counters that
      snapgarner-cli crawl --json printed last in OUTPUT, and the user and system seconds that
      /usr/bin/time -f "%U %S" wrote to TIME.
  modern_galleries.py grep EXPECTED FOLDER
      The blunt reference: every quoted picture address in the HTML, script and JSON files of
      FOLDER (the gallery's own files, not the libraries), resolved against the file's own
      folder; prints how many expected pictures those addresses lead to.
"""

import hashlib
import json
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_picture_site as pictures  # noqa: E402  (the picture writers of the other bench)

PICTURE_EXTENSIONS = (".jpg", ".jpeg", ".png", ".gif")
TEXT_EXTENSIONS = (".html", ".htm", ".js", ".json")
QUOTED_PICTURE = re.compile(r"""["']([^"'<>\s]+?\.(?:jpe?g|png|gif))(?:\?[^"'<>\s]*)?["']""",
                            re.IGNORECASE)


def md5(data):
    return hashlib.md5(data).hexdigest()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def make_photos(folder, count, cli):
    bases = pictures.jpeg_bases(folder + ".bases", cli)
    digests = []
    for i in range(count):
        data = pictures.jpeg_bytes(5_000 + i, bases)
        write(os.path.join(folder, "photo-%03d.jpg" % (i + 1)), data)
        digests.append(md5(data))
    shutil.rmtree(folder + ".bases")
    with open(folder + ".md5", "w") as out:
        out.write("".join(d + "\n" for d in digests))


def read_manifest(path):
    """(full-size paths, other picture paths, (served path, source) files) of a manifest."""
    full, other, files = [], [], [("index.html", "index.html")]
    with open(path) as manifest:
        for line in manifest:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "full":
                full.append(words[1])
            elif words[0] == "picture":
                other.append(words[1])
            elif words[0] == "file":
                files.append((words[1], words[2] if len(words) > 2 else words[1]))
    return full, other, files


def make_ours(galleries, site, expected, cli):
    bases = pictures.jpeg_bases(os.path.join(expected, "bases"), cli)
    number = 9_000
    for name in sorted(os.listdir(galleries)):
        manifest = os.path.join(galleries, name, "manifest.txt")
        if not os.path.isfile(manifest):
            continue
        full, other, files = read_manifest(manifest)
        for served, source in files:
            with open(os.path.join(galleries, name, source), "rb") as data:
                write(os.path.join(site, name, served.split("?")[0]), data.read())
        digests = []
        for path in full + other:
            number += 1
            if path.lower().endswith(".png"):
                data = pictures.png_bytes(number, 96, 72)
            else:
                data = pictures.jpeg_bytes(number, bases)
            write(os.path.join(site, name, path), data)
            if path in full:
                digests.append(md5(data))
        with open(os.path.join(expected, name + ".md5"), "w") as out:
            out.write("".join(d + "\n" for d in digests))
    shutil.rmtree(os.path.join(expected, "bases"))


def read_expected(path):
    with open(path) as lines:
        return {line.strip() for line in lines if line.strip()}


def tally(expected_path, folder, one_char_folders):
    expected = read_expected(expected_path)
    files = 0
    seen = set()
    for top, dirs, names in os.walk(folder):
        if top == folder and one_char_folders:
            dirs[:] = [d for d in dirs if len(d) == 1]
            continue
        for name in names:
            if name.lower().endswith(PICTURE_EXTENSIONS):
                with open(os.path.join(top, name), "rb") as data:
                    seen.add(md5(data.read()))
                files += 1
    print(len(seen & expected), files, files - len(seen))


def cost(output_path, time_path):
    pages = 0
    with open(output_path, errors="replace") as output:
        for line in output:
            if line.startswith("{"):
                pages = json.loads(line).get("pagesDownloaded", pages)
    with open(time_path) as times:
        cpu = sum(float(v) for v in times.read().split()[-2:])
    print(pages, "%.2f" % cpu)


def grep(expected_path, folder):
    expected = read_expected(expected_path)
    found = set()
    for top, _, names in os.walk(folder):
        for name in names:
            if not name.lower().endswith(TEXT_EXTENSIONS):
                continue
            with open(os.path.join(top, name), "r", errors="replace") as text:
                addresses = QUOTED_PICTURE.findall(text.read())
            for address in addresses:
                if "://" in address:
                    continue
                if address.startswith("/"):
                    target = os.path.join(os.path.dirname(folder.rstrip("/")), address[1:])
                else:
                    target = os.path.join(top, address)
                target = os.path.normpath(target)
                if os.path.isfile(target):
                    with open(target, "rb") as data:
                        found.add(md5(data.read()))
    print(len(found & expected))


def main(argv):
    if len(argv) == 5 and argv[1] == "photos":
        make_photos(argv[2], int(argv[3]), argv[4])
    elif len(argv) == 6 and argv[1] == "ours":
        make_ours(argv[2], argv[3], argv[4], argv[5])
    elif len(argv) in (4, 5) and argv[1] == "tally":
        tally(argv[2], argv[3], len(argv) == 5 and argv[4] == "--one-char-folders")
    elif len(argv) == 4 and argv[1] == "cost":
        cost(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "grep":
        grep(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
