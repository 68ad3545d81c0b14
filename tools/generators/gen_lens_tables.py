#!/usr/bin/env python3
"""Writes the lens tables keyed by the makers' lens IDs as C++.

    gen_lens_tables.py [MODULES_DIR] OUTPUT_CPP

Run by hand; its output, exif/lens_tables_ids.cpp, is committed:

    python3 tools/generators/gen_lens_tables.py exif/lens_tables_ids.cpp

The lens-ID-to-name lists are public facts. This script takes them from
the Perl modules of Debian's libimage-exiftool-perl (MODULES_DIR, by default
/usr/share/perl5/Image/ExifTool, as `apt-get install libimage-exiftool-perl`
puts them). That package is a data source for this script only: neither the
build nor the tests need it, so it is in no install list. The modules are
read as text and their hash literals parsed; nothing of them is executed.

    table              module         list
    canonLenses        Canon.pm       %canonLensTypes
    canonRFLenses      Canon.pm       PrintConv of the RFLensType tag
    nikonFLenses       Nikon.pm       %nikonLensIDs
    minoltaALenses     Minolta.pm     %minoltaLensTypes
    sonyELenses        Sony.pm        %sonyLensTypes2
    pentaxLenses       Pentax.pm      %pentaxLensTypes
    sigmaLenses        Sigma.pm       %sigmaLensTypes
    fourThirdsLenses   Olympus.pm     %olympusLensTypes
    leicaMLenses       Panasonic.pm   %leicaLensTypes

Each source key becomes the lens ID the raw library computes from the maker
notes, and a decimal suffix (".1", ".2" ...) the variant number of a further
lens sharing that ID:

- Canon, Minolta/Sony A, Sony E: the decimal lens type.
- Nikon: the eight hex bytes (lens ID number, f-stops, shortest and longest
  focal length, largest aperture at each end, MCU version, lens type) as one
  big-endian 64-bit number.
- Pentax: "series number" as series * 256 + number.
- Sigma: the hexadecimal lens type (decimal keys with a suffix are the same
  number written in decimal).
- Four Thirds: three hex bytes "a bb cc" as a * 65536 + bb * 256 + cc.
- Leica M: the stored value's upper bits N give N * 256; a key "N M" also
  names the lower two bits M and is matched on the whole ID (variant 1),
  a key "N" on the ID without its low eight bits (variant 0). Names are
  written the way the maker writes them in its files ("Summilux-M
  1:1.4/35"), since a lens reporting ID 2 is found by its name.

A name "A or B" (A naming a lens with its focal length) is the lens A for
the ID; B is a further variant when it names a lens of another focal range
than the ID's other variants already give, and is dropped when it only names
a maker ("or Sigma Lens", "or Other Lens"). A name without a focal length
("Sony LA-EA1 or Sigma MC-11 Adapter") stays whole. Ranges and largest
apertures come from the name (whole millimetres, as the tables store them);
a teleconverter named after a "+" multiplies both, except on the Canon IDs
whose lens has the converter built in (lens identification divides that
factor out itself). A Nikon name without them takes them from its ID bytes.

The rows each table keeps from the program's own description (KEPT_ROWS)
win where the source gives the same lens: the same ID and name (blanks and
case ignored) or the same ID and variant. The tables without a public source
(the cameras with a built-in lens, the Fujifilm X short names) and the short
tables that the lens rules index directly (L-mount, Ricoh modules, Samsung
NX, Pentax Q) are written by hand in the other lens_tables_*.cpp files.
"""
import math
import os
import re
import sys

MODULES_DIR = "/usr/share/perl5/Image/ExifTool"

NONE = (1 << 64) - 1  # the ID of a closing row
SONY_CLOSING_VARIANT = 65520

# Lens-maker codes of the Canon rows (33 marks Sigma, which the lens rules
# use to narrow the search for "Art", "Sports" and "Contemporary" lenses).
CANON_MAKER_CODES = [("Canon", 6), ("Sigma", 33), ("Zeiss", 43), ("Carl Zeiss", 43), ("Milvus", 43)]

# Canon lens IDs whose lens has its converter built in: lens identification
# divides the reported range by the factor, so their rows keep the lens's own.
CANON_BUILT_IN_CONVERTER = {166, 181, 187, 225, 243, 252, 499, 167, 182, 184, 188, 226, 244, 253, 189, 227, 245}


class Row:
    def __init__(self, lens_id, variant, min_focal, max_focal, ap_min, ap_max, name, maker=0):
        self.id, self.variant = lens_id, variant
        self.min_focal, self.max_focal = min_focal, max_focal
        self.ap_min, self.ap_max = ap_min, ap_max
        self.name, self.maker = name, maker


# The rows the program's description of the tables gives; they win over the
# source's rows for the same lens.
KEPT_ROWS = {
    "canonRFLenses": [
        Row(0x0, 0, 0, 0, 0, 0, "n/a"),
        Row(0x101, 0, 50, 50, 1.2, 1.2, "Canon RF 50mm F1.2L USM"),
        Row(0x102, 0, 24, 105, 4, 4, "Canon RF 24-105mm F4L IS USM"),
        Row(0x13B, 0, 10, 18, 4.5, 6.3, "Canon RF-S 10-18mm F4.5-6.3 IS STM"),
    ],
    "canonLenses": [
        Row(1, 0, 50, 50, 1.8, 1.8, "Canon EF 50mm f/1.8", 6),
        Row(2, 0, 28, 28, 2.8, 2.8, "Canon EF 28mm f/2.8", 6),
        Row(2, 1, 24, 24, 2.8, 2.8, "Sigma 24mm f/2.8 Super Wide II", 33),
        Row(0x2F, 2, 35, 35, 2, 2, "Milvus 2/35 ZE", 43),
        Row(0x2F, 3, 50, 50, 2, 2, "Milvus 2/50M ZE", 43),
        Row(0x2F, 4, 135, 135, 2, 2, "Milvus 2/135 ZE", 43),
        Row(0xEEFE, 56, 2400, 2400, 16, 16, "Canon RF 1200mm F8L IS USM +RF2x", 6),
    ],
    "leicaMLenses": [
        Row(0x600, 1, 35, 35, 1.4, 1.4, "Summilux-M 1:1.4/35"),
        Row(0x1001, 1, 16, 16, 4, 4, "Tri-Elmar-M 1:4/16-18-21 ASPH. @16mm"),
        Row(0x1002, 1, 18, 18, 4, 4, "Tri-Elmar-M 1:4/16-18-21 ASPH. @18mm"),
        Row(0x3A00, 0, 75, 75, 1.25, 1.25, "Noctilux-M 1:1.25/75 ASPH."),
    ],
    "nikonFLenses": [
        Row(0x1, 0, 0, 0, 0, 0, "Non-chipped lens"),
        Row(0x361C2D343C0006, 0, 11, 18, 4.5, 5.6, "Tamron SP AF 11-18mm f/4.5-5.6 Di II LD ASL (IF) (A13)"),
        Row(0xFF402D802C404B06, 0, 18, 200, 3.5, 6.3, "Sigma 18-200mm F3.5-6.3 DC"),
    ],
    "sigmaLenses": [
        Row(0x10, 0, 50, 50, 2.8, 2.8, "Sigma 50mm F2.8 EX DG MACRO"),
        Row(0x10, 1, 70, 70, 2.8, 2.8, "Sigma 70mm F2.8 EX DG MACRO"),
        Row(0x10, 2, 105, 105, 2.8, 2.8, "Sigma 105mm F2.8 EX DG MACRO"),
        Row(0xA100, 0, 24, 70, 2.8, 2.8, "Sigma 24-70mm F2.8 DG MACRO"),
    ],
    "sonyELenses": [
        Row(0x0, 0, 0, 0, 0, 0, "Unknown E-mount lens or other lens"),
        Row(0x8015, 0, 24, 24, 1.8, 1.8, "Sony Sonnar T* E 24mm F1.8 ZA"),
        Row(0x8015, 1, 50, 50, 1.4, 1.4, "Samyang AF 50mm F1.4 FE"),
        Row(0xC93E, 0, 135, 135, 1.8, 1.8, "Samyang AF 135mm F1.8"),
    ],
    "minoltaALenses": [
        Row(0x0, 0, 28, 85, 3.5, 4.5, "Minolta AF 28-85mm F3.5-4.5 New"),
        Row(0x1, 0, 80, 200, 2.8, 2.8, "Minolta AF 80-200mm F2.8 HS-APO G"),
        Row(0xFFFF, 103, 58, 58, 2, 2, "Helios 44-2 58mm F2.0"),
    ],
    "fourThirdsLenses": [
        Row(0x0, 0, 0, 0, 0, 0, "None or Unknown"),
        Row(0x100, 0, 50, 50, 2, 2, "Zuiko Digital ED 50mm F2.0 Macro"),
        Row(0x22510, 0, 42, 42, 1.7, 1.7, "Lumix G 42.5mm F1.7 ASPH. Power OIS (H-HS043)"),
        Row(0x240110, 0, 50, 50, 2.8, 2.8, "Venus Optics Laowa 50mm F2.8 2x Macro"),
    ],
    "pentaxLenses": [
        Row(0x0, 0, 0, 0, 0, 0, "M-42 or No Lens"),
        Row(0x100, 0, 0, 0, 0, 0, "K or M Lens"),
        Row(0x3FF, 7, 55, 200, 4, 5.6, "Sigma 55-200mm F4-5.6 DC"),
        Row(0x403, 0, 43, 43, 1.9, 1.9, "smc PENTAX-FA 43mm F1.9 Limited"),
        Row(0x3603, 0, 43, 43, 1.9, 1.9, "HD PENTAX-FA 43mm F1.9 Limited"),
        Row(0x3618, 0, 77, 77, 1.8, 1.8, "HD PENTAX-FA 77mm F1.8 Limited"),
    ],
}


# ---- reading Perl hash literals as data ----

TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>\#[^\n]*)
  | (?P<pod>^=[a-z]\w*.*?^=cut[^\n]*)
  | (?P<sq>'(?:[^'\\]|\\.)*')
  | (?P<dq>"(?:[^"\\]|\\.)*")
  | (?P<q>qq?\s*\{)
  | (?P<arrow>=>)
  | (?P<comma>,)
  | (?P<open>[(\[{])
  | (?P<close>[)\]}])
  | (?P<number>-?(?:0x[0-9A-Fa-f]+|\d+(?:\.\d+)?))
  | (?P<word>[\\&%$@]*[A-Za-z_][\w:]*)
  | (?P<other>.)
""", re.VERBOSE | re.MULTILINE | re.DOTALL)


class Token:
    def __init__(self, kind, text):
        self.kind, self.text = kind, text

    def value(self):
        if self.kind == "sq":
            return re.sub(r"\\([\\'])", r"\1", self.text[1:-1])
        if self.kind == "dq":
            body = self.text[1:-1]
            if re.search(r"(?<!\\)[$@]", body):
                raise ValueError("interpolated string %s" % self.text)
            return re.sub(r"\\(.)", r"\1", body)
        return self.text


def skip_braces(text, pos):
    """The position after the brace that closes the one before pos."""
    depth = 1
    while depth:
        if pos >= len(text):
            raise ValueError("unclosed brace")
        depth += {"{": 1, "}": -1}.get(text[pos], 0)
        pos += 1
    return pos


def hash_pairs(text, opening):
    """The key/value pairs of the hash literal whose opening bracket ends the
    first match of the regular expression opening. Keys and values are the
    single tokens of each element; elements of more tokens (code, nested
    hashes) are kept as None so that the pairing stays right."""
    m = re.search(opening, text, re.MULTILINE | re.DOTALL)
    if not m:
        raise ValueError("no hash matching %r" % opening)
    pos, depth = m.end(), 1
    elements, current = [], []
    while depth:
        t = TOKEN.match(text, pos)
        if not t:
            raise ValueError("cannot read the hash at offset %d" % pos)
        kind, pos = t.lastgroup, t.end()
        if kind in ("space", "comment", "pod"):
            continue
        if kind == "q":
            end = skip_braces(text, pos)
            current.append(Token("sq", "'" + text[pos:end - 1].replace("'", "\\'") + "'"))
            pos = end
            continue
        if kind == "open":
            if depth == 1 and t.group() == "{":
                pos = skip_braces(text, pos)
                current.append(Token("code", ""))
                continue
            depth += 1
        elif kind == "close":
            depth -= 1
            if depth == 0:
                break
        if depth == 1 and kind in ("arrow", "comma"):
            elements.append(current)
            current = []
            continue
        current.append(Token(kind, t.group()))
    if current:
        elements.append(current)
    elements = [e for e in elements if e]
    pairs = {}
    for key, value in zip(elements[0::2], elements[1::2]):
        if len(key) != 1 or key[0].kind not in ("sq", "dq", "number", "word"):
            raise ValueError("unexpected key %s" % " ".join(t.text for t in key))
        text_value = value[0].value() if len(value) == 1 and value[0].kind in ("sq", "dq") else None
        # A later key replaces an earlier one, as in Perl, where a bare
        # number key stands for its numeric value (0x10 and 16 are one key).
        pairs[perl_key(key[0])] = text_value
    return pairs


def perl_key(token):
    if token.kind != "number":
        return token.value()
    if token.text.lower().lstrip("-").startswith("0x"):
        return str(int(token.text, 16))
    return "%.15g" % float(token.text) if "." in token.text else str(int(token.text))


def lens_pairs(path, opening):
    with open(path, encoding="ascii") as f:
        text = f.read()
    return [(k, v) for k, v in hash_pairs(text, opening).items()
            if v is not None and k not in ("Notes", "OTHER")]


# ---- keys ----

def split_variant(key):
    """'61182.10' -> ('61182', 10); '3 255.1' -> ('3 255', 1)."""
    m = re.fullmatch(r"(.*?)(?:\.(\d+))?", key.strip())
    return m.group(1), int(m.group(2) or 0)


def decimal_key(key):
    base, variant = split_variant(key)
    return int(base), variant


def nikon_key(key):
    base, variant = split_variant(key)
    parts = base.split()
    if len(parts) != 8:
        raise ValueError("Nikon key %r" % key)
    return int("".join(parts), 16), variant


def pentax_key(key):
    base, variant = split_variant(key)
    series, number = (int(p) for p in base.split())
    return series * 256 + number, variant


def olympus_key(key):
    base, variant = split_variant(key)
    a, b, c = (int(p, 16) for p in base.split())
    return a << 16 | b << 8 | c, variant


def sigma_key(key):
    base, variant = split_variant(key)
    return int(base, 16) if base.lower().startswith("0x") else int(base), variant


# ---- names ----

NUMBER = r"\d+(?:\.\d+)?"
FOCAL = re.compile(r"(?<![\w.])(%s(?:-%s)*)\s?mm\b" % (NUMBER, NUMBER))
# A range written without "mm" right before its aperture ("17-35 F2.8-4").
BARE_FOCAL = re.compile(r"(?<![\w.])(%s(?:-%s)*) (?=[Ff]/?\d)" % (NUMBER, NUMBER))
F_NUMBER = re.compile(r"(?<![A-Za-z0-9])(?:[Ff]/\s?|[Ff]|1:)(%s)(?:-(%s))?" % (NUMBER, NUMBER))
T_STOP = re.compile(r"(?<![A-Za-z0-9])T(%s)(?:-(%s))?" % (NUMBER, NUMBER))
CONVERTER = re.compile(r"\+\s?(?:RF|Extender\s)?(%s)x\b|\+\s?TC-?(\d)(\d)" % NUMBER)


def converter_factor(name):
    m = CONVERTER.search(name)
    if not m:
        return 1.0
    return float(m.group(1)) if m.group(1) else float(m.group(2) + "." + m.group(3))


def ranges(name, converter=True):
    """(shortest, longest, aperture at each end) named by a lens name, with a
    converter after a '+' applied; zeros where the name gives none."""
    focal = FOCAL.search(name) or BARE_FOCAL.search(name)
    if focal:
        ends = [float(v) for v in focal.group(1).split("-")]
        lo, hi = ends[0], ends[-1]
        tail = name[focal.end():]
    else:
        lo = hi = 0.0
        tail = name
    ap = F_NUMBER.search(tail) or F_NUMBER.search(name) or T_STOP.search(tail)
    a_lo = float(ap.group(1)) if ap else 0.0
    a_hi = float(ap.group(2)) if ap and ap.group(2) else a_lo
    factor = converter_factor(name) if converter else 1.0
    if factor == 1:
        return lo, hi, a_lo, a_hi
    return lo * factor, hi * factor, round(a_lo * factor, 1), round(a_hi * factor, 1)


def split_alternatives(name):
    """The parts of 'A or B or C' outside brackets."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(name):
        c = name[i]
        depth += 1 if c in "([" else -1 if c in ")]" else 0
        if depth == 0 and name.startswith(" or ", i):
            parts.append(name[start:i])
            start = i = i + 4
            continue
        i += 1
    parts.append(name[start:])
    return parts


def complete_alternative(first, alternative):
    """'50mm f/2' after 'Zeiss Milvus 35mm f/2' is 'Zeiss Milvus 50mm f/2';
    'EF 24-105mm ...' after 'Canon EF 500mm ...' is 'Canon EF 24-105mm ...'."""
    words = first.split()
    head = alternative.split()[0]
    if head in words[1:]:
        return " ".join(words[:words.index(head)] + [alternative])
    if head[0].isdigit():
        for i, w in enumerate(words):
            if w[0].isdigit():
                return " ".join(words[:i] + [alternative])
    return alternative


def whole_mm(value):
    return int(math.floor(value + 1e-6))


def rows_of(pairs, key_of, maker_code=None, converter_applies=lambda lens_id: True, nikon=False):
    """The table rows of a source list, 'or' alternatives resolved."""
    rows, by_id, alternatives = [], {}, []
    for key, name in pairs:
        lens_id, variant = key_of(key)
        if lens_id < 0:
            continue  # a signed "no lens" value; the closing row stands for it
        parts = split_alternatives(name)
        if len(parts) > 1 and FOCAL.search(parts[0]):
            name = parts[0]
            alternatives += [(lens_id, complete_alternative(parts[0], p)) for p in parts[1:] if FOCAL.search(p)]
        row = make_row(lens_id, variant, name, maker_code, converter_applies(lens_id), nikon)
        rows.append(row)
        by_id.setdefault(lens_id, []).append(row)
    for lens_id, name in alternatives:
        group = by_id[lens_id]
        extra = make_row(lens_id, 0, name, maker_code, converter_applies(lens_id), nikon)
        if any((r.min_focal, r.max_focal) == (extra.min_focal, extra.max_focal) for r in group):
            continue  # a variant of the source already names a lens of this range
        extra.variant = max(r.variant for r in group) + 1
        group.append(extra)
        rows.append(extra)
    return rows


def make_row(lens_id, variant, name, maker_code, converter, nikon):
    lo, hi, a_lo, a_hi = ranges(name, converter)
    if nikon and not lo:
        lo, hi, a_lo, a_hi = nikon_ranges(lens_id)
    maker = 0
    if maker_code:
        maker = next((code for prefix, code in maker_code if name.startswith(prefix)), 0)
    return Row(lens_id, variant, whole_mm(lo), whole_mm(hi), round(a_lo, 2), round(a_hi, 2), name, maker)


def nikon_ranges(lens_id):
    """Focal lengths and apertures encoded in a Nikon lens ID."""
    b = lens_id.to_bytes(8, "big")
    if not (b[2] and b[3]):
        return 0, 0, 0, 0
    focal = lambda v: 5 * 2 ** (v / 24)
    aperture = lambda v: 2 ** (v / 24) if v else 0
    return focal(b[2]), focal(b[3]), round(aperture(b[4]), 1), round(aperture(b[5]), 1)


LEICA_NAME = re.compile(r"^(\S+(?: \S+)*?) (%s(?:-%s)*)mm f/(%s)(.*)$" % (NUMBER, NUMBER, NUMBER))


def leica_name(name):
    """'Summilux-M 35mm f/1.4 ASPH.' -> 'Summilux-M 1:1.4/35 ASPH.'."""
    m = LEICA_NAME.match(name)
    if not m:
        return name
    rest = re.sub(r" \(at (\d+)mm\)", r" @\1mm", m.group(4))
    rest = re.sub(r" Asph$", " ASPH.", rest)
    return "%s 1:%s/%s%s" % (m.group(1), m.group(3), m.group(2), rest)


def leica_rows(pairs):
    rows = []
    for key, name in pairs:
        parts = key.split()
        whole = len(parts) == 2
        lens_id = int(parts[0]) * 256 + (int(parts[1]) if whole else 0)
        at = re.search(r"\(at (\d+)mm\)", name)
        lo, hi, a_lo, a_hi = ranges(name)
        if at:
            lo = hi = float(at.group(1))
        rows.append(Row(lens_id, 1 if whole else 0, whole_mm(lo), whole_mm(hi), a_lo, a_hi, leica_name(name)))
    return rows


# ---- merging, ordering, writing ----

def blanks_and_case(name):
    return re.sub(r"\s+", "", name).lower()


def merge_kept(rows, kept):
    """The kept rows replace the source's rows for the same lens, or join."""
    for k in kept:
        same_name = [r for r in rows if r.id == k.id and blanks_and_case(r.name) == blanks_and_case(k.name)]
        same_key = [r for r in rows if r.id == k.id and r.variant == k.variant]
        if same_name:
            # The source's variant number keeps the ID's variants in sequence.
            target = same_name[0]
            variant = target.variant
        elif same_key:
            target, variant = same_key[0], k.variant
        else:
            rows.append(k)
            continue
        rows[rows.index(target)] = Row(k.id, variant, k.min_focal, k.max_focal, k.ap_min, k.ap_max, k.name,
                                       k.maker)
    return rows


def ordered(rows):
    return sorted(rows, key=lambda r: (r.id, r.variant))


def c_float(v):
    if v == int(v):
        return "%d" % v
    return ("%.2f" % v).rstrip("0") + "f"


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_id(v):
    return "kLensIdNone" if v == NONE else "0x%X" % v


def c_rows(name, row_type, rows, comment=None):
    out = []
    if comment:
        out += ["// " + line for line in comment]
    out.append("const %s %s[] = {" % (row_type, name))
    for r in rows:
        variant = "kSonyClosingVariant" if r.variant == SONY_CLOSING_VARIANT else str(r.variant)
        fields = [c_id(r.id), variant, str(r.min_focal), str(r.max_focal), c_float(r.ap_min), c_float(r.ap_max)]
        if row_type == "lensm_t":
            fields.append("kCanonSigmaMaker" if r.maker == 33 else str(r.maker))
        fields.append(c_string(r.name))
        out.append("  {" + ", ".join(fields) + "},")
    out += ["};", ""]
    return out


def closing(variant=0):
    return Row(NONE, variant, 0, 0, 0, 0, "Unknown")


def build(modules):
    def module(name):
        return os.path.join(modules, name)

    tables = []

    canon_rf = lens_pairs(module("Canon.pm"), r"Name => 'RFLensType',.*?PrintConv => \{")
    rows = merge_kept(rows_of(canon_rf, decimal_key), KEPT_ROWS["canonRFLenses"])
    tables.append(("canonRFLenses", "lens_t", ordered(rows) + [closing()],
                   ["Canon RF lenses by the RF lens type of the maker notes."]))

    canon = lens_pairs(module("Canon.pm"), r"^%canonLensTypes = \(")
    rows = rows_of(canon, decimal_key, CANON_MAKER_CODES, lambda i: i not in CANON_BUILT_IN_CONVERTER)
    rows = merge_kept(rows, KEPT_ROWS["canonLenses"])
    tables.append(("canonLenses", "lensm_t", ordered(rows) + [closing()],
                   ["Canon EF-family lenses by lens type; lenses sharing a type are told apart",
                    "by their ranges. 0xEEFE: RF lenses reported through an adapter."]))

    leica = lens_pairs(module("Panasonic.pm"), r"^%leicaLensTypes = \(")
    rows = merge_kept(leica_rows(leica), KEPT_ROWS["leicaMLenses"])
    # Rows matched on the whole ID stand first: a lens coded with its lower
    # bits is found before the lens that shares its upper bits.
    rows = sorted(rows, key=lambda r: (r.variant == 0, r.id))
    tables.append(("leicaMLenses", "lens_t", rows + [Row(0x40000000, 0, 0, 0, 0, 0, "Unknown"), closing()],
                   ["Leica M lenses. The first rows name a lens by its whole ID; the others",
                    "without its low eight bits."]))

    nikon = lens_pairs(module("Nikon.pm"), r"^%nikonLensIDs = \(")
    rows = merge_kept(rows_of(nikon, nikon_key, nikon=True), KEPT_ROWS["nikonFLenses"])
    tables.append(("nikonFLenses", "lens_t", ordered(rows) + [closing()],
                   ["Nikon F lenses: IDs of eight bytes made of the lens data the body reports."]))

    sigma = lens_pairs(module("Sigma.pm"), r"^%sigmaLensTypes = \(")
    rows = merge_kept(rows_of(sigma, sigma_key), KEPT_ROWS["sigmaLenses"])
    tables.append(("sigmaLenses", "lens_t", ordered(rows) + [closing()],
                   ["Sigma lenses; lenses sharing an ID are told apart by their shortest focal",
                    "length."]))

    sony = lens_pairs(module("Sony.pm"), r"^%sonyLensTypes2 = \(")
    rows = merge_kept(rows_of(sony, decimal_key), KEPT_ROWS["sonyELenses"])
    tables.append(("sonyELenses", "lens_t", ordered(rows) + [closing(SONY_CLOSING_VARIANT)],
                   ["Sony E-mount lenses and adapters (adapters with zero ranges)."]))

    minolta = lens_pairs(module("Minolta.pm"), r"^%minoltaLensTypes = \(")
    rows = merge_kept(rows_of(minolta, decimal_key), KEPT_ROWS["minoltaALenses"])
    tables.append(("minoltaALenses", "lens_t", ordered(rows) + [closing(SONY_CLOSING_VARIANT)],
                   ["Minolta and Sony A-mount lenses; ID 0xFFFF: lenses without electronics."]))

    olympus = lens_pairs(module("Olympus.pm"), r"^my %olympusLensTypes = \(")
    rows = merge_kept(rows_of(olympus, olympus_key), KEPT_ROWS["fourThirdsLenses"])
    tables.append(("fourThirdsLenses", "lens_t", ordered(rows) + [closing()],
                   ["Four Thirds and Micro Four Thirds lenses by their three-byte ID."]))

    pentax = lens_pairs(module("Pentax.pm"), r"^%pentaxLensTypes = \(")
    rows = merge_kept(rows_of(pentax, pentax_key), KEPT_ROWS["pentaxLenses"])
    tables.append(("pentaxLenses", "lens_t", ordered(rows) + [closing()],
                   ["Pentax K and 645 lenses: series * 256 + lens number."]))
    return tables


def main():
    args = sys.argv[1:]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    modules = args[0] if len(args) == 2 else MODULES_DIR
    tables = build(modules)
    version = "unknown version"
    with open(os.path.join(modules, "..", "ExifTool.pm"), encoding="ascii", errors="replace") as f:
        m = re.search(r"\$VERSION = '([^']+)'", f.read())
        if m:
            version = "version " + m.group(1)
    out = [
        "// Generated by tools/generators/gen_lens_tables.py from the lens lists of",
        "// Debian's libimage-exiftool-perl, %s; do not edit by hand." % version,
        "// To make it again: python3 tools/generators/gen_lens_tables.py exif/lens_tables_ids.cpp",
        "//",
        "// The lens tables keyed by the makers' lens IDs. Each table ends with its",
        "// closing row.",
        "#include <iterator>",
        "",
        '#include "exif/lens_tables.h"',
        "",
        "// clang-format off",
    ]
    for name, row_type, rows, comment in tables:
        out += c_rows(name, row_type, rows, comment)
    out[-1:] = ["// clang-format on", ""]
    out += ["const int %sCount = int(std::size(%s));" % (name, name) for name, _, _, _ in tables] + [""]
    with open(args[-1], "w", encoding="ascii") as f:
        f.write("\n".join(out))
    for name, _, rows, _ in tables:
        print("%-18s %4d rows" % (name, len(rows)))


if __name__ == "__main__":
    main()
