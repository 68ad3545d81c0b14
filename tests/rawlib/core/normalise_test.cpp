/*
 * Checks how raw make and model texts become a maker index, plain names, and the format and mount
 * classes of body and lens, using objects filled in memory rather than files. named() simplifies
 * the two texts and stores the index found. A test then adds what its rule reads, such as a body
 * ID, lens text or XMP packet, and runs either GetNormalizedModel or one of its smaller steps
 * before reading the identity and lens records. Extra fields must go in after named(), which
 * recycles the object, and before the normalising call. A borrowed XMP pointer has to be set to
 * null before its object is destroyed.
 */
#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include "rawlib/core/camera_code.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// One call of simplify_make_model: the two texts going in, the return value, and the texts left in
// the same buffers. A result of 0 means a maker was found; 1 means none was, and then maker is not
// compared with the index.
struct SimplifyCase {
  const char* make;
  const char* model;
  int result;
  corvid_maker maker;
  const char* make_out;
  const char* model_out;
};

// Two rows spell one maker with and without a blank and must end at the same index. The last row
// has a make that matches nothing: it returns 1 and both texts come back as they were.
TEST(Simplify, MakeAndModelBecomeTheMakerIndexAndPlainNames) {
  const SimplifyCase cases[] = {
      {"NIKON CORPORATION", "NIKON D850", 0, corvid_maker::Nikon, "Nikon", "D850"},
      {"JK Imaging", "Kodak PIXPRO AZ901", 0, corvid_maker::Kodak, "Kodak", "PIXPRO AZ901"},
      {"RICOH IMAGING COMPANY, LTD.", "PENTAX K-3 Mark III", 0, corvid_maker::Pentax, "Pentax",
       "K-3 Mark III"},
      {"FUJIFILM", "FinePix S5Pro", 0, corvid_maker::Fujifilm, "Fujifilm", "S5Pro"},
      {"OM Digital Solutions", "OM-1", 0, corvid_maker::OM_Digital, "OM Digital", "OM-1"},
      {"Canon", "Canon EOS 5D   ", 0, corvid_maker::Canon, "Canon", "EOS 5D"},
      {"EASTMAN KODAK COMPANY", "KODAK DCS Pro 14N DIGITAL CAMERA", 0, corvid_maker::Kodak, "Kodak",
       "DCS Pro 14N"},
      {"Leica Camera AG", "LEICA M10 FILE VERSION 1", 0, corvid_maker::Leica, "Leica", "M10"},
      {"Phase One", "IQ4 150MP", 0, corvid_maker::Phase_One, "Phase One", "IQ4 150MP"},
      {"PhaseOne", "P 45+", 0, corvid_maker::Phase_One, "Phase One", "P 45+"},
      {"HMD Global", "Nokia 8.3 5G", 0, corvid_maker::Nokia, "Nokia", "8.3 5G"},
      {"Nobody Ltd", "Thing 1", 1, corvid_maker::unknown, "Nobody Ltd", "Thing 1"},
  };
  for (const SimplifyCase& t : cases) {
    // The function edits its texts in place, so each case needs writable copies; the string
    // literals of the table must not be passed.
    char make[64] = {}, model[64] = {};
    strcpy(make, t.make);
    strcpy(model, t.model);
    // A start value no row expects shows whether the index was written: it must still be 777 after
    // the unknown make, which proves that a failed lookup leaves the caller's index alone.
    unsigned index = 777;
    EXPECT_EQ(Corvid::simplify_make_model(&index, make, 64, model, 64), t.result) << t.make;
    EXPECT_EQ(index, t.result == 0 ? unsigned(t.maker) : 777u) << t.make;
    EXPECT_STREQ(make, t.make_out) << t.make;
    EXPECT_STREQ(model, t.model_out) << t.make;
  }
}

// Each of the four refusals varies one argument and keeps the rest usable, so a -1 can be traced
// to that argument. A size of 1 leaves room for the terminator only and is refused like a null
// pointer.
TEST(Simplify, RefusesMissingOrTinyBuffers) {
  char make[8] = "Canon", model[8] = "EOS";
  unsigned index = 0;
  EXPECT_EQ(Corvid::simplify_make_model(&index, nullptr, 8, model, 8), -1);
  EXPECT_EQ(Corvid::simplify_make_model(&index, make, 1, model, 8), -1);
  EXPECT_EQ(Corvid::simplify_make_model(&index, make, 8, nullptr, 8), -1);
  EXPECT_EQ(Corvid::simplify_make_model(&index, make, 8, model, 1), -1);
  // A null index pointer is allowed; the make is cut to its buffer.
  char longer[32] = "SONY CORPORATION";
  // The size given is 5 although the array holds 32: four letters and the terminator fit exactly,
  // so the short name must come out whole. The return value still reports success when there is
  // nowhere to store the index.
  EXPECT_EQ(Corvid::simplify_make_model(nullptr, longer, 5, model, 8), 0);
  EXPECT_STREQ(longer, "Sony");
}

// Covers both directions of failure: the static lookup answers null for an index without a row,
// while setMakeFromIndex answers 0. On success the latter returns 1 and fills the normalized make
// and the maker index together.
TEST(Simplify, MakerTableLooksUpTheFirstRowOfAnIndex) {
  const unsigned phase_one = unsigned(corvid_maker::Phase_One);
  const unsigned no_row = unsigned(corvid_maker::THL) + 1;  // no maker has this index
  // One above the index of OM_Digital. Unlike no_row, which lies in a gap between used indexes,
  // this one tests the upper bound of the lookup.
  const unsigned past_the_table = unsigned(corvid_maker::OM_Digital) + 1;
  EXPECT_STREQ(Corvid::cameramakeridx2maker(phase_one), "Phase One");
  EXPECT_STREQ(Corvid::cameramakeridx2maker(unsigned(corvid_maker::OM_Digital)), "OM Digital");
  EXPECT_EQ(Corvid::cameramakeridx2maker(unsigned(corvid_maker::unknown)), nullptr);
  EXPECT_EQ(Corvid::cameramakeridx2maker(no_row), nullptr);
  Corvid c(2);
  // The two refused indexes are tried first on the same object, so the later success also shows
  // that a refusal does not spoil it.
  EXPECT_EQ(c.setMakeFromIndex(no_row), 0);
  EXPECT_EQ(c.setMakeFromIndex(past_the_table), 0);
  EXPECT_EQ(c.setMakeFromIndex(phase_one), 1);
  EXPECT_STREQ(c.imgdata.identity.normalized_make, "Phase One");
  EXPECT_EQ(corvid_maker(c.imgdata.identity.maker_index), corvid_maker::Phase_One);
}

// Every maker the enumeration names stands at the index of the maker table
// whose first row bears that name (letters and digits compared, case
// aside).
TEST(Simplify, EveryNamedMakerIndexIsItsMakersRow) {
// The # operator turns the enumerator itself into the expected text, so the pair cannot disagree
// through a typing slip. A new enumerator still has to be added to the list by hand, or it goes
// unchecked.
#define M(name) {corvid_maker::name, #name}
  const std::pair<corvid_maker, const char*> makers[] = {
      M(AgfaPhoto), M(Alcatel), M(Apple), M(Aptina), M(AVT), M(Baumer), M(Broadcom), M(Canon),
      M(Casio), M(CINE), M(Clauss), M(Contax), M(Creative), M(DJI), M(DxO), M(Epson),
      M(Foculus), M(Fujifilm), M(Generic), M(Gione), M(GITUP), M(Google), M(GoPro),
      M(Hasselblad), M(HTC), M(I_Mobile), M(Imacon), M(JK_Imaging), M(Kodak), M(Konica),
      M(Leaf), M(Leica), M(Lenovo), M(LG), M(Logitech), M(Mamiya), M(Matrix), M(Meizu),
      M(Micron), M(Minolta), M(Motorola), M(NGM), M(Nikon), M(Nokia), M(Olympus), M(OmniVison),
      M(Panasonic), M(Parrot), M(Pentax), M(Phase_One), M(Photo_Control), M(Photron),
      M(Pixelink), M(Polaroid), M(Red), M(Ricoh), M(Rollei), M(RoverShot), M(Samsung), M(Sigma),
      M(Sinar), M(SMaL), M(Sony), M(ST_Micro), M(THL), M(Xiaomi), M(Xiayi), M(YI), M(Yuneec),
      M(Zeiss), M(OnePlus), M(ISG), M(Vivo), M(HMD_Global), M(Huawei), M(RaspberryPi),
      M(OM_Digital)};
#undef M
  // Reduces a name to its lower-case letters and digits, since an enumerator cannot hold a blank:
  // Phase_One and "Phase One" both become "phaseone". The casts to unsigned char are needed
  // because isalnum and tolower are undefined for negative values other than EOF.
  auto letters = [](const char* s) {
    std::string out;
    // The test of s itself makes a null name give an empty string instead of a crash.
    for (; s && *s; s++)
      if (isalnum((unsigned char)*s)) out += (char)tolower((unsigned char)*s);
    return out;
  };
  for (const auto& [maker, name] : makers) {
    const char* row = Corvid::cameramakeridx2maker(unsigned(maker));
    // ASSERT leaves the whole test at the first maker without a row, so the makers after it in the
    // list are not checked in that run.
    ASSERT_NE(row, nullptr) << name;
    EXPECT_EQ(letters(row), letters(name)) << name << " at " << unsigned(maker);
  }
}

// The helpers work in place on char arrays. Those called with a size take that of the whole array,
// not the length of the text in it.
TEST(TextFunctions, SpacesAreTrimmedCollapsedAndCut) {
  char a[32] = "  two   words  here ";
  Corvid::removeExcessiveSpaces(a);
  EXPECT_STREQ(a, "two words here");
  // The result has 3 + 1 + 5 + 1 + 4 = 14 characters, so index 14 is its terminator. Everything
  // from there to the end of the array must be zero too, not just that one byte.
  for (size_t i = 14; i < sizeof a; i++) EXPECT_EQ(a[i], 0) << i;  // nothing of the old text
  char b[32] = "\t keep \n";
  Corvid::trimSpaces(b);
  EXPECT_STREQ(b, "keep");
  char c[8] = "abc   ";
  Corvid::remove_trailing_spaces(c, sizeof c);
  EXPECT_STREQ(c, "abc");
  // A text of blanks alone must shrink to the empty string, the case where a backward scan could
  // run past the start of the array.
  char d[8] = "    ";
  Corvid::remove_trailing_spaces(d, sizeof d);
  EXPECT_STREQ(d, "");
  // All four bytes are letters, so a plain strlen would read beyond the array. The result gives up
  // the last letter to make room for the terminator, which EXPECT_STREQ relies on as well.
  char e[4] = {'x', 'y', 'z', 'w'};  // not terminated: the last byte becomes 0
  Corvid::remove_trailing_spaces(e, sizeof e);
  EXPECT_STREQ(e, "xyz");
  char f[32] = "Ricoh Lens A12 50mm";
  // Both removals are asked for in a different letter case from the text. Spaces are tidied last
  // because cutting words out can leave blanks at the front and between what remains.
  Corvid::remove_caseSubstr(f, "ricoh");
  Corvid::remove_caseSubstr(f, "LENS");
  Corvid::removeExcessiveSpaces(f);
  EXPECT_STREQ(f, "A12 50mm");
}

// The four bytes form a 32-bit number whose upper 16 bits are the whole part and lower 16 bits the
// fraction. Byte order is given as the TIFF marks: 0x4D4D for big-endian, 0x4949 for
// little-endian.
TEST(FixedPoint, UnsignedSixteenSixteenAndAngles) {
  // The bytes read 0x00B50000; divided by 65536 that is 0xB5, or 181.
  const unsigned char half_turn_plus[4] = {0x00, 0xB5, 0x00, 0x00};  // 181.0 big-endian
  EXPECT_DOUBLE_EQ(Corvid::sget_fixed32u(0x4D4D, half_turn_plus), 181.0);
  // Angles above 180 wrap round to a signed value: 181 - 360 = -179. The _a variant gives the
  // opposite sign, 360 - 181 = 179.
  EXPECT_DOUBLE_EQ(Corvid::AngleConversion(0x4D4D, half_turn_plus), -179.0);
  EXPECT_DOUBLE_EQ(Corvid::AngleConversion_a(0x4D4D, half_turn_plus), 179.0);
  // Read from the last byte to the first this is 0x005A0000, so the whole part is 0x5A, or 90. It
  // needs no wrapping, and the _a variant only negates it.
  const unsigned char quarter[4] = {0x00, 0x00, 0x5A, 0x00};  // 90.0 little-endian
  EXPECT_DOUBLE_EQ(Corvid::AngleConversion_a(0x4949, quarter), -90.0);
  EXPECT_EQ(Corvid::sget4_order(0x4949, quarter), 0x5A0000u);
}

// An object holding the names identification would leave before
// normalisation.
std::unique_ptr<Corvid> named(const char* make, const char* model) {
  auto c = std::make_unique<Corvid>(2);
  c->recycle();
  // Three colours and a non-zero filter pattern describe a colour body, so a rule that turns a
  // body monochrome shows as a change in both.
  c->imgdata.identity.colors = 3;
  c->imgdata.identity.filters = 0x94949494;
  corvid_identity_t& id = c->imgdata.identity;
  strcpy(id.make, make);
  strcpy(id.model, model);
  unsigned index = 0;
  // Simplification rewrites make and model inside the identity record, so the normalising rules
  // see names without the maker's prefix. The index is stored only when a maker was found; for an
  // unknown make maker_index keeps the value recycle() left.
  if (Corvid::simplify_make_model(&index, id.make, 64, id.model, 64) == 0) id.maker_index = index;
  return c;
}

// maker and normalized_make are the maker after normalisation, which may differ from the one the
// make text names.
struct NormalCase {
  const char* make;
  const char* model;
  corvid_maker maker;
  const char* normalized_make;
  const char* normalized_model;
};

// Three kinds of row are mixed here: names that move to another maker, names rewritten within
// their maker, and names already canonical, which must come through unchanged. The last kind
// guards against a rule that rewrites its own result.
TEST(NormalizedModel, TablesGiveTheCanonicalNamesAndMakers) {
  const NormalCase cases[] = {
      {"OM Digital Solutions", "OM-1", corvid_maker::Olympus, "Olympus", "OM-1"},
      {"Leica", "V-Lux 5", corvid_maker::Panasonic, "Panasonic", "DC-FZ1000M2"},
      {"Leica", "V-LUX (Typ 114)", corvid_maker::Panasonic, "Panasonic", "DMC-FZ1000"},
      {"Panasonic", "DMC-FZ1000", corvid_maker::Panasonic, "Panasonic", "DMC-FZ1000"},
      {"NIKON", "E4500", corvid_maker::Nikon, "Nikon", "COOLPIX 4500"},
      {"OLYMPUS IMAGING CORP.", "E-M10MarkII", corvid_maker::Olympus, "Olympus", "E-M10 Mark II"},
      {"Konica Minolta", "DiMAGE A2", corvid_maker::Minolta, "Minolta", "DiMAGE A2"},
      {"Minolta", "maxxum 7d", corvid_maker::Minolta, "Minolta", "DG-7D"},
      {"Mamiya", "DM28", corvid_maker::Leaf, "Leaf", "Aptus-II 6"},
      {"Leaf", "Aptus-II 5(LF)", corvid_maker::Leaf, "Leaf", "Aptus-II 5"},
      {"SAMSUNG", "HZ50W", corvid_maker::Samsung, "Samsung", "WB5500"},
      {"PENTAX", "GX-10", corvid_maker::Pentax, "Pentax", "K10D"},
      {"Kodak", "EasyShare Z1015 IS ZOOM", corvid_maker::Kodak, "Kodak", "Z1015 IS"},
  };
  for (const NormalCase& t : cases) {
    auto c = named(t.make, t.model);
    // named() has already stored the index of the make as written, so a row that expects another
    // maker passes only if this call replaces both the index and the normalized make.
    c->GetNormalizedModel();
    EXPECT_EQ(corvid_maker(c->imgdata.identity.maker_index), t.maker) << t.model;
    EXPECT_STREQ(c->imgdata.identity.normalized_make, t.normalized_make) << t.model;
    EXPECT_STREQ(c->imgdata.identity.normalized_model, t.normalized_model) << t.model;
  }
}

// The makers whose bodies are sold under another's name, by maker index:
// the new index and its name, or the maker's own make text kept when the
// body is its own.
TEST(NormalizedModel, MakerPhaseMovesBodiesToTheMakerThatBuiltThem) {
  // more sets the one extra mark a rule reads besides the names, such as a lens mount or a camera
  // type; an empty function means the names alone decide. No row moves a body to index 0, which
  // leaves 0 free in want to mean that it stays.
  struct Case {
    unsigned maker;
    const char* make;
    const char* model;
    std::function<void(Corvid&)> more;
    unsigned want;  // 0: the maker's own index and make text
  } cases[] = {
      {0, "ACME", "Pixel Google", {}, 22},
      {0, "RaspberryPi", "RP_ov5647", {}, 77},
      {0, "ACME", "Z1", {}, 0},
      {8, "Canon", "EOS D2000C", {}, 29},
      {8, "Canon", "EOS D6000C", {}, 29},
      {8, "Canon", "EOSDCS1", {}, 29},
      {8, "Canon", "EOS 5D", {}, 0},
      {11, "KONICA", "9500S", [](Corvid& c) { c.unpacker_data.olympus_type_id = camera_code_value("9500S"); }, 45},
      {11, "KONICA", "9500", [](Corvid& c) { c.unpacker_data.olympus_type_id = camera_code_value("9500"); }, 0},
      {78, "ACME", "Z2", {}, 45},
      {24, "Hasselblad", "Lunar", [](Corvid& c) { c.imgdata.makernotes.hasselblad.sony_marker = 1; }, 63},
      {24, "Hasselblad", "H6D", {}, 0},
      {51, "Mamiya", "camerz zds 14", {}, 29},
      {51, "Mamiya", "ZD", {}, 0},
      {59, "Sigma", "fp", [](Corvid& c) { c.imgdata.lens.makernotes.camera_mount = 33; }, 49},
      {66, "ACME", "Z3", [](Corvid& c) { c.imgdata.lens.makernotes.camera_mount = 33; }, 49},
      {66, "ACME", "Z3", {}, 0},  // index 59, its own make text
      {59, "Sigma", "fp", {}, 0},
      // What marks another maker's body counts only for its own maker.
      {8, "Canon", "EOS 5D", [](Corvid& c) { c.unpacker_data.olympus_type_id = camera_code_value("9500S"); }, 0},
      {78, "ACME", "Z2", [](Corvid& c) { c.imgdata.makernotes.hasselblad.sony_marker = 1; }, 45},
      {24, "Hasselblad", "Camerz ZDS 14", {}, 0},
      {51, "Mamiya", "ZD", [](Corvid& c) { c.imgdata.lens.makernotes.camera_mount = 33; }, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.maker << " " << k.model);
    // The names are copied in directly and not through named(), because simplification would
    // change the texts and replace the maker index the row sets.
    auto c = std::make_unique<Corvid>(2);
    corvid_identity_t& I = c->imgdata.identity;
    I.maker_index = k.maker;
    std::strcpy(I.make, k.make);
    std::strcpy(I.model, k.model);
    // The check is required: calling an empty std::function throws std::bad_function_call.
    if (k.more) k.more(*c);
    c->normalise_maker_phase();
    // Bodies that stay keep their index, except that 66 is folded into 59. The make text must be
    // copied to normalized_make, which is checked only for a non-zero index.
    if (!k.want) {
      EXPECT_EQ(I.maker_index, k.maker == 66 ? 59u : k.maker);
      if (k.maker) EXPECT_STREQ(I.normalized_make, k.make);
      continue;
    }
    EXPECT_EQ(I.maker_index, k.want);
    // The expected name is read from the maker table, so a row moved to 29 must carry exactly the
    // name the table has at 29.
    EXPECT_STREQ(I.normalized_make, Corvid::cameramakeridx2maker(k.want));
  }
}

TEST(NormalizedModel, ModelIdsNameCanonAndSonyBodies) {
  auto canon = named("Canon", "Canon EOS something");
  // The model text is meaningless on purpose: only the body ID set below can lead to the expected
  // name, and it must replace both model and normalized_model.
  canon->imgdata.makernotes.unique_camera_id = 0x412;
  canon->GetNormalizedModel();
  EXPECT_STREQ(canon->imgdata.identity.model, "EOS M50");
  EXPECT_STREQ(canon->imgdata.identity.normalized_model, "EOS M50");

  // The opposite direction: no body ID is set, so it has to be found from the DNG's camera model.
  // The ID found goes to the maker notes and to the lens record, and the two must agree.
  auto dng = named("Canon", "Canon EOS 6D");
  dng->imgdata.identity.dng_version = 0x01040000;
  strcpy(dng->imgdata.color.unique_camera_model, "Canon EOS 6D");
  dng->GetNormalizedModel();
  EXPECT_EQ(dng->imgdata.makernotes.unique_camera_id, 0x80000302ULL);
  EXPECT_EQ(dng->imgdata.lens.makernotes.cam_id, 0x80000302ULL);
  // The EOS Ra, an EOS R in its DNG's camera model, keeps a body id of its
  // own.
  auto ra = named("Canon", "Canon EOS Ra");
  // The file's model and the DNG's camera model disagree here. The expected ID shows that the
  // file's model decides, and the model text must survive the lookup.
  ra->imgdata.identity.dng_version = 0x01040000;
  strcpy(ra->imgdata.color.unique_camera_model, "Canon EOS R");
  ra->GetNormalizedModel();
  EXPECT_STREQ(ra->imgdata.identity.model, "EOS Ra");
  EXPECT_EQ(ra->imgdata.makernotes.unique_camera_id, 0x80000424ULL);
  EXPECT_EQ(ra->imgdata.lens.makernotes.cam_id, 0x80000424ULL);

  // The ID wins over a name that begins correctly but has a word added; both names lose the extra
  // word.
  auto sony = named("SONY", "ILCE-7M3 renamed");
  sony->imgdata.makernotes.unique_camera_id = 0x16B;
  sony->GetNormalizedModel();
  EXPECT_STREQ(sony->imgdata.identity.normalized_model, "ILCE-7M3");
  EXPECT_STREQ(sony->imgdata.identity.model, "ILCE-7M3");
}

// named() starts each body with three colours, so a 1 can only come from a rule. The pair of
// bodies that differ only in the final letter shows that the letter makes the difference: one
// loses its filter pattern, the other keeps its three colours.
TEST(NormalizedModel, MonochromeKodakAndPhaseOneBodies) {
  auto kodak = named("Kodak", "DCS460M");
  kodak->GetNormalizedModel();
  EXPECT_EQ(kodak->imgdata.identity.colors, 1);
  EXPECT_EQ(kodak->imgdata.identity.filters, 0u);
  auto colour = named("Kodak", "DCS460");
  colour->GetNormalizedModel();
  EXPECT_EQ(colour->imgdata.identity.colors, 3);

  auto phase = named("Phase One", "IQ3 100MP Achromatic");
  // The back's own system text carries the word as well as the model. The same kind of mark under
  // another maker's index must have no effect, which EachMakersModelRulesStopAtThatMaker checks.
  strcpy(phase->imgdata.makernotes.phaseone.system_text, "IQ3 100MP Achromatic");
  phase->GetNormalizedModel();
  EXPECT_EQ(phase->imgdata.identity.colors, 1);
}

// Kodak names end at their seventh letter when it is a suffix the bodies do
// not tell apart (an NC2000's letter, a DCS4's blank); the letters A, I and
// M name bodies of their own and stay.
TEST(NormalizedModel, KodakNamesEndBeforeTheirSuffix) {
  // The cut falls at offset 6, so "NC2000e" keeps its first six characters. "DCS460x" stays whole
  // because its seventh character is not a blank, and "DCS520 v2" because the blank rule covers
  // only names beginning with DCS4.
  const struct {
    const char* model;
    const char* kept;
  } cases[] = {{"NC2000e", "NC2000"},    {"NC2000F", "NC2000"},   {"NC2000A", "NC2000A"},
               {"NC2000I", "NC2000I"},   {"NC2000M", "NC2000M"},  {"DCS460 v2", "DCS460"},
               {"DCS460x", "DCS460x"},   {"DCS520 v2", "DCS520 v2"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    auto kodak = named("Kodak", k.model);
    kodak->GetNormalizedModel();
    EXPECT_STREQ(kodak->imgdata.identity.model, k.kept);
  }
}

// The four codes expected in the lens record after the full normalisation. The lens pair depends
// on the body pair, since no lens is given.
struct BodyCase {
  const char* make;
  const char* model;
  unsigned short camera_format, camera_mount, lens_format, lens_mount;
};

// With no lens known, a body of camera mount 43 has a fixed lens: the lens takes mount 43 and the
// body's format, as in the row 8, 43, 8, 43. A body with another mount gets lens mount 44 and lens
// format 0. Where the body's mount stays 0, as in the last row, the lens mount stays 0 too.
TEST(NormalizedModel, BodyAndLensClassesByMakerAndModel) {
  const BodyCase cases[] = {
      {"FUJIFILM", "FinePix S5Pro", 1, 27, 0, 44},
      {"FUJIFILM", "X-T4", 1, 13, 0, 44},
      {"FUJIFILM", "X-S10", 1, 13, 0, 44},
      {"FUJIFILM", "X-S1", 0, 43, 0, 43},
      {"FUJIFILM", "GFX 100S", 9, 11, 0, 44},
      {"NIKON CORPORATION", "NIKON D850", 0, 27, 0, 44},
      {"NIKON", "COOLPIX P1000", 0, 43, 0, 43},
      {"Panasonic", "DC-S5", 2, 22, 0, 44},
      {"Panasonic", "DC-G9", 8, 10, 0, 44},
      {"Panasonic", "DMC-LX100", 8, 43, 8, 43},
      {"SIGMA", "SD1 Merrill", 18, 39, 0, 44},
      {"SIGMA", "dp2 Quattro", 1, 43, 1, 43},
      {"Samsung", "NXF1", 1, 38, 0, 44},  // NXF1 is another name of the NX mini
      {"Canon", "PowerShot G7 X", 0, 43, 0, 43},
      {"Canon", "EOS R5", 0, 0, 0, 0},
  };
  for (const BodyCase& t : cases) {
    auto c = named(t.make, t.model);
    c->GetNormalizedModel();
    const corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
    EXPECT_EQ(L.camera_format, t.camera_format) << t.model;
    EXPECT_EQ(L.camera_mount, t.camera_mount) << t.model;
    EXPECT_EQ(L.lens_format, t.lens_format) << t.model;
    EXPECT_EQ(L.lens_mount, t.lens_mount) << t.model;
  }
}

// A camera_mount of 0 means that the mount is not compared for that row, not that it must be 0.
// body_out is the body name afterwards, which may be kept, lengthened or newly filled in.
struct NamedBodyCase {
  const char* make;
  const char* model;
  const char* body;   // the body name the maker notes gave
  const char* extra;  // the back's model text
  unsigned short camera_format, camera_mount;
  const char* body_out;
};

// Medium-format bodies and backs are told by the body name of their maker
// notes or by the back's model text, not by the model alone.
TEST(NormalizedModel, BodyNamesAndBackTextsGiveTheFormatAndMount) {
  const NamedBodyCase cases[] = {
      {"Hasselblad", "CFV-50", "Hasselblad 503CW", "", 12, 15, "Hasselblad 503CW"},
      {"Hasselblad", "CFV-50", "Hasselblad 2000FC", "", 12, 15, "Hasselblad 2000FC"},
      {"Phase One", "IQ180", "XF", "", 11, 24, "XF"},
      {"Phase One", "IQ180", "645DF+", "", 11, 24, "645DF+"},
      {"Leaf", "Aptus 75", "Sinarback", "", 14, 41, "Sinarback shutter system"},
      {"FUJIFILM", "DBP for GX680", "", "", 21, 12, "Fujifilm GX680"},
      {"Kodak", "DCS Pro Back", "", "PB645M", 11, 24, "Mamiya 645"},
      {"Kodak", "DCS Pro Back", "", "PB645H", 11, 14, "Hasselblad H1/H2"},
      {"Kodak", "DCS Pro Back", "", "PB645C", 11, 8, "Contax 645"},
      {"Kodak", "PIXPRO S-1", "", "", 8, 0, ""},
      {"Kodak", "PIXPRO AZ901", "", "", 6, 0, ""},
  };
  for (const NamedBodyCase& t : cases) {
    auto c = named(t.make, t.model);
    corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
    // Both texts must be in place before the call, since the rules read them to choose the format
    // and mount. Several rows share one model and differ only in these texts, so the model alone
    // could not pass them.
    strcpy(L.body, t.body);
    strcpy(c->imgdata.color.model_extra, t.extra);
    c->GetNormalizedModel();
    EXPECT_EQ(L.camera_format, t.camera_format) << t.model << " / " << t.body << t.extra;
    // Skipped for the two rows that leave the mount at 0; their format and body name are still
    // checked.
    if (t.camera_mount) EXPECT_EQ(L.camera_mount, t.camera_mount) << t.model << " / " << t.body << t.extra;
    EXPECT_STREQ(L.body, t.body_out) << t.model << " / " << t.body << t.extra;
  }
}

TEST(NormalizedModel, RicohGxrUnitsFromTheLensName) {
  auto c = named("RICOH", "GXR");
  // Only the DNG camera model names the unit here; neither a lens ID nor a lens text is set. The
  // lens name is expected from it without the maker and the word "Lens", and the unit's short name
  // is then added to the model.
  strcpy(c->imgdata.color.unique_camera_model, "RICOH GXR Lens S10 24-72mm");
  c->GetNormalizedModel();
  const corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
  EXPECT_STREQ(L.body, "Ricoh GXR");
  EXPECT_STREQ(L.lens, "GXR S10 24-72mm");
  EXPECT_STREQ(c->imgdata.identity.model, "GXR S10");
  EXPECT_EQ(L.camera_format, 7);
  EXPECT_EQ(L.camera_mount, 35);
  EXPECT_EQ(L.lens_mount, 43);
  EXPECT_EQ(L.focal_type, 2);
}

// Every unit of the interchangeable-unit body, by the unit's id and, when
// the notes give none, by its name in the lens text; the mount unit moves
// the body to its mount.
TEST(NormalizedModel, RicohGxrEveryUnitByIdAndByName) {
  // All bits set is the value of a lens ID that was never found, distinct from 0.
  const unsigned long long none = ~0ULL;
  // An ID decides before the text: ID 5 with a lens text naming another unit still gives the unit
  // of ID 5. Among the names, only the first also supplies an ID, 1. ID 8 belongs to the mount
  // unit, which is no lens, so its ID is cleared to none. An ID or text that matches no unit
  // leaves the model and the codes alone.
  const struct {
    unsigned long long id;
    const char* lens;
    const char* model;
    unsigned short format, mount;
    short focal_type;
    unsigned long long id_after;
  } cases[] = {
      {1, "", "GXR A12 50mm", 1, 35, 1, 1},
      {2, "", "GXR S10", 7, 35, 2, 2},
      {3, "", "GXR P10", 6, 35, 2, 3},
      {5, "", "GXR A12 28mm", 1, 35, 1, 5},
      {6, "", "GXR A16", 1, 35, 2, 6},
      {5, "S10 24-72mm", "GXR A12 28mm", 1, 35, 1, 5},
      {none, "A12 50mm F2.5 Macro", "GXR A12 50mm", 1, 35, 1, 1},
      {none, "S10 24-72mm", "GXR S10", 7, 35, 2, none},
      {none, "P10 28-300mm", "GXR P10", 6, 35, 2, none},
      {none, "A12 28mm F2.5", "GXR A12 28mm", 1, 35, 1, none},
      {none, "A16 24-85mm", "GXR A16", 1, 35, 2, none},
      {8, "", "GXR Mount A12", 1, 17, -1, none},
      {4, "", "GXR", 0, 0, -1, 4},
      {none, "unknown unit", "GXR", 0, 0, -1, none},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.id << " " << k.lens);
    auto c = named("RICOH", "GXR");
    corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
    L.lens_id = k.id;
    strcpy(L.lens, k.lens);
    // The step is called by itself, so the lens mount and format checked below are its own work
    // and not that of the general lens rules.
    c->normalise_ricoh_gxr();
    EXPECT_STREQ(L.body, "Ricoh GXR");
    EXPECT_STREQ(c->imgdata.identity.model, k.model);
    EXPECT_EQ(L.camera_format, k.format);
    EXPECT_EQ(L.camera_mount, k.mount);
    EXPECT_EQ(L.focal_type, k.focal_type);
    EXPECT_EQ(L.lens_id, k.id_after);
    // Camera mount 35 marks a unit with a built-in lens: the lens then gets mount 43 and the
    // body's format. The mount unit, with camera mount 17, and unmatched units must leave both
    // lens fields at 0.
    const bool unit = k.mount == 35;
    EXPECT_EQ(L.lens_mount, unit ? 43 : 0);
    EXPECT_EQ(L.lens_format, unit ? k.format : 0);
  }
}

// The compact Pentax bodies whose files carry no model ID get theirs from
// the model name; an ID the file gives stays.
TEST(NormalizedModel, PentaxCompactsGetTheirModelIdFromTheName) {
  // given is the ID the file supplied, 0 for none, and id the one expected afterwards. Similar
  // names must not be confused: "Optio S4" gets an ID while "Optio S4i" gets none, and the version
  // text after "Optio S" selects a different one.
  const struct {
    const char* model;
    unsigned long long given, id;
  } cases[] = {{"Optio S", 0, 76140},      {"Optio S V1.01", 0, 76145}, {"Optio S4", 0, 76245},
               {"Optio 750Z", 0, 76390},   {"Optio 33WR", 0, 76230},    {"Optio S4i", 0, 0},
               {"Optio S", 77777, 77777}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    auto c = named("PENTAX", k.model);
    c->imgdata.makernotes.unique_camera_id = k.given;
    c->normalise_table_phase();
    EXPECT_EQ(c->imgdata.makernotes.unique_camera_id, k.id);
    // The lens record's copy is written only when the ID came from the name. With 77777 given, or
    // with no match, it keeps its unset value of all ones.
    EXPECT_EQ(c->imgdata.lens.makernotes.cam_id, k.given || !k.id ? ~0ULL : k.id);
  }
}

// Two early Olympus bodies whose notes name no camera type get theirs
// from the model name.
TEST(NormalizedModel, EarlyOlympusBodiesGetTheirCameraTypeFromTheName) {
  const struct {
    const char* model;
    unsigned long long given;
    const char* type;  // nullptr: none set
  } cases[] = {{"C-740UZ", 0, "457XS"}, {"C-770UZ", 0, "277XS"}, {"C-750UZ", 0, nullptr}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    auto c = named("OLYMPUS", k.model);
    c->normalise_table_phase();
    // The type text is converted to the number in which the record holds it. A row without a type
    // expects 0, so the neighbouring model name must not pick up a type by resembling the others.
    const unsigned long long want = k.type ? camera_code_value(k.type) : 0;
    EXPECT_EQ(c->unpacker_data.olympus_type_id, want);
    EXPECT_EQ(c->imgdata.makernotes.unique_camera_id, want);
    // A type found by name is stored in three places: the unpacker's data, the maker notes and the
    // lens record. When none is found the lens copy keeps all ones while the other two stay 0.
    EXPECT_EQ(c->imgdata.lens.makernotes.cam_id, k.type ? want : ~0ULL);
  }
  // A type already present is neither replaced nor copied: the maker notes' ID stays 0 because
  // this step fills it only together with a type taken from the name.
  auto typed = named("OLYMPUS", "C-740UZ");
  typed->unpacker_data.olympus_type_id = camera_code_value("1234D");
  typed->normalise_table_phase();
  EXPECT_EQ(typed->unpacker_data.olympus_type_id, camera_code_value("1234D"));
  EXPECT_EQ(typed->imgdata.makernotes.unique_camera_id, 0u);
}

// A Canon body of the given DNG model and version whose XMP packet names
// lens ID 61182, with no lens mount known yet. The packet is not tracked:
// the caller sets xmp_data back to null before the object is recycled.
auto canonWithXmpLensId(const char* model, const char* dng_model, unsigned dng_version) {
  auto c = named("Canon", model);
  c->imgdata.identity.dng_version = dng_version;
  strcpy(c->imgdata.color.unique_camera_model, dng_model);
  // An unset mount makes sure that a mount of 6 in the tests can only come from the lens ID.
  c->imgdata.lens.makernotes.lens_mount = 0;
  // Static, because the returned object keeps a pointer to these bytes after the function has
  // ended. Every object made here points to the same array.
  static char xmp[] = "<x aux:LensID=\"61182\" />";
  c->imgdata.identity.xmp_data = xmp;
  // The length leaves out the terminating NUL.
  c->imgdata.identity.xmp_length = sizeof xmp - 1;
  return c;
}

// No body ID is set, so the DNG camera model is looked up; that search is what allows the packet
// to be read. The ID 61182 then gives mount 6 to both the body and the lens.
TEST(NormalizedModel, CanonLensIdFromXmpOnlyAfterTheDngModelSearch) {
  auto c = canonWithXmpLensId("Canon EOS 6D", "Canon EOS 6D", 0x01040000);
  c->GetNormalizedModel();
  EXPECT_EQ(c->imgdata.lens.makernotes.lens_id, 61182u);
  EXPECT_EQ(c->imgdata.lens.makernotes.camera_mount, 6);
  EXPECT_EQ(c->imgdata.lens.makernotes.lens_mount, 6);
  c->imgdata.identity.xmp_data = nullptr;  // not tracked: recycle must not free it
}

// Without the DNG model search the packet's lens ID is not taken: a body
// already known by its ID, a file that is no DNG, a DNG model too short or
// of a compact, the EOS Ra, a model the table does not hold.
TEST(NormalizedModel, CanonLensIdFromXmpIsNotTakenWithoutTheDngModelSearch) {
  // Each row stops the search at a different condition while the packet stays the same. The second
  // row shows that a non-zero ID is enough to stop it, even when no table row has that ID.
  const struct {
    const char* what;
    const char* model;
    const char* dng_model;
    unsigned dng_version;
    unsigned long long id;
  } cases[] = {
      {"known by its ID", "Canon EOS 6D", "Canon EOS 6D", 0x01040000, 0x80000302ULL},
      {"ID of no table row", "Canon EOS 6D", "Canon EOS 6D", 0x01040000, 0x80000520ULL},
      {"no DNG", "Canon EOS 6D", "Canon EOS 6D", 0, 0},
      {"short DNG model", "Canon EOS 6D", "Canon ", 0x01040000, 0},
      {"compact", "Canon PowerShot G5 X", "Canon PowerShot G5 X", 0x01040000, 0},
      {"EOS Ra", "EOS Ra", "Canon EOS Ra", 0x01040000, 0},
      {"unknown DNG model", "Canon EOS 6D", "Canon EOS 9Z", 0x01040000, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = canonWithXmpLensId(k.model, k.dng_model, k.dng_version);
    c->imgdata.makernotes.unique_camera_id = k.id;
    c->GetNormalizedModel();
    // Both are checked, since taking the ID would also have set the mount to 6.
    EXPECT_NE(c->imgdata.lens.makernotes.lens_id, 61182u);
    EXPECT_NE(c->imgdata.lens.makernotes.lens_mount, 6);
    // Needed in every round, as the object is destroyed at the end of the loop body.
    c->imgdata.identity.xmp_data = nullptr;
  }
}

TEST(NormalizedModel, RfLensTypeNamesTheLensAnRfBodyCallsAdapted) {
  // RF bodies give every RF lens the lens ID 61182; the RF lens type of the
  // file information replaces it, on the RF mount only.
  const struct {
    unsigned short mount;
    unsigned long long lens_id;
    unsigned short rf_lens;
    unsigned long long want;
  } cases[] = {
      {6, 61182, 266, 266},
      {6, 61182, 0, 61182},
      {6, 368, 266, 368},
      {5, 61182, 266, 61182},
  };
  // Only the first row meets all three conditions: mount 6, lens ID 61182 and a non-zero lens
  // type, so 61182 becomes 266. Each later row breaks one condition and must keep its ID.
  for (const auto& k : cases) {
    auto c = named("Canon", "Canon EOS R6");
    corvid_makernotes_lens_t& L = c->imgdata.lens.makernotes;
    L.lens_mount = k.mount;
    L.lens_id = k.lens_id;
    c->imgdata.makernotes.canon.rf_lens_id = k.rf_lens;
    c->GetNormalizedModel();
    EXPECT_EQ(L.lens_id, k.want) << k.mount << " " << k.lens_id << " " << k.rf_lens;
  }
}

TEST(StandardIlluminants, TungstenAndFluorescentFillTheStandardPresets) {
  Corvid c(2);
  c.recycle();
  // A reference to the preset table, so the assignments below change the object itself and the
  // checks read what the call wrote there.
  int(&wb)[256][4] = c.imgdata.color.wb_presets;
  wb[3][0] = 1500, wb[3][1] = 1024, wb[3][2] = 2600, wb[3][3] = 1024;
  wb[13][0] = 2000, wb[13][1] = 1024, wb[13][2] = 1900, wb[13][3] = 1024;
  // Without a temperature table the standard presets are copied from others: 3 goes to 17 and 13
  // goes to 21.
  c.SetStandardIlluminants(43, "D850");
  EXPECT_EQ(wb[17][0], 1500);
  EXPECT_EQ(wb[17][2], 2600);
  EXPECT_EQ(wb[21][0], 2000);

  Corvid o(2);
  o.recycle();
  float(&ct)[64][5] = o.imgdata.makernotes.olympus.wb_ct;
  // A row holds a colour temperature and then four levels. The first level lands in element 0 of
  // the preset and the last in element 3, so the 3000 row gives 300 and 800 in preset 17. The row
  // of zeros ends the table.
  const float rows[3][5] = {{3000, 300, 256, 256, 800}, {6600, 600, 256, 256, 400}, {0}};
  memcpy(ct, rows, sizeof rows);
  o.imgdata.color.wb_presets[3][0] = 999;  // not used: the table filled preset 17
  o.SetStandardIlluminants(45, "E-M1");
  EXPECT_EQ(o.imgdata.color.wb_presets[17][0], 300);
  EXPECT_EQ(o.imgdata.color.wb_presets[17][3], 800);
  EXPECT_EQ(o.imgdata.color.wb_presets[21][0], 600);

  // A table without the 3000 K row fills only the daylight preset: the
  // tungsten one comes from preset 3; one whose daylight preset is set
  // already is not read.
  for (const bool daylight_set : {false, true}) {
    // A new object for each round, because the presets filled in the first round would otherwise
    // count as already set in the second.
    Corvid d(2);
    d.recycle();
    float(&t)[64][5] = d.imgdata.makernotes.olympus.wb_ct;
    const float only[2][5] = {{6600, 600, 256, 256, 400}, {0}};
    memcpy(t, only, sizeof only);
    int(&p)[256][4] = d.imgdata.color.wb_presets;
    p[3][0] = 999;
    if (daylight_set) p[21][0] = 111;
    d.SetStandardIlluminants(45, "E-M5");
    // The tungsten preset is 999 in both rounds, while the daylight one is 600 from the table or
    // the 111 set beforehand: an existing value is never overwritten here.
    EXPECT_EQ(p[17][0], 999) << daylight_set;
    EXPECT_EQ(p[21][0], daylight_set ? 111 : 600) << daylight_set;
  }
}

// Each maker's model rules stop at that maker: a name another maker's rule
// would rewrite (a Minolta, Leaf, Panasonic, Nikon, Olympus or Pentax
// alternative, a Samsung preset body, a Sony ID) keeps its maker, model and
// colours under the maker the file has.
TEST(NormalizedModel, EachMakersModelRulesStopAtThatMaker) {
  // unique_id and system_text hold marks that another maker's rule would act on. normalized equals
  // the model except in the last row, where the maker's own rule adds a suffix.
  const struct {
    unsigned maker;
    const char* make;
    const char* model;
    unsigned long long unique_id;
    const char* system_text;
    const char* normalized;  // after the maker's own rules
  } cases[] = {
      {29, "Kodak", "DiMAGE 7", 0, "", "DiMAGE 7"},
      {40, "Minolta", "DiMAGE 7 (Hi)", 0, "", "DiMAGE 7 (Hi)"},
      {31, "Leaf", "V-LUX 2", 0, "", "V-LUX 2"},
      {47, "Panasonic", "DM22", 0, "", "DM22"},
      {36, "Mamiya", "E8800", 0, "", "E8800"},
      {43, "Nikon", "C-740UZ", 0, "", "C-740UZ"},
      {45, "Olympus", "GR", 0, "", "GR"},
      {49, "Pentax", "K-1", 0, "Achromatic", "K-1"},
      {50, "Phase One", "HZ50W", 0, "", "HZ50W"},
      {59, "Samsung", "NX1", 0x100, "", "NX1"},
      {18, "Fujifilm", "40", 0, "", "40"},
      {24, "Hasselblad", "DC120", 0, "", "DC120-FFF"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.make);
    auto c = std::make_unique<Corvid>(2);
    c->recycle();
    corvid_identity_t& id = c->imgdata.identity;
    id.colors = 3;
    id.filters = 0x94949494;
    // The index is set by hand, because deriving it from the texts through simplification could
    // change both the index and the model under test.
    id.maker_index = k.maker;
    strcpy(id.make, k.make);
    strcpy(id.model, k.model);
    c->imgdata.makernotes.unique_camera_id = k.unique_id;
    strcpy(c->imgdata.makernotes.phaseone.system_text, k.system_text);
    c->normalise_table_phase();
    EXPECT_EQ(id.maker_index, k.maker);
    EXPECT_STREQ(id.make, k.make);
    EXPECT_STREQ(id.model, k.model);
    EXPECT_STREQ(id.normalized_model, k.normalized);
    EXPECT_EQ(id.colors, 3);
    EXPECT_EQ(id.filters, 0x94949494u);
    // The model "C-740UZ" sets a camera type under its own maker; under index 43 it must leave
    // this at 0.
    EXPECT_EQ(c->unpacker_data.olympus_type_id, 0u);
    EXPECT_EQ(c->imgdata.makernotes.unique_camera_id, k.unique_id);
  }
}

}  // namespace
