#!/usr/bin/env python3
"""Writes the reference rows of the metadata sample test from exiftool.

    gen_metadata_reference.py SAMPLES_FOLDER > rows.inc

Run by hand (exiftool is never run by the tests); the rows are pasted into
tests/metadata/metadata_samples_test.cpp. Every JPEG, PNG, TIFF and raw file
of manifest.tsv (HEIF, AVIF and JPEG XL files and the malformed folder left
out) gets one row from `exiftool -n -G1 -a`:

    {"path", "capture text", sub-second ms, orientation, width, height, preview},

- capture text: the first of DateTimeOriginal, CreateDate (DateTimeDigitized)
  and ModifyDate (DateTime) of the EXIF directories; for a raw file without
  EXIF, the DateTimeOriginal of the file's own maker directory; empty when
  there is none.
- sub-second ms: SubSecTimeOriginal, else SubSecTimeDigitized, else
  SubSecTime, blanks removed; one to three decimal digits give milliseconds
  (one digit x 100, two x 10, three as they are); anything else -1.
- orientation: the Orientation of IFD0 (0 when absent).
- width, height: Composite:ImageSize (0 0 when absent).
- preview: for raw files, the largest embedded thumbnail exiftool extracts
  (PreviewImage, JpgFromRaw, ThumbnailImage, ThumbnailTIFF): "jpeg WxH" for
  a JPEG that lies whole in the file from its start-of-image to its
  end-of-image marker, "cut jpeg WxH" for one whose end is missing,
  "bitmap WxH" for an uncompressed RGB thumbnail, "none" when exiftool
  extracts none. Other files "-".
"""
import csv
import json
import os
import re
import subprocess
import sys

LEFT_OUT = ("heif/", "avif/", "jxl/", "malformed/")
PLAIN = ("JPEG", "PNG", "APNG", "TIFF")
EXIF_GROUPS = ("IFD0", "ExifIFD", "SubIFD", "IFD1")
MAKER_DATE_GROUPS = ("CanonRaw", "KyoceraRaw", "SigmaRaw", "PhaseOne", "CIFF")
PREVIEW_TAGS = ("PreviewImage", "JpgFromRaw", "ThumbnailImage", "ThumbnailTIFF")


def grouped(path):
    out = subprocess.run(["exiftool", "-j", "-n", "-G1", "-a", "-DateTimeOriginal", "-CreateDate", "-ModifyDate",
                          "-SubSecTimeOriginal", "-SubSecTimeDigitized", "-SubSecTime", "-Orientation",
                          "-ImageSize", path], capture_output=True, text=True, errors="replace").stdout
    return json.loads(out)[0]


def first(tags, name, groups):
    for group in groups:
        value = tags.get(f"{group}:{name}")
        if value not in (None, ""):
            return str(value)
    return ""


def capture_text(tags, raw):
    for name in ("DateTimeOriginal", "CreateDate", "ModifyDate"):
        text = first(tags, name, EXIF_GROUPS)
        if len(text) >= 10:
            return text
    if raw:
        return first(tags, "DateTimeOriginal", MAKER_DATE_GROUPS)
    return ""


def subsec_ms(tags):
    text = ""
    for name in ("SubSecTimeOriginal", "SubSecTimeDigitized", "SubSecTime"):
        text = first(tags, name, ("ExifIFD", "IFD0")).replace(" ", "")
        if text:
            break
    if not re.fullmatch(r"\d{1,3}", text):
        return -1
    return int(text) * (100, 10, 1)[len(text) - 1]


def jpeg_size(data):
    """Width and height from the first start-of-frame marker, or None."""
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        length = int.from_bytes(data[i + 2:i + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2, 0xC3):
            return int.from_bytes(data[i + 7:i + 9], "big"), int.from_bytes(data[i + 5:i + 7], "big")
        i += 2 + length
    return None


def tiff_size(data):
    """Width and height of the first directory of a TIFF block, or None."""
    if data[:4] not in (b"II*\0", b"MM\0*"):
        return None
    order = "little" if data[:2] == b"II" else "big"
    at = int.from_bytes(data[4:8], order)
    count = int.from_bytes(data[at:at + 2], order)
    size = {}
    for i in range(count):
        entry = data[at + 2 + 12 * i:at + 14 + 12 * i]
        tag, kind = int.from_bytes(entry[0:2], order), int.from_bytes(entry[2:4], order)
        if tag in (256, 257):
            size[tag] = int.from_bytes(entry[8:10] if kind == 3 else entry[8:12], order)
    return (size[256], size[257]) if len(size) == 2 else None


def preview(path):
    found = []  # (pixels, text)
    for tag in PREVIEW_TAGS:
        data = subprocess.run(["exiftool", "-b", f"-{tag}", path], capture_output=True).stdout
        size = tiff_size(data) if tag == "ThumbnailTIFF" else (jpeg_size(data) if data[:2] == b"\xff\xd8" else None)
        if not size:
            continue
        if tag == "ThumbnailTIFF":
            kind = "bitmap"
        else:
            kind = "jpeg" if data.rstrip(b"\0")[-2:] == b"\xff\xd9" else "cut jpeg"
        found.append((size[0] * size[1], f"{kind} {size[0]}x{size[1]}"))
    return max(found)[1] if found else "none"


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "manifest.tsv"), newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    for row in rows:
        path = row["path"]
        if path.startswith(LEFT_OUT):
            continue
        full = os.path.join(root, path)
        raw = row["file_type"] not in PLAIN
        tags = grouped(full)
        size = str(tags.get("Composite:ImageSize", "0 0")).split()
        orientation = int(tags.get("IFD0:Orientation", 0) or 0)
        print(f'    {{"{path}", "{capture_text(tags, raw)}", {subsec_ms(tags)}, {orientation}, '
              f'{int(size[0])}, {int(size[1])}, "{preview(full) if raw else "-"}"}},')


if __name__ == "__main__":
    main()
