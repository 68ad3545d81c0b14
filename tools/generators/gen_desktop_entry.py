#!/usr/bin/env python3
"""Writes app/desktop/kelmora.desktop, the desktop's entry for Kelmora.

    gen_desktop_entry.py [--check] [SOURCE_ROOT] [--mime-database XML]

The entry's MIME types are those of the files Kelmora opens: its built-in
RAW extensions (builtinRawMaskText in browse/filelist/base/file_ext_tables.cpp,
JPEG among them), PNG, TIFF and the default HEIF extensions ("HEICExtensions"
in vocab/prefs_default_tables.cpp). Each extension is looked up in the
freedesktop shared MIME database (the package shared-mime-info,
/usr/share/mime/packages/freedesktop.org.xml) by its "*.ext" glob; only
image types are kept, since a few extensions also name other kinds of file.
Extensions the database does not know add nothing.

With --check nothing is written: the exit code is 1 when the entry in the
tree differs from what would be written, 77 when the database is missing.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

MIME_NAMESPACE = "{http://www.freedesktop.org/standards/shared-mime-info}"
DEFAULT_DATABASE = "/usr/share/mime/packages/freedesktop.org.xml"
# Shown on their own whatever the RAW table holds.
STANDALONE = ["png", "tif", "tiff"]

TEMPLATE = """\
# Written by tools/generators/gen_desktop_entry.py from Kelmora's extension
# tables and the shared MIME database; run it again after changing them.
[Desktop Entry]
Type=Application
Name=Kelmora
GenericName=RAW Photo Viewer
Comment=View, judge and cull camera RAW photos
Exec=kelmora %F
Icon=kelmora
Terminal=false
Categories=Graphics;Photography;
Keywords=raw;photo;camera;viewer;culling;
MimeType={mime_types}
"""


def c_string(source, name):
    match = re.search(r"\b" + name + r"\[\]\s*=\s*((?:\s*\"[^\"]*\")+)\s*;", source)
    if not match:
        raise SystemExit("gen_desktop_entry: %s not found" % name)
    return "".join(re.findall(r'"([^"]*)"', match.group(1)))


def extensions(root):
    with open(os.path.join(root, "browse/filelist/base/file_ext_tables.cpp"), encoding="utf-8") as f:
        raw = c_string(f.read(), "builtinRawMaskText")
    with open(os.path.join(root, "vocab/prefs_default_tables.cpp"), encoding="utf-8") as f:
        match = re.search(r'\{"HEICExtensions",\s*"([^"]*)"\}', f.read())
    if not match:
        raise SystemExit("gen_desktop_entry: HEICExtensions not found")
    masks = raw.split() + ["*." + e for e in STANDALONE] + match.group(1).split()
    out = []
    for mask in masks:
        ext = mask.lower()[2:] if mask.startswith("*.") else mask.lower()
        if ext and ext not in out:
            out.append(ext)
    return out


def mime_types(exts, database):
    by_glob = {}
    for mime in ET.parse(database).getroot().iter(MIME_NAMESPACE + "mime-type"):
        for glob in mime.iter(MIME_NAMESPACE + "glob"):
            by_glob.setdefault(glob.get("pattern").lower(), []).append(mime.get("type"))
    types = []
    for ext in exts:
        for t in by_glob.get("*." + ext, []):
            if t.startswith("image/") and t not in types:
                types.append(t)
    return types


def render(root, database):
    return TEMPLATE.format(mime_types="".join(t + ";" for t in mime_types(extensions(root), database)))


def main(argv):
    check = "--check" in argv
    database = DEFAULT_DATABASE
    if "--mime-database" in argv:
        database = argv[argv.index("--mime-database") + 1]
        argv = [a for a in argv if a not in ("--mime-database", database)]
    args = [a for a in argv if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    if not os.path.exists(database):
        print("gen_desktop_entry: no MIME database at %s" % database)
        return 77 if check else 1
    text = render(root, database)
    target = os.path.join(root, "app/desktop/kelmora.desktop")
    if check:
        with open(target, encoding="utf-8") as f:
            if f.read() != text:
                print("gen_desktop_entry: %s is stale; run tools/generators/gen_desktop_entry.py" % target)
                return 1
        return 0
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
