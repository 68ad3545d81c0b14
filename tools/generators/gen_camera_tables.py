#!/usr/bin/env python3
"""Writes the camera tables of the raw library and of the raw processor from
a camera-description XML file.

    python3 tools/generators/gen_camera_tables.py CAMERAS_XML

From the checkout this script lies in, it reads the library's model-name
and model-ID tables (rawlib/core/model_tables.cpp) and writes:

- rawlib/core/camera_tables_data.cpp: the maker table (index, name), the
  colour-matrix rows (maker index, model prefix, black, white, 12
  coefficients) and the sorted list of supported camera names;
- rawlib/core/camera_makers.h: the maker indexes as an enum class, one value
  per index, named after the first maker-table row with that index;
- processing/camera_color_table_data.cpp: the raw processor's camera
  matrices, which read the library's rows;
- tests/rawlib/core/camera_table_cameras.inc: the EXIF make and model (and
  model ID) of each camera the rows are made for, with the row its files
  reach, for the test that runs every row through the library's lookup;
- the list in README.md of the bodies that have no matrix of their own.

The XML lists cameras by the make and model their files write (the EXIF
texts), with the other names they are sold under (aliases) and their
camera-to-XYZ colour matrices (x 10000). The library looks a file's matrix
up by the maker index and model that its normalisation makes of those
texts (camera_names.py follows it), taking the first row whose model is a
prefix of the file's; so every row is written under that normalised name,
and within a maker a longer name comes before any shorter one it begins
with.

The camera list holds the names the cameras are shown under (the XML's
canonical names and aliases) and the few EXTRA_NAMES. The README lists the
bodies whose files carry no matrix that have no row of their own, and what
they render through instead (raw colour, or the row of another body whose
name begins theirs); the camera-table test checks that list against the
library.

Black and white levels stay 0 in the rows made from the XML: its levels are
given in the scale of another decoder's output, not in the raw values our
loaders produce, so the file's own levels decide. The few rows the library
fixes itself (FIXED_ROWS) set their levels.

The processor keeps one matrix per camera model (its canonical name, not its
aliases) of the makers in PROCESSOR_MAKERS, under the same normalised name
(the processor compares whole normalised names). A model whose matrix a
library row holds is written as that row's index; only the matrices no row
holds, the processor's own fixes (PROCESSOR_OWN_ROWS), are written in full.
"""
import hashlib
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from camera_names import MAKERS, Normaliser, maker_name  # noqa: E402

CHECKOUT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATOR = "tools/generators/gen_camera_tables.py"
OUT_LIBRARY = "rawlib/core/camera_tables_data.cpp"
OUT_MAKERS = "rawlib/core/camera_makers.h"
OUT_PROCESSOR = "processing/camera_color_table_data.cpp"
OUT_CAMERAS = "tests/rawlib/core/camera_table_cameras.inc"
README = "README.md"
README_BEGIN = "<!-- Bodies without a colour matrix of their own: written by %s. -->" % GENERATOR
README_END = "<!-- End of the bodies without a colour matrix of their own. -->"

# Rows the library fixes itself: (maker index, model, black, white, first
# coefficients the XML's matrix must begin with). A row whose matrix the XML
# lacks is left out, since a partial matrix would give wrong colours.
FIXED_ROWS = [
    (43, "COOLPIX P330", -200, 0, [10321, -3920, -931]),
]

# Names of the camera list that the camera descriptions do not hold.
EXTRA_NAMES = ["Apple iPad Pro", "Zenit M"]

# Bodies the library opens that the camera descriptions do not hold and
# that have no matrix: (EXIF make, EXIF model, display name).
EXTRA_BODIES = [
    ("Apple", "QuickTake 100", "Apple QuickTake 100"),
    ("Apple", "QuickTake 150", "Apple QuickTake 150"),
    ("Apple", "QuickTake 200", "Apple QuickTake 200"),
]

# The makers whose cameras the processor's table covers.
PROCESSOR_MAKERS = [7, 8, 15, 18, 24, 29, 31, 32, 43, 45, 46, 47, 49, 50, 54, 56, 59, 60, 63, 68, 71]

# (maker index, model, 12 coefficients): matrices the processor keeps as they
# stand, in place of the XML's matrix of that model or beside them.
PROCESSOR_OWN_ROWS = [
    (7, "RPi IMX219", [5302, 1083, -728, -5320, 14112, 1699, -863, 2371, 5136, 0, 0, 0]),
    (8, "EOS 5D Mark IV", [5057, 183, -501, -4347, 10872, 2839, -1583, 2981, 5821, 0, 0, 0]),
    (63, "ZV-E1", [5071, -937, -199, -4565, 11311, 2799, -1543, 2511, 5799, 0, 0, 0]),
]


def maker_index_of_name(make):
    """The maker-table row whose name occurs in a display make (the XML's
    ID make), as the library's name search finds it."""
    index, _, _ = Normaliser.simplify(make, "")
    return index


def strip_maker(model, make):
    """The model without a leading maker name."""
    for word in {make, make.split()[0]}:
        if model.lower().startswith(word.lower() + " "):
            return model[len(word) + 1:]
    return model


def matrix_of(cam):
    rows = cam.findall("./ColorMatrices/ColorMatrix/ColorMatrixRow")
    if not rows:
        return None
    rows.sort(key=lambda r: int(r.get("plane")))
    coeffs = []
    for r in rows[:4]:
        values = [int(v) for v in r.text.split()]
        if len(values) != 3:
            return None
        coeffs += values
    return coeffs + [0] * (12 - len(coeffs))


class Camera:
    """One camera description: the names its files write and the names it is
    shown under."""

    def __init__(self, cam, order):
        self.order = order
        self.exif_make = cam.get("make")
        self.exif_model = cam.get("model")
        self.matrix = matrix_of(cam)
        self.supported = cam.get("supported", "yes") != "no"
        mode = cam.get("mode") or ""
        # DNG files carry their own matrices; CHDK dumps are headerless files
        # the library does not open as raw.
        self.own_matrix_in_file = mode == "dng"
        self.headerless = mode.startswith("chdk")
        make = maker_name(maker_index_of_name(self.exif_make)) or self.exif_make
        file_model = strip_maker(self.exif_model, self.exif_make)
        ident = cam.find("ID")
        self.display_names = []
        if ident is not None and ident.get("make") and ident.get("model"):
            make = ident.get("make")
            self.display_names.append((make, ident.get("model")))
        else:
            self.display_names.append((make, file_model))
        # The name the camera list shows it under.
        self.title = " ".join(self.display_names[0])
        # The EXIF models of the camera: its own and those of its aliases.
        self.exif_models = [self.exif_model]
        for alias in cam.findall("./Aliases/Alias"):
            alias_model = alias.get("id") or strip_maker((alias.text or "").strip(), make)
            if alias_model:
                self.display_names.append((make, alias_model))
            text = (alias.text or "").strip() or alias.get("id")
            if text and text not in self.exif_models:
                self.exif_models.append(text)
        self.canonical_model = self.display_names[0][1]


class Identity:
    """A make and model a camera's files write, with the model ID of their
    maker notes (0 when none), and the maker index and model the library's
    lookup receives for them."""

    def __init__(self, camera, exif_model, model_id, rank, names):
        self.camera = camera
        self.exif_make = camera.exif_make
        self.exif_model = exif_model
        self.model_id = model_id
        self.rank = rank
        self.maker, self.model = names.normalise(camera.exif_make, exif_model, model_id)

    def key(self):
        return (self.maker, self.model.lower())


def identities(camera, names):
    """The identities of a camera, ranked: its own EXIF model, then those of
    its aliases, each with the body's model ID; then the same without it
    (files that carry none, such as converted ones)."""
    index, _, simple = names.simplify(camera.exif_make, camera.exif_model)
    model_id = names.model_id(index, camera.canonical_model) or names.model_id(index, simple)
    out = []
    for with_id in ([True, False] if model_id else [False]):
        for i, exif_model in enumerate(camera.exif_models):
            rank = (0 if with_id or not model_id else 2) + (0 if i == 0 else 1)
            out.append(Identity(camera, exif_model, model_id if with_id else 0, rank, names))
    return out


def lookup(rows, maker, model):
    """The index of the first row of the maker whose prefix begins the
    model, as the library's lookup takes it; None when there is none."""
    for i, r in enumerate(rows):
        if r["maker"] == maker and (not r["prefix"] or model.lower().startswith(r["prefix"].lower())):
            return i
    return None


def build(cameras, names):
    """The colour rows in table order, the identities each row is made for
    or reached by (with its row), and the bodies without a row of their own
    (identity, row they reach or None)."""
    ranked = sorted((ident for cam in cameras if cam.matrix for ident in identities(cam, names)),
                    key=lambda ident: (ident.rank, ident.camera.order))
    rows = {}
    for ident in ranked:
        key = ident.key()
        if not ident.maker or not ident.model:
            continue
        row = rows.get(key)
        if row is None:
            rows[key] = {"maker": ident.maker, "prefix": ident.model, "black": 0, "white": 0,
                         "matrix": ident.camera.matrix, "holder": ident.camera, "reached_by": []}
        elif row["matrix"] != ident.camera.matrix:
            print("note: %s %s takes the row of %s" % (ident.exif_make, ident.exif_model, row["holder"].title))
        rows[key]["reached_by"].append(ident)
    for index, model, black, white, first in FIXED_ROWS:
        row = rows.get((index, model.lower()))
        if row is not None and row["matrix"][:len(first)] == first:
            row["black"], row["white"] = black, white
    # Maker name order; within a maker, descending model order puts every
    # longer name before a shorter one it begins with.
    table = []
    for maker in sorted({r["maker"] for r in rows.values()}, key=lambda i: maker_name(i).lower()):
        group = [r for r in rows.values() if r["maker"] == maker]
        group.sort(key=lambda r: r["prefix"].lower(), reverse=True)
        table += group

    # Bodies whose files carry no matrix and that have no row of their own.
    missing = {}
    bodies = [(ident, cam.title) for cam in cameras
              if not cam.matrix and not cam.own_matrix_in_file and not cam.headerless
              for ident in identities(cam, names)[:1]]
    for make, model, title in EXTRA_BODIES:
        extra = Camera(ET.fromstring('<Camera make="%s" model="%s"/>' % (make, model)), len(cameras))
        extra.title = title
        bodies.append((identities(extra, names)[0], title))
    for ident, title in bodies:
        if ident.key() in rows or ident.key() in missing:
            continue
        missing[ident.key()] = (ident, title, lookup(table, ident.maker, ident.model))
    return table, sorted(missing.values(), key=lambda m: m[1].lower())


def camera_names(cameras):
    """The display names of the camera list, sorted by maker and model:
    every camera of the descriptions but the headerless dumps they mark as
    not supported (their marks are another decoder's; this library opens
    the other bodies so marked, the CR3 ones among them)."""
    names = set()
    for cam in cameras:
        if cam.supported or not cam.headerless:
            names.update(cam.display_names)
    shown = {make + " " + model for make, model in names} | set(EXTRA_NAMES)
    # Case-insensitive order; names that differ only in case keep a fixed order.
    return ["Adobe Digital Negative (DNG)"] + sorted(shown, key=lambda n: (n.lower(), n))


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def enum_name(name):
    """A C++ identifier for a maker name: "Phase One" gives Phase_One."""
    return "".join(ch if ch.isalnum() else "_" for ch in name)


def made_from(data):
    return ["// Generated by %s from the camera" % GENERATOR,
            "// descriptions %s (SHA-256 %s)" % (data["name"], data["sha256"]),
            "// and the model tables of rawlib/core/model_tables.cpp; do not edit by hand."]


def write_file(rel, lines):
    with open(os.path.join(CHECKOUT, rel), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def write_makers():
    lines = [
        "#pragma once",
        "// Generated by %s from the maker list of" % GENERATOR,
        "// tools/generators/camera_names.py; do not edit by hand.",
        "//",
        "// The maker indexes of the maker table (kMakerTable in camera_tables.h),",
        "// one value per index, named after the first row with that index.",
        "",
        "enum class corvid_maker : int {",
        "  unknown = 0,",
    ]
    seen = set()
    for index, name in sorted(MAKERS, key=lambda m: m[0]):
        if index in seen:
            continue
        seen.add(index)
        lines.append("  %s = %d," % (enum_name(name), index))
    lines += ["};"]
    write_file(OUT_MAKERS, lines)


def write_library(data, table, names):
    lines = made_from(data) + [
        "// Colour rows are keyed by the maker index and model the library's",
        "// normalisation gives the camera's files.",
        '#include "rawlib/core/camera_tables.h"',
        "",
        "#include <iterator>",
        "",
        "const corvid_maker_row_t kMakerTable[] = {",
    ]
    for index, name in MAKERS:
        lines.append("  {%d, %s}," % (index, c_string(name)))
    lines += ["};", "const size_t kMakerTableCount = std::size(kMakerTable);", "",
              "const adobe_coeff_row_t kColourMatrixRows[] = {"]
    for r in table:
        lines.append("  {%d, %s, %d, %d, {%s}}," % (r["maker"], c_string(r["prefix"]), r["black"], r["white"],
                                                   ", ".join(str(v) for v in r["matrix"])))
    lines += ["};", "const size_t kColourMatrixRowCount = std::size(kColourMatrixRows);", "",
              "const char* const kCameraList[] = {"]
    lines += ["  %s," % c_string(n) for n in names]
    lines += ["  nullptr,", "};", "const size_t kCameraListCount = std::size(kCameraList) - 1;"]
    write_file(OUT_LIBRARY, lines)


def write_cameras(data, table, missing):
    """The test's list of cameras: EXIF make, model and model ID; the row
    their files reach (maker index and prefix) and that row's camera, or
    maker 0 and the body's own name for a body without a row of its own."""
    lines = made_from(data) + [
        "// Included by camera_tables_test.cpp: the cameras the colour rows are",
        "// made for, as their files name them, with the row each reaches and",
        "// that row's camera; then the bodies without a row of their own.",
        "// clang-format off",
        "const table_camera_t kTableCameras[] = {",
    ]
    seen = set()
    for r in table:
        for ident in r["reached_by"]:
            entry = (ident.exif_make, ident.exif_model, ident.model_id)
            if entry in seen:
                continue
            seen.add(entry)
            lines.append("  {%s, %s, 0x%X, %d, %s, %s}," % (
                c_string(ident.exif_make), c_string(ident.exif_model), ident.model_id, r["maker"],
                c_string(r["prefix"]), c_string(r["holder"].title)))
    for ident, title, _ in missing:
        lines.append("  {%s, %s, 0x%X, 0, nullptr, %s}," % (
            c_string(ident.exif_make), c_string(ident.exif_model), ident.model_id, c_string(title)))
    lines += ["};", "// clang-format on"]
    write_file(OUT_CAMERAS, lines)


def readme_lines(table, missing):
    raw = [title for _, title, row in missing if row is None]
    older = [(title, table[row]["holder"].title) for _, title, row in missing if row is not None]
    lines = [
        README_BEGIN,
        "- Colour matrices: a raw file that carries no colour matrix of its own",
        "  (every kind but DNG) renders through its camera's row of the",
        "  colour-matrix table, made from a public list of camera descriptions.",
        "  That list holds no matrix for these bodies, so they have no row of",
        "  their own. In raw colour (the sensor's colours, without a conversion):",
    ]
    lines += ["  - %s" % t for t in raw]
    lines += ["  Through the matrix of another body whose name begins theirs:"]
    lines += ["  - %s: that of the %s" % (t, o) for t, o in older]
    lines += [README_END]
    return lines


def write_readme(table, missing):
    path = os.path.join(CHECKOUT, README)
    with open(path, encoding="utf-8") as f:
        text = f.read().split("\n")
    begin, end = text.index(README_BEGIN), text.index(README_END)
    text[begin:end + 1] = readme_lines(table, missing)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(text))


def build_processor(cameras, names, table):
    """The processor's rows, in its order: (maker index, model, matrix, index
    of the library row that holds the matrix or None)."""
    keep = set(PROCESSOR_MAKERS)
    rows = {}
    for cam in cameras:
        if not cam.matrix:
            continue
        ident = identities(cam, names)[0]
        if ident.maker not in keep or not ident.model or ident.key() in rows:
            continue
        rows[ident.key()] = (ident.maker, ident.model, cam.matrix)
    for index, model, coeffs in PROCESSOR_OWN_ROWS:
        rows[(index, model.lower())] = (index, model, coeffs)
    at = {(r["maker"], r["prefix"].lower()): i for i, r in enumerate(table)}
    out = []
    for index, model, matrix in sorted(rows.values(), key=lambda r: (PROCESSOR_MAKERS.index(r[0]), r[1].lower())):
        i = at.get((index, model.lower()))
        out.append((index, model, matrix, i if i is not None and table[i]["matrix"] == matrix else None))
    return out


def write_processor(data, rows, table):
    lines = made_from(data) + [
        '#include "processing/camera_color_table.h"',
        "",
        "#include <iterator>",
        "",
        "const camera_color_own_row_t cameraOwnColorRows[] = {",
    ]
    for index, model, m, found in rows:
        if found is None:
            lines.append("    {%d, %s, {%s}}," % (index, c_string(model), ", ".join(str(v) for v in m)))
    lines += ["};", "const size_t cameraOwnColorRowCount = std::size(cameraOwnColorRows);", "",
              "const camera_color_row_t cameraColorTable[] = {"]
    for index, model, m, found in rows:
        if found is not None:
            same = table[found]["prefix"] == model
            lines.append("    {%d, %s}," % (found, "nullptr" if same else c_string(model)))
    lines += ["};", "const size_t cameraColorTableCount = std::size(cameraColorTable);"]
    write_file(OUT_PROCESSOR, lines)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    data = {"name": os.path.basename(sys.argv[1]), "sha256": hashlib.sha256(raw).hexdigest()}
    root = ET.fromstring(raw)
    names = Normaliser(os.path.join(CHECKOUT, "rawlib/core/model_tables.cpp"))
    cameras = [Camera(cam, i) for i, cam in enumerate(root.findall("Camera"))]
    table, missing = build(cameras, names)
    shown = camera_names(cameras)
    write_library(data, table, shown)
    write_makers()
    write_cameras(data, table, missing)
    write_readme(table, missing)
    processor = build_processor(cameras, names, table)
    write_processor(data, processor, table)
    print("%d colour rows, %d camera names, %d processor rows (%d of its own), "
          "%d bodies without a row of their own (%d in raw colour)" %
          (len(table), len(shown), len(processor), sum(r[3] is None for r in processor), len(missing),
           sum(m[2] is None for m in missing)))


if __name__ == "__main__":
    main()
