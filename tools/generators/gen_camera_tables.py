#!/usr/bin/env python3
"""Writes the camera tables of the raw library and of the raw processor from
a camera-description XML file.

    gen_camera_tables.py CAMERAS_XML OUTPUT_CPP MAKERS_H PROCESSOR_CPP

The XML lists cameras with canonical maker and model names, aliases and
camera-to-XYZ colour matrices (x 10000). From it and the maker list below
this script writes, into OUTPUT_CPP:

- the maker table (index, name), in the order of MAKERS;
- the colour-matrix rows (maker index, model prefix, black, white, 12
  coefficients), ordered by maker name and, within a maker, so that a longer
  model name comes before any shorter name it begins with (first match wins);
- the sorted list of supported camera display names ("maker model");

into MAKERS_H the maker indexes as an enum class, one value per index,
named after the first row with that index; and into PROCESSOR_CPP the raw
processor's camera matrices, which read the library's rows.

Black and white levels stay 0 in the rows made from the XML: its levels are
given in the scale of another decoder's output, not in the raw values our
loaders produce, so the file's own levels decide. The few rows the library
fixes itself (FIXED_ROWS) replace or join the generated ones.

The processor keeps one matrix per camera model (its canonical name, not its
aliases) of the makers in PROCESSOR_MAKERS, named by the model as the
library's normaliser leaves it (the processor compares whole normalised
names). A model whose matrix a library row of the same maker holds under
that name, or under the camera's canonical name, is written as that row's
index; only the matrices no such row holds, among them the processor's own
fixes (PROCESSOR_OWN_ROWS), are written out in full.
"""
import sys
import xml.etree.ElementTree as ET

# The library's maker table, in its order (index, name).
MAKERS = [
    (1, "AgfaPhoto"), (3, "Apple"), (7, "Broadcom"), (8, "Canon"), (9, "Casio"), (10, "CINE"),
    (16, "Epson"), (18, "Fujifilm"), (36, "Mamiya"), (41, "Motorola"), (29, "Kodak"), (30, "Konica"),
    (40, "Minolta"), (32, "Leica"), (43, "Nikon"), (44, "Nokia"), (45, "Olympus"), (78, "OM Digital"),
    (56, "Ricoh"), (49, "Pentax"), (50, "Phase One"), (50, "PhaseOne"), (59, "Samsung"), (60, "Sigma"),
    (61, "Sinar"), (63, "Sony"), (69, "YI"), (2, "Alcatel"), (4, "Aptina"), (5, "AVT"), (6, "Baumer"),
    (11, "Clauss"), (12, "Contax"), (13, "Creative"), (14, "DJI"), (17, "Foculus"), (19, "Generic"),
    (20, "Gione"), (21, "GITUP"), (24, "Hasselblad"), (25, "HTC"), (26, "I_Mobile"), (27, "Imacon"),
    (73, "ISG"), (28, "JK Imaging"), (31, "Leaf"), (33, "Lenovo"), (34, "LG"), (35, "Logitech"),
    (37, "Matrix"), (38, "Meizu"), (39, "Micron"), (42, "NGM"), (46, "OmniVison"), (47, "Panasonic"),
    (52, "Photron"), (53, "Pixelink"), (54, "Polaroid"), (57, "Rollei"), (58, "RoverShot"), (62, "SMaL"),
    (64, "ST Micro"), (65, "THL"), (67, "Xiaomi"), (68, "Xiayi"), (70, "Yuneec"), (15, "DxO"), (55, "Red"),
    (51, "Photo Control"), (22, "Google"), (23, "GoPro"), (48, "Parrot"), (71, "Zeiss"), (72, "OnePlus"),
    (74, "Vivo"), (75, "HMD Global"), (76, "Huawei"), (77, "RaspberryPi"),
]
# Makes the name search cannot place.
MAKE_ALIASES = {"om system": 78, "eastman kodak company": 29, "lge": 34, "seiko epson corp.": 16,
                "creo/leaf": 31, "konica minolta": 40}

# Rows the library fixes itself: (maker index, prefix, black, white, first
# coefficients or None to take the XML's). A row whose matrix the XML lacks
# is left out, since a partial matrix would give wrong colours.
FIXED_ROWS = [
    (43, "COOLPIX P330", -200, 0, [10321, -3920, -931]),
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


def maker_index(make):
    low = make.lower()
    if low in MAKE_ALIASES:
        return MAKE_ALIASES[low]
    for index, name in MAKERS:
        if name.lower() in low:
            return index
    return 0


def maker_name(index):
    for i, name in MAKERS:
        if i == index:
            return name
    return None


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


def identities(cam):
    """(make, model, display) for the camera as files name it, under its
    canonical name and under each alias; display marks the names shown in
    the camera list."""
    file_make = cam.get("make")
    make = maker_name(maker_index(file_make)) or file_make
    file_model = strip_maker(cam.get("model"), file_make)
    ident = cam.find("ID")
    names = []
    if ident is not None and ident.get("make") and ident.get("model"):
        make = ident.get("make")
        names.append((make, ident.get("model"), True))
        names.append((make, file_model, False))
    else:
        names.append((make, file_model, True))
    for alias in cam.findall("./Aliases/Alias"):
        alias_model = alias.get("id") or strip_maker((alias.text or "").strip(), make)
        if alias_model:
            names.append((make, alias_model, True))
    return names


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def build(root):
    rows = {}
    names = set()
    for cam in root.findall("Camera"):
        supported = cam.get("supported", "yes") != "no"
        matrix = matrix_of(cam)
        for make, model, display in identities(cam):
            if supported and display:
                names.add((make, model))
            index = maker_index(make)
            key = (index, model.lower())
            if matrix and index and key not in rows:
                rows[key] = [index, model, 0, 0, matrix]
    for index, prefix, black, white, first in FIXED_ROWS:
        row = rows.get((index, prefix.lower()))
        if row is None or row[4][:len(first)] != first:
            continue
        row[2], row[3] = black, white
    return rows, names


def ordered(rows):
    # Maker name order; within a maker, descending model order puts every
    # longer name before a shorter one it begins with.
    out = []
    for maker in sorted({r[0] for r in rows.values()}, key=lambda i: maker_name(i).lower()):
        group = [r for r in rows.values() if r[0] == maker]
        group.sort(key=lambda r: r[1].lower(), reverse=True)
        out += group
    return out


def normalised_model(index, make, model):
    """The model as the library's normaliser leaves it for that maker: no
    leading maker name, no FinePix prefix, no "Digital Camera" words."""
    model = model.strip()
    if index in (29, 32):
        for cut in (" DIGITAL CAMERA", "FILE VERSION"):
            pos = model.upper().find(cut) if cut.startswith(" ") else model.find(cut)
            if pos >= 0:
                model = model[:pos].rstrip()
                break
    if model.lower().startswith(make.lower() + " "):
        model = model[len(make) + 1:]
    if index == 18 and model.startswith("FinePix"):
        model = model[7:].lstrip(" ")
    if index in (29, 30) and model.startswith("Digital Camera "):
        model = model[15:]
    return model


def build_processor(root, library):
    """The processor's rows, in its order: (maker index, model, matrix, index
    of the library row that holds the matrix or None). `library` is the
    library's colour table in its written order."""
    keep = set(PROCESSOR_MAKERS)
    rows = {}
    for cam in root.findall("Camera"):
        matrix = matrix_of(cam)
        if not matrix:
            continue
        make, canonical, _ = identities(cam)[0]
        index = maker_index(make)
        if index not in keep:
            continue
        model = normalised_model(index, maker_name(index), canonical)
        key = (index, model.lower())
        if model and key not in rows:
            rows[key] = (index, model, matrix, canonical)
    for index, model, coeffs in PROCESSOR_OWN_ROWS:
        rows[(index, model.lower())] = (index, model, coeffs, model)
    at = {(r[0], r[1].lower()): i for i, r in enumerate(library)}
    out = []
    for index, model, matrix, canonical in sorted(
            rows.values(), key=lambda r: (PROCESSOR_MAKERS.index(r[0]), r[1].lower())):
        found = None
        for name in (model, canonical):
            i = at.get((index, name.lower()))
            if i is not None and library[i][4] == matrix:
                found = i
                break
        out.append((index, model, matrix, found))
    return out


def enum_name(name):
    """A C++ identifier for a maker name: "Phase One" gives Phase_One."""
    return "".join(ch if ch.isalnum() else "_" for ch in name)


def write_makers(out_path):
    lines = [
        "#pragma once",
        "// Generated by tools/generators/gen_camera_tables.py from its maker list;",
        "// do not edit by hand.",
        "//",
        "// The maker indexes of the maker table (_maker_table in camera_tables.h),",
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
    lines += ["};", ""]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def write(out_path, rows, names):
    lines = [
        "// Generated by tools/generators/gen_camera_tables.py from the camera",
        "// description file and its maker list; do not edit by hand.",
        '#include "rawlib/core/camera_tables.h"',
        "",
        "#include <iterator>",
        "",
        "const corvid_maker_row_t _maker_table[] = {",
    ]
    for index, name in MAKERS:
        lines.append("  {%d, %s}," % (index, c_string(name)))
    lines += ["};", "const size_t _maker_table_count = std::size(_maker_table);", "",
              "const adobe_coeff_row_t _adobe_coeff_table[] = {"]
    for index, model, black, white, m in rows:
        lines.append("  {%d, %s, %d, %d, {%s}}," % (index, c_string(model), black, white,
                                                   ", ".join(str(v) for v in m)))
    lines += ["};", "const size_t _adobe_coeff_count = std::size(_adobe_coeff_table);", "",
              "const char* const _camera_list[] = {", '  "Adobe Digital Negative (DNG)",']
    # Case-insensitive order; names that differ only in case keep a fixed order.
    for make, model in sorted(names, key=lambda n: (n[0].lower(), n[1].lower(), n[0], n[1])):
        lines.append("  %s," % c_string(make + " " + model))
    lines += ["  nullptr,", "};", "const size_t _camera_list_count = std::size(_camera_list) - 1;", ""]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def write_processor(out_path, rows, library):
    lines = [
        "// Generated by tools/generators/gen_camera_tables.py from the camera",
        "// description file; do not edit by hand.",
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
            same = library[found][1] == model
            lines.append("    {%d, %s}," % (found, "nullptr" if same else c_string(model)))
    lines += ["};", "const size_t cameraColorTableCount = std::size(cameraColorTable);", ""]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    root = ET.parse(sys.argv[1]).getroot()
    rows, names = build(root)
    library = ordered(rows)
    write(sys.argv[2], library, names)
    write_makers(sys.argv[3])
    processor = build_processor(root, library)
    write_processor(sys.argv[4], processor, library)
    print("%d colour rows, %d camera names, %d processor rows (%d of its own)" %
          (len(rows), len(names) + 1, len(processor), sum(r[3] is None for r in processor)))


if __name__ == "__main__":
    main()
