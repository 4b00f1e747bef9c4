#!/usr/bin/env python3
"""Writes the picture site that bench/crawl_vs_mirrors.sh serves and crawls, and tallies what a
crawler stored from it.

  make_picture_site.py site DIR GALLERIES CLI [LARGE]
      Writes the site under DIR/site and DIR/manifest.tsv (one line per distinct picture: MD5 of
      its bytes, its kind, its address). CLI is snapgarner-cli, which turns PNG pictures into the
      JPEG bases (its thumbnail verb writes JPEG files). LARGE (default 0) of the script-opened
      JPEGs, spread evenly over the galleries, are 4000 x 3000 photos instead of small ones.
  make_picture_site.py tally MANIFEST FOLDER [--one-char-folders]
      Prints one JSON object: picture files stored under FOLDER, those whose content repeats
      another stored file, and the distinct pictures of each kind found.

The site has four levels of pages below its start page:
  index.html -> sec/NN.html (sections) -> alb/NNN.html (albums) -> gal/NNNN.html (galleries)
             -> gal/NNNN-a.html, gal/NNNN-b.html (pages reached only through a script-built link)
Every gallery owns 40 distinct pictures:
  plain  26 pictures under pic/NNNN/, linked by <img src> or <a href> (JPEG, PNG and GIF in turn),
         and the first two pictures of the next gallery again under dup/NNNN/ (same bytes, other
         address: a crawler must not store them twice);
  script  2 JPEGs under big/NNNN/ opened by onclick="window.open(...)" and 2 x 3 pictures on the
         two extra pages that a <select name="more" onchange="location=this.value"> in a
         <form name="nav"> leads to;
  series  s0001.jpg to s0006.jpg under ser/NNNN/, of which only s0003.jpg is linked.
"""

import hashlib
import json
import os
import struct
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

PLAIN = 26
SERIES = 6
SERIES_LINKED = 3
JPEG_BASES = 96
PICTURE_W, PICTURE_H = 48, 36
LARGE_W, LARGE_H = 4000, 3000

STYLE = "<style>img{width:48px;height:36px}</style>"


# ---------------------------------------------------------------- pictures


def pixels(number, width, height):
    """RGB rows that differ for every picture number: a gradient under two bands of 16 cells
    that spell the number's 32 bits, white for 1 and black for 0."""
    r0, g0, b0 = (number * 37) % 256, (number * 91) % 256, (number * 53) % 256
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            if y < 12:
                bit = (number >> ((x * 16 // width) + (16 if y >= 6 else 0))) & 1
                row += b"\xff\xff\xff" if bit else b"\x00\x00\x00"
            else:
                row += bytes(((r0 + x * 4) % 256, (g0 + y * 6) % 256, b0))
        rows.append(bytes(row))
    return rows


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_bytes(number, width=PICTURE_W, height=PICTURE_H):
    raw = b"".join(b"\x00" + row for row in pixels(number, width, height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(raw, 6)) + png_chunk(b"IEND", b""))


def gif_bytes(number, width=PICTURE_W, height=PICTURE_H):
    """A 128-colour GIF whose LZW stream sends a clear code before the table would grow, so
    every code stays one byte wide and no real compression is needed."""
    palette = bytearray()
    for i in range(128):
        palette += bytes(((i * 2 + number) % 256, (i * 7 + number * 3) % 256, (i * 13) % 256))
    indices = bytearray()  # two bands spell the number's bits as in pixels(): colour 0 or 127
    for y in range(height):
        for x in range(width):
            if y < 12:
                bit = (number >> ((x * 16 // width) + (16 if y >= 6 else 0))) & 1
                indices.append(127 if bit else 0)
            else:
                indices.append(1 + (x + y * 3 + number) % 126)
    clear, end = 128, 129
    codes = bytearray()
    for start in range(0, len(indices), 100):
        codes.append(clear)
        codes += indices[start:start + 100]
    codes.append(end)
    blocks = bytearray([7])  # LZW minimum code size: 7 bits, codes of 8 bits
    for start in range(0, len(codes), 255):
        part = codes[start:start + 255]
        blocks.append(len(part))
        blocks += part
    blocks.append(0)
    screen = struct.pack("<HHBBB", width, height, 0xF6, 0, 0)  # global table of 128 colours
    image = b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    return b"GIF89a" + screen + bytes(palette) + image + bytes(blocks) + b";"


def large_jpeg_base(folder, cli):
    """A 4000 x 3000 JPEG of smooth light with a fine grain, made by the CLI's thumbnail verb
    from a PNG whose rows are slices of one long pattern row (quick to write in Python)."""
    width, height = LARGE_W, LARGE_H
    pattern = bytearray()
    state = 12345
    for x in range(2 * width):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        grain = (state >> 16) % 24
        pattern += bytes(((x // 40 + grain) % 256, (x // 23 + grain) % 256, (x // 61 + grain) % 256))
    raw = bytearray()
    for y in range(height):
        start = (y * 7) % width * 3
        raw += b"\x00" + pattern[start:start + width * 3]
    png = os.path.join(folder, "large.png")
    jpg = os.path.join(folder, "large.jpg")
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(png, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
                  + png_chunk(b"IDAT", zlib.compress(bytes(raw), 1)) + png_chunk(b"IEND", b""))
    subprocess.run([cli, "--home", folder, "thumbnail", png, "--box", "%dx%d" % (width, height),
                    "--out", jpg], check=True, stdout=subprocess.DEVNULL)
    with open(jpg, "rb") as data:
        return data.read()


def jpeg_bases(folder, cli):
    """JPEG files made from distinct PNG pictures by the CLI's thumbnail verb."""
    os.makedirs(folder, exist_ok=True)

    def make(i):
        png = os.path.join(folder, "b%03d.png" % i)
        jpg = os.path.join(folder, "b%03d.jpg" % i)
        with open(png, "wb") as out:
            out.write(png_bytes(1_000_003 + i * 7919, 96, 72))
        subprocess.run([cli, "--home", folder, "thumbnail", png, "--box", "96x72", "--out", jpg],
                       check=True, stdout=subprocess.DEVNULL)
        with open(jpg, "rb") as data:
            return data.read()

    with ThreadPoolExecutor(max_workers=2) as pool:
        return list(pool.map(make, range(JPEG_BASES)))


def jpeg_bytes(number, bases):
    """One of the bases with a comment segment naming the number right after the SOI marker:
    a valid JPEG whose bytes differ from every other picture's."""
    base = bases[number % len(bases)]
    text = b"snapgarner bench picture %d" % number
    return base[:2] + b"\xff\xfe" + struct.pack(">H", len(text) + 2) + text + base[2:]


# ---------------------------------------------------------------- pages


def page(title, body):
    return ("<!DOCTYPE html>\n<html><head><title>%s</title>%s</head><body>\n<h1>%s</h1>\n%s\n"
            "</body></html>\n" % (title, STYLE, title, body))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode())


def make_site(root, galleries, cli, large):
    site = os.path.join(root, "site")
    bases = jpeg_bases(os.path.join(root, "jpeg-bases"), cli)
    large_base = [large_jpeg_base(os.path.join(root, "jpeg-bases"), cli)] if large else []
    large_galleries = {g * galleries // large for g in range(min(large, galleries))}
    manifest = []
    counter = [0]

    def picture(path, kind, ext, photo=False):
        counter[0] += 1
        n = counter[0]
        data = {"jpg": lambda: jpeg_bytes(n, large_base if photo else bases),
                "png": lambda: png_bytes(n), "gif": lambda: gif_bytes(n)}[ext]()
        write(os.path.join(site, path), data)
        manifest.append((hashlib.md5(data).hexdigest(), kind, "/" + path))
        return data

    albums = (galleries + 9) // 10
    sections = (albums + 4) // 5
    first_two = {}  # gallery -> the bytes of its first two plain pictures, for the copies
    for g in range(galleries):
        gid = "%04d" % g
        body = []
        for i in range(PLAIN):
            ext = ("jpg", "png", "gif")[i % 3]
            path = "pic/%s/p%02d.%s" % (gid, i, ext)
            data = picture(path, "plain", ext)
            if i < 2:
                first_two.setdefault(g, []).append((ext, data))
            if i % 2:
                body.append('<a href="../%s">picture %d</a>' % (path, i))
            else:
                body.append('<img src="../%s" alt="picture %d">' % (path, i))
        for w in range(2):
            path = "big/%s/w%d.jpg" % (gid, w)
            picture(path, "script", "jpg", photo=w == 0 and g in large_galleries)
            body.append('<a href="javascript:void(0)" onclick="window.open(\'../%s\')">large %d</a>'
                        % (path, w))
        options = []
        for extra in "ab":
            extra_body = []
            for k in range(3):
                ext = ("png", "gif", "jpg")[k]
                path = "pic/%s/x%s%d.%s" % (gid, extra, k, ext)
                picture(path, "script", ext)
                extra_body.append('<img src="../%s" alt="extra %d">' % (path, k))
            write(os.path.join(site, "gal/%s-%s.html" % (gid, extra)),
                  page("Gallery %s, more (%s)" % (gid, extra), "\n".join(extra_body)))
            options.append('<option value="%s-%s.html">more %s</option>' % (gid, extra, extra))
        body.append('<form name="nav"><select name="more" onchange="location=this.value">'
                    '<option value="">more...</option>%s</select></form>' % "".join(options))
        for s in range(1, SERIES + 1):
            path = "ser/%s/s%04d.jpg" % (gid, s)
            picture(path, "series", "jpg")
            if s == SERIES_LINKED:
                body.append('<a href="../%s">series</a>' % path)
        write(os.path.join(site, "gal/%s.html" % gid), page("Gallery %s" % gid, "\n".join(body)))

    # The first two pictures of the next gallery again, at addresses of their own.
    for g in range(galleries):
        links = []
        for i, (ext, data) in enumerate(first_two[(g + 1) % galleries]):
            path = "dup/%04d/c%d.%s" % (g, i, ext)
            write(os.path.join(site, path), data)
            links.append('<img src="../%s" alt="copy %d">' % (path, i))
        with open(os.path.join(site, "gal/%04d.html" % g), "r+") as html:
            text = html.read().replace("</body>", "\n".join(links) + "\n</body>")
            html.seek(0)
            html.write(text)

    for a in range(albums):
        links = ['<a href="../gal/%04d.html">gallery %d</a>' % (g, g)
                 for g in range(a * 10, min(galleries, a * 10 + 10))]
        write(os.path.join(site, "alb/%03d.html" % a), page("Album %d" % a, "<br>\n".join(links)))
    for s in range(sections):
        links = ['<a href="../alb/%03d.html">album %d</a>' % (a, a)
                 for a in range(s * 5, min(albums, s * 5 + 5))]
        write(os.path.join(site, "sec/%02d.html" % s), page("Section %d" % s, "<br>\n".join(links)))
    links = ['<a href="sec/%02d.html">section %d</a>' % (s, s) for s in range(sections)]
    write(os.path.join(site, "index.html"), page("Pictures", "<br>\n".join(links)))

    with open(os.path.join(root, "manifest.tsv"), "w") as out:
        for digest, kind, address in manifest:
            out.write("%s\t%s\t%s\n" % (digest, kind, address))
    pages = 1 + sections + albums + galleries * 3
    print("site: %d pages, %d distinct pictures (%d plain, %d script-built, %d series), %d copies"
          % (pages, len(manifest), sum(k == "plain" for _, k, _ in manifest),
             sum(k == "script" for _, k, _ in manifest),
             sum(k == "series" for _, k, _ in manifest), galleries * 2))


# ---------------------------------------------------------------- tally

PICTURE_EXTENSIONS = (".jpg", ".jpeg", ".png", ".gif")


def tally(manifest_path, folder, one_char_folders):
    kinds = {}
    totals = {"plain": 0, "script": 0, "series": 0}
    with open(manifest_path) as manifest:
        for line in manifest:
            digest, kind, _ = line.rstrip("\n").split("\t")
            kinds[digest] = kind
            totals[kind] += 1
    files = 0
    seen = set()
    for top, dirs, names in os.walk(folder):
        if top == folder and one_char_folders:
            dirs[:] = [d for d in dirs if len(d) == 1]
            continue
        dirs[:] = [d for d in dirs if d != "hts-cache"]
        for name in names:
            if not name.lower().endswith(PICTURE_EXTENSIONS):
                continue
            with open(os.path.join(top, name), "rb") as data:
                digest = hashlib.md5(data.read()).hexdigest()
            files += 1
            seen.add(digest)
    found = {kind: 0 for kind in totals}
    for digest in seen:
        if digest in kinds:
            found[kinds[digest]] += 1
    print(json.dumps({"files": files, "duplicates": files - len(seen), "found": found,
                      "totals": totals, "foreign": sum(d not in kinds for d in seen)}))


def main(argv):
    if len(argv) in (5, 6) and argv[1] == "site":
        make_site(argv[2], int(argv[3]), argv[4], int(argv[5]) if len(argv) == 6 else 0)
    elif len(argv) in (4, 5) and argv[1] == "tally":
        tally(argv[2], argv[3], len(argv) == 5 and argv[4] == "--one-char-folders")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
