"""The raw library's maker and model normalisation, for the camera-table
generator: the maker index and the normalised model a camera's files get
from their EXIF make and model (and, for Canon and Sony bodies, the model
ID of their maker notes).

It follows rawlib/core/normalise.cpp and reads the library's own model-name
and model-ID tables from rawlib/core/model_tables.cpp, so a table changed
there is used here the next time the tables are generated. Only the steps
that the make, the model and the model ID decide are followed; what other
metadata of a file changes (a lens, a maker-note marker, a DNG's camera
model) is not known to the generator. The camera-table test runs every
generated row through the library's own normalisation, so any difference
between the two shows there.
"""
import re

# The library's maker table, in its order (index, name): name search takes
# the first row whose name occurs in the make, index lookup the first row
# with the index.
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

TEXT = 63  # the library's make and model fields hold 63 characters and a zero


def maker_name(index):
    for i, name in MAKERS:
        if i == index:
            return name
    return None


def unescape_c_text(literal):
    return literal.encode().decode("unicode_escape")


def read_model_tables(path):
    """The model-name tables (lists of cells) and the model-ID tables (lists
    of (id, name)) of model_tables.cpp, by their C names."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    tables = {}
    for name, body in re.findall(r"const char\* const (k\w+)\[\] = \{(.*?)\n\};", text, re.S):
        tables[name] = [unescape_c_text(s) for s in re.findall(r'"((?:[^"\\]|\\.)*)"', body)]
    for name, body in re.findall(r"const corvid_model_id_row_t (k\w+)\[\] = \{(.*?)\n\};", text, re.S):
        tables[name] = [(int(i, 16), unescape_c_text(s))
                        for i, s in re.findall(r'\{0x([0-9A-Fa-f]+)ULL, "((?:[^"\\]|\\.)*)"\}', body)]
    return tables


def trailing_space_cut(text):
    return text.rstrip(" \t\n\v\f\r")


def starts_ci(text, prefix):
    return text[:len(prefix)].lower() == prefix.lower()


def find_model(cells, name, case_blind_alternatives=False, alternatives_only=False):
    """(canonical name, hit on another name) of the first cell that names
    the model, or (None, False)."""
    canonical = None
    for cell in cells:
        if cell.startswith("@"):
            canonical = cell[1:]
            if not alternatives_only and canonical == name:
                return canonical, False
            continue
        if canonical is None:
            continue
        same = cell.lower() == name.lower() if case_blind_alternatives else cell == name
        if same:
            return canonical, True
    return None, False


class Normaliser:
    def __init__(self, model_tables_cpp):
        self.t = read_model_tables(model_tables_cpp)

    def model_id(self, index, model):
        """The model ID of the ID table of the maker that names the model,
        or 0 (Canon and Sony bodies carry one in their maker notes)."""
        table = {8: "kCanonIds", 63: "kSonyIds"}.get(index)
        for ident, name in self.t.get(table, []):
            if name == model:
                return ident
        return 0

    @staticmethod
    def simplify(make, model):
        """simplify_make_model: (maker index, make, model) of the EXIF texts."""
        make, model = make[:TEXT], model[:TEXT]
        index = 0
        for i, name in MAKERS:
            if name.lower() in make.lower():
                index = i
                break
        if index == 28 and starts_ci(model, "Kodak"):
            index = 29
        if index == 56 and starts_ci(model, "PENTAX"):
            index = 49
        if index == 75 and starts_ci(model, "Nokia"):
            index = 44
        if maker_name(index):
            make = maker_name(index)
        if index in (32, 29):
            cut = model.upper().find(" DIGITAL CAMERA")
            if cut < 0:
                cut = model.find("FILE VERSION")
            if cut >= 0:
                model = model[:cut]
        make, model = trailing_space_cut(make), trailing_space_cut(model)
        if make and starts_ci(model, make) and model[len(make):len(make) + 1] == " ":
            model = model[len(make) + 1:]
        if index == 18 and model.startswith("FinePix"):
            model = model[7:]
            if model.startswith(" "):
                model = model[1:]
        if index in (29, 30) and model.startswith("Digital Camera "):
            model = model[15:]
        return index, make, model

    def normalise(self, exif_make, exif_model, model_id=0):
        """(maker index, normalised model) that identification hands to the
        colour-table lookup for a file with these EXIF texts."""
        index, make, model = self.simplify(exif_make, exif_model)
        # Maker corrections.
        if index == 66:
            index = 59
        if index == 0:
            if "google" in model.lower():
                index = 22
            elif "raspberrypi" in make.lower():
                index = 77
            return index, model
        if index == 8 and (model.startswith("EOS D2000") or model.startswith("EOS D6000") or
                           model.startswith("EOSDCS")):
            index = 29
        elif index == 78:
            index = 45
        elif index == 51 and starts_ci(model, "Camerz ZDS 14"):
            index = 29
        # Model corrections.
        if index == 29 and model[6:7] not in ("A", "I", "M"):
            seventh = model[6:7]
            if model.startswith("NC2000"):
                model = model[:6]
            if seventh == " " and model.startswith("DCS4"):
                model = model[:6]
        normalised = model
        t = self.t

        def table(name, case_blind=False, alternatives_only=False):
            nonlocal normalised
            canonical, alternative = find_model(t[name], normalised, case_blind, alternatives_only)
            if alternative:
                normalised = canonical
            return canonical, alternative

        if index == 8:
            if model_id not in (0x80000520, 0x80000560) and model_id:
                for ident, name in t["kCanonIds"]:
                    if ident == model_id:
                        normalised = name
                        break
        elif index == 18:
            table("kModelFuji")
        elif index == 29:
            for word in ("EasyShare", "ZOOM"):
                normalised = re.sub(re.escape(word), " " * len(word), normalised, flags=re.I).strip()
            normalised = re.sub(" +", " ", normalised).strip(" ")
            table("kModelKodak")
            for part, fixed in (("DC25", "DC25"), ("DC50", "DC50"), ("DC120", "DC120")):
                if part in model:
                    normalised = fixed
                    break
            else:
                if model == "40":
                    normalised = "DC40"
        elif index in (30, 40):
            if index == 30 and starts_ci(model, "DiMAGE"):
                index = 40
            elif table("kModelMinolta", case_blind=True)[0]:
                index = 40
        elif index == 31:
            table("kModelLeaf")
            normalised = normalised.split("(")[0]
        elif index in (32, 47, 70):
            if table("kModelPanasonic")[1]:
                index = 47
        elif index == 36:
            if table("kModelPhaseOne", alternatives_only=True)[0]:
                index = 50
            for dm, aptus in (("DM22", "Aptus-II 5"), ("DM28", "Aptus-II 6"), ("DM33", "Aptus-II 7"),
                              ("DM40", "Aptus-II 8"), ("DM56", "Aptus-II 10")):
                if model == dm:
                    index, normalised = 31, aptus
        elif index == 43:
            table("kModelNikon")
        elif index == 45:
            table("kModelOlympus")
        elif index == 49:
            table("kModelPentax")
            if model.startswith("GR"):
                index = 56
        elif index == 50:
            table("kModelPhaseOne")
        elif index == 59:
            for a, b, name in (("WB5500", "HZ50W", "WB5500"), ("WB5000", "HZ25W", "WB5000"),
                               ("WB550", "HZ15W", "WB550"), ("WB500", "HZ10W", "WB500")):
                if a in model or b in model:
                    return index, name
            table("kModelSamsung")
        elif index == 63 and model_id:
            for ident, name in t["kSonyIds"]:
                if ident == model_id:
                    normalised = name
                    break
        return index, normalised[:TEXT]
