#!/usr/bin/env python3
"""Writes the EXIF reference table of the JPEG sample files from exiftool.

    gen_exif_reference.py SAMPLES_JPEG_FOLDER OUTPUT_TSV

Run by hand (exiftool is never run by the tests). For every JPEG file of the
folder, the tags that `exiftool -n -G1 -a -D` lists in the IFD0, ExifIFD,
GPS and InteropIFD groups are written one a line, with the tag's TIFF type
and count and its value as stored in the file, all taken from exiftool's
verbose listing (`-v5`):

    file  directory  tag  type  count  value

Values: integers as decimal numbers separated by blanks; rationals as
numerator/denominator pairs separated by blanks; floats and doubles as
exiftool prints them; texts (type 2) as their bytes up to the first zero
byte and bytes (type 7) as all their bytes, both with C escapes (\\n, \\t,
\\\\ and \\xNN for any byte outside printable ASCII). A file without any
Each file begins with a line of the directory "-" whose value is the EXIF
byte order (II or MM; empty for a file without EXIF data).
"""
import os
import re
import subprocess
import sys

GROUPS = ("IFD0", "ExifIFD", "GPS", "InteropIFD")
FORMATS = {
    "int8u": 1, "string": 2, "int16u": 3, "int32u": 4, "rational64u": 5, "int8s": 6,
    "undef": 7, "int16s": 8, "int32s": 9, "rational64s": 10, "float": 11, "double": 12,
    "ifd": 13,
}
ENTRY = re.compile(r"^(\d+)\)\s+(\S+)(?: = ?(.*))?")
TAG = re.compile(r"^- Tag 0x([0-9a-f]{4}) \((\d+) bytes, ([a-z0-9]+)\[(\d+)\]")
DIR = re.compile(r"^\+ \[(\S+) directory")
HEX = re.compile(r"^[0-9a-f]{4,}: ((?:[0-9a-f]{2} ?)+)")


def listed_tags(path):
    """(group, tag number) pairs that the grouped listing shows."""
    out = subprocess.run(["exiftool", "-n", "-G1", "-a", "-D", path],
                         capture_output=True, text=True, errors="replace").stdout
    tags = []
    for line in out.splitlines():
        m = re.match(r"^\[(\w+)\]\s+(\d+) ", line)
        if m and m.group(1) in GROUPS:
            tags.append((m.group(1), int(m.group(2))))
    return tags


def verbose_entries(path):
    """{(group, tag): (type, count, printed value, value bytes)} from -v5."""
    out = subprocess.run(["exiftool", "-v5", path],
                         capture_output=True).stdout.decode("latin-1")
    dirs = {}
    entries = {}
    current = None
    for raw in out.splitlines():
        line = raw[2:] if raw.startswith("  ") else raw
        depth = 0
        while line.startswith("| "):
            depth += 1
            line = line[2:]
        body = line.strip()
        m = DIR.match(body)
        if m:
            dirs[depth + 1] = m.group(1)
            current = None
            continue
        m = ENTRY.match(body)
        if m:
            current = {"group": dirs.get(depth), "value": m.group(3) or ""}
            continue
        m = TAG.match(body)
        if m and current is not None:
            current = dict(current, tag=int(m.group(1), 16), type=FORMATS.get(m.group(3), 0),
                           count=int(m.group(4)), bytes=bytearray())
            entries.setdefault((current["group"], current["tag"]), current)
            continue
        m = HEX.match(body)
        if m and current is not None and "bytes" in current:
            current["bytes"] += bytes.fromhex(m.group(1).replace(" ", ""))
            continue
        if body.startswith("[snip") and current is not None:
            raise SystemExit(f"{path}: value dump cut short for tag {current.get('tag')}")
    return entries


def escape(data):
    out = []
    for b in data:
        if b == 0x5C:
            out.append("\\\\")
        elif b == 0x0A:
            out.append("\\n")
        elif b == 0x09:
            out.append("\\t")
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        else:
            out.append(f"\\x{b:02x}")
    return "".join(out)


def value_text(e, little):
    t, count, printed, data = e["type"], e["count"], e["value"], bytes(e["bytes"])
    if t == 2:
        return escape(data.split(b"\0", 1)[0])
    if t == 7:
        return escape(data)
    if t in (5, 10):
        m = re.search(r"\(([-\d/ ]+)\)$", printed)
        if m and len(m.group(1).split()) == count:
            return m.group(1)
        if count == 1 and re.fullmatch(r"-?\d+", printed):
            return printed + "/1"
        raise SystemExit(f"rational value not read: {printed!r}")
    if t in (1, 3, 4, 6, 8, 9):
        parts = printed.split()
        if len(parts) == count and all(re.fullmatch(r"-?\d+", p) for p in parts):
            return " ".join(parts)
        size = {1: 1, 6: 1, 3: 2, 8: 2, 4: 4, 9: 4}[t]
        order = "little" if little else "big"
        values = [int.from_bytes(data[i:i + size], order, signed=t in (6, 8, 9))
                  for i in range(0, size * count, size)]
        return " ".join(str(v) for v in values)
    return printed


def main():
    folder, output = sys.argv[1], sys.argv[2]
    lines = []
    for name in sorted(os.listdir(folder)):
        if not name.lower().endswith((".jpg", ".jpeg")):
            continue
        path = os.path.join(folder, name)
        order = subprocess.run(["exiftool", "-s3", "-n", "-ExifByteOrder", path],
                               capture_output=True, text=True).stdout.strip()
        entries = verbose_entries(path)
        listed = listed_tags(path)
        lines.append(f"{name}\t-\t0\t0\t0\t{order}")
        for group, tag in listed:
            e = entries.get((group, tag))
            if e is None:
                raise SystemExit(f"{name}: {group} tag {tag} missing from the verbose listing")
            lines.append("\t".join([name, group, str(tag), str(e["type"]), str(e["count"]),
                                    value_text(e, order == "II")]))
    with open(output, "w", encoding="ascii") as f:
        f.write("# Written by tools/generators/gen_exif_reference.py from exiftool "
                + subprocess.run(["exiftool", "-ver"], capture_output=True,
                                 text=True).stdout.strip() + "; do not edit.\n")
        f.write("# file\tdirectory\ttag\ttype\tcount\tvalue\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
