// rawspeed as a second decoder that the library's loaders are held against.
// Every camera container the shared rebuild tool makes and every raw sample
// is decoded by the library's own loader and by each rawspeed generation,
// and the visible frames are compared sample by sample: through unpack's
// road where unpack hands the file to that generation (so the frame is the
// one the road gives, after its crop of the masked borders and its black
// levels), else through the bridge itself, whose uncropped image is cut at
// the margins identification measured. Each file's outcome for each
// generation is a row of the table below: the same frame, a known
// difference of the two decoders (and why), or a file one of them does not
// decode (and why). A file without a row fails, so a new recipe or sample
// is looked at before it counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/rawspeed/rawspeed_bridges.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/rawspeed_dither.h"
#include "tests/support/samples.h"

namespace {

using namespace kmo::test;

enum class Gen { current, old };

// What a generation gives for a file, against the library's loader.
enum class Outcome {
  equal,        // the same visible frame (and, on unpack's road, black levels)
  dithered,     // values spread within the steps of a table (rawspeed_dither.h)
  other_frame,  // an image that does not hold the library's frame at its margins
  not_ours,     // it decodes a file the library's loader does not
  not_decoded,  // it does not decode the file
  neither,      // neither it nor the library's loader decodes the file
  unexplained   // a difference none of the above explains: no row may expect it
};

const char* name_of(Outcome o) {
  switch (o) {
    case Outcome::equal: return "equal";
    case Outcome::dithered: return "dithered";
    case Outcome::other_frame: return "other_frame";
    case Outcome::not_ours: return "not_ours";
    case Outcome::not_decoded: return "not_decoded";
    case Outcome::neither: return "neither";
    case Outcome::unexplained: return "unexplained";
  }
  return "?";
}

struct Expect {
  Outcome outcome;
  const char* why;  // for every outcome but equal
};

struct Row {
  const char* file;       // a recipe of the rebuild tool, or a path in the samples folder
  const char* extension;  // of the rebuilt file; none for a sample
  Expect current, old;
  bool road_current, road_old;  // unpack hands the file to that generation
};

constexpr Expect kEqual{Outcome::equal, ""};

// clang-format off
constexpr Expect kCut{Outcome::neither, "the file is cut after its metadata: there is no raw data to decode"};
const Expect kCutKept{Outcome::not_decoded, "its raw data is cut short: rawspeed gives up, the library decodes what is there and counts data errors"};
const Row kTable[] = {
    // Camera containers rebuilt around known data.
    {"nikon_d1", "nef", kEqual, {Outcome::equal, "(its image holds 16 rows more below the frame)"}, true, true},
    {"minolta_a2", "mrw", kEqual, {Outcome::not_decoded, "it has no decoder for MRW files"}, true, true},
    {"dng_350d", "dng", kEqual, kEqual, true, true},
    {"leica_m10", "dng", kEqual, {Outcome::not_decoded, "it refuses the TIFF structure: an entry the rebuilt file keeps from the original points past its end"}, true, true},
    {"iphone12pro", "dng", {Outcome::dithered, "it applies the linearisation table with dither"}, kEqual, true, true},
    {"cr2_350d", "cr2", kEqual, kEqual, true, true},
    {"cr2_s90", "cr2", kEqual, kEqual, true, true},
    {"cr2_1ds3", "cr2", kEqual, kEqual, true, true},
    {"arw1_a330", "arw", kEqual, kEqual, true, true},
    {"arw2_a55v", "arw", {Outcome::dithered, "it applies the ARW tone curve with dither"}, kEqual, true, true},
    {"rw2_lx3", "rw2", kEqual, kEqual, true, true},
    {"raf_s5pro", "raf", {Outcome::other_frame, "it gives the diagonal sensor's data as stored, the library turns it; unpack does not hand it rotated layouts"}, {Outcome::not_decoded, "it has no decoder for RAF files"}, false, false},
    {"nef_d70", "nef", kEqual, kEqual, true, true},
    {"crw_300d", "crw", {Outcome::equal, "(unpack does not hand it CRW files: their loader's decoder flags do not offer them)"}, {Outcome::not_decoded, "it has no decoder for CRW files"}, false, false},
    {"crw_s40", "crw", {Outcome::equal, "(unpack does not hand it CRW files)"}, {Outcome::not_decoded, "it has no decoder for CRW files"}, false, false},
    {"cr3_m50", "cr3", {Outcome::not_decoded, "it has no decoder for CR3 files"}, {Outcome::not_decoded, "it has no decoder for CR3 files"}, false, false},
    {"cr3_r6", "cr3", {Outcome::not_decoded, "it has no decoder for CR3 files"}, {Outcome::not_decoded, "it has no decoder for CR3 files"}, false, false},
    // Real camera files (most are cut after their metadata).
    {"canon/CR2.exif", "", kCut, kCut, false, false},
    {"canon/Canon-R6-pruned.CR3", "", kCut, kCut, false, false},
    {"canon/CanonRaw.cr2", "", kCut, kCut, false, false},
    {"canon/CanonRaw.cr3", "", kCut, kCut, false, false},
    {"canon/CanonRaw.crw", "", kCut, kCut, false, false},
    {"canon/canon-r6.cr3", "", kCut, kCut, false, false},
    {"canon/exiv2-canon-powershot-s40.crw", "", kCut, kCut, false, false},
    {"canon/sample.cr2", "", kCut, kCut, false, false},
    {"dng/DNG.dng", "", kCutKept, kCutKept, true, true},
    {"dng/IMG_1361.dng", "", kCut, kCut, true, true},
    {"dng/canon_eos_6d.dng", "", {Outcome::dithered, "it scales the 8-bit samples to 16 bits with dither before the file's polynomial map (unpack does not hand it 8-bit lossy DNGs)"},
     {Outcome::dithered, "as the current generation"}, false, false},
    {"fujifilm/FujiFilm.raf", "", kCut, kCut, false, false},
    {"gopro/Hero8.GPR", "", {Outcome::not_ours, "it decodes VC-5 data, for which the library has no decoder (its loader's decoder flags do not offer the file)"},
     {Outcome::neither, "it has no decoder for VC-5 data either"}, false, false},
    {"kyocera/KyoceraRaw.raw", "", kCut, kCut, true, true},
    {"leica/fixture-Leica-M10.dng", "", kCut, kCut, true, true},
    {"malformed/issue_1097_poc.crw", "", {Outcome::neither, "a damaged file"}, {Outcome::neither, "a damaged file"}, false, false},
    {"malformed/issue_839_poc.rw2", "", {Outcome::neither, "a damaged file"}, {Outcome::neither, "a damaged file"}, false, false},
    {"malformed/issue_857_poc.raf", "", {Outcome::neither, "a damaged file"}, {Outcome::neither, "a damaged file"}, false, false},
    {"minolta/Minolta.mrw", "", kCut, kCut, true, true},
    {"nikon/Nikon.nef", "", kCutKept, kCutKept, true, true},
    {"nikon/sample.nef", "", kCut, kCut, true, true},
    {"olympus/fixture.orf", "", kCut, kCut, false, false},
    {"panasonic/Panasonic.rw2", "", kCut, kCut, true, true},
    {"pentax/testDNG.dng", "", {Outcome::neither, "an 8x8 file that ends inside its frame"}, {Outcome::neither, "an 8x8 file that ends inside its frame"}, false, false},
    {"pentax/testPEF.pef", "", {Outcome::neither, "an 8x8 file whose data does not decode"}, {Outcome::neither, "an 8x8 file whose data does not decode"}, false, false},
    {"phaseone/PhaseOne.iiq", "", kCut, {Outcome::neither, "the file is cut (and unpack does not hand it Phase One files)"}, true, false},
    {"sigma/Sigma.x3f", "", kCut, kCut, false, false},
    {"sony/ARW.exif", "", kCut, kCut, true, true},
    {"sony/sample.arw", "", kCut, kCut, true, true},
    {"sony/testARW.arw", "", {Outcome::neither, "an 8x8 file whose data does not decode"}, {Outcome::neither, "an 8x8 file whose data does not decode"}, false, false},
};
// clang-format on

// A frame as a road or a bridge gives it: the visible window of the image,
// its black levels where a road measured them.
struct Frame {
  bool decoded = false;
  bool other_frame = false;  // decoded, but not holding the library's frame
  std::string note;  // how it was not decoded
  unsigned components = 0;
  std::vector<unsigned short> samples;  // visible rows, columns, components
  bool has_black = false;
  unsigned black[4] = {};
};

// The library's identification of a file: the frame geometry every road
// shares.
struct Geometry {
  unsigned raw_width = 0, raw_height = 0, width = 0, height = 0, top = 0, left = 0;
};

// The visible window of an uncropped image of `components` 16-bit samples
// a pixel, rows `pitch` bytes apart.
std::vector<unsigned short> window(const void* pixels, unsigned pitch, unsigned components, const Geometry& g) {
  std::vector<unsigned short> out;
  out.reserve((size_t)g.width * g.height * components);
  for (unsigned row = 0; row < g.height; row++) {
    const auto* line = reinterpret_cast<const unsigned short*>(static_cast<const char*>(pixels) +
                                                               (size_t)(g.top + row) * pitch);
    out.insert(out.end(), line + (size_t)g.left * components, line + (size_t)(g.left + g.width) * components);
  }
  return out;
}

// unpack with the given rawspeed options; the frame when `produced` says the
// data came from where it should.
struct Unpacked {
  int rc = 0;
  unsigned warnings = 0;
  Frame frame;
  Geometry geometry;
};

Unpacked unpack_with(const std::string& path, unsigned rawspeed_flags) {
  Unpacked u;
  Corvid c(2);
  c.imgdata.options.rawspeed_flags = rawspeed_flags;
  u.rc = c.open_file(path.c_str());
  if (u.rc == CORVID_SUCCESS) u.rc = c.unpack();
  u.warnings = c.imgdata.process_warnings;
  if (u.rc != CORVID_SUCCESS) {
    u.frame.note = "rc " + std::to_string(u.rc);
    return u;
  }
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const corvid_raw_buffers_t& R = c.imgdata.raw;
  u.geometry = {S.raw_width, S.raw_height, S.width, S.height, S.top_margin, S.left_margin};
  Frame& f = u.frame;
  if (R.raw_image) {
    f.components = 1;
    // A diagonal sensor's frame (its width and height those of the turned
    // image) does not lie inside the image as stored: the stored image is
    // taken whole.
    const Geometry& g = u.geometry;
    const bool inside = g.top + g.height <= g.raw_height && g.left + g.width <= g.raw_width;
    f.samples = window(R.raw_image, S.raw_pitch, 1,
                       inside ? g : Geometry{g.raw_width, g.raw_height, g.raw_width, g.raw_height, 0, 0});
  } else if (R.color4_image || R.color3_image) {
    // Full-colour frames keep no margins.
    f.components = R.color4_image ? 4 : 3;
    Geometry g = u.geometry;
    g.top = g.left = 0;
    f.samples = window(R.color4_image ? (const void*)R.color4_image : (const void*)R.color3_image,
                       S.raw_pitch, f.components, g);
  } else {
    f.note = "no raw buffer";
    return u;
  }
  f.decoded = true;
  f.has_black = true;
  for (int i = 0; i < 4; i++) f.black[i] = c.imgdata.color.black + c.imgdata.color.black_table[i];
  return u;
}

// The generation's own decode of the file, cut at the library's margins.
Frame bridge_frame(Gen gen, const std::string& path, const Geometry& g, bool full_colour) {
  Frame f;
  std::vector<uint8_t> bytes = readFile(path);
  const size_t size = bytes.size();
  bytes.resize(size + 32);
  const Geometry cut = full_colour ? Geometry{g.raw_width, g.raw_height, g.width, g.height, 0, 0} : g;
  if (gen == Gen::current) {
    rawspeed3_handle_t h = rawspeed3_initdefault();
    rawspeed3_ret_t r;
    const int status = rawspeed3_decodefile(h, &r, bytes.data(), size, 1);
    if (status != rawspeed3_ok) {
      f.note = "status " + std::to_string(status);
    } else if (r.bpp != 2 * r.cpp || r.width < cut.left + cut.width || r.height < cut.top + cut.height) {
      f.other_frame = true;
      f.note = "image of " + std::to_string(r.width) + "x" + std::to_string(r.height);
    } else {
      f.decoded = true;
      f.components = r.cpp;
      f.samples = window(r.pixels, r.pitch, r.cpp, cut);
    }
    rawspeed3_close(h);
    return f;
  }
  void* meta = make_camera_metadata();
  rawspeed_old_image_t image;
  const rawspeed_old_outcome_t o = rawspeed_old_decode(meta, bytes.data(), (uint32_t)size, false, &image);
  if (o != rawspeed_old_outcome_t::decoded) {
    f.note = "outcome " + std::to_string((int)o);
  } else if (image.has_errors) {
    f.note = "image with errors";
  } else if (!image.sixteen_bit || image.width < cut.left + cut.width || image.height < cut.top + cut.height) {
    f.other_frame = true;
    f.note = "image of " + std::to_string(image.width) + "x" + std::to_string(image.height);
  } else {
    f.decoded = true;
    f.components = image.components;
    f.samples = window(image.pixels, image.pitch, image.components, cut);
  }
  clear_rawspeed_decoder(image.decoder);
  clear_camera_metadata(meta);
  return f;
}

// Samples of `theirs` that differ from `ours`, over the components both
// have (a three-colour frame beside a four-slot one), or -1 when the frames
// cannot be compared.
long differing(const Frame& ours, const Frame& theirs, bool (*same)(unsigned short, unsigned short, const void*),
               const void* data) {
  const unsigned comps = std::min(ours.components, theirs.components);
  if (!comps || ours.samples.size() / ours.components != theirs.samples.size() / theirs.components) return -1;
  long differ = 0;
  const size_t pixels = ours.samples.size() / ours.components;
  for (size_t p = 0; p < pixels; p++)
    for (unsigned k = 0; k < comps; k++)
      differ += !same(ours.samples[p * ours.components + k], theirs.samples[p * theirs.components + k], data);
  return differ;
}

bool identical(unsigned short a, unsigned short b, const void*) { return a == b; }

bool dithered(unsigned short a, unsigned short b, const void* steps) {
  return rawspeedDithered(a, b, *static_cast<const std::vector<unsigned short>*>(steps));
}

// The outcome the generation gives for the file, and a description of it.
Outcome outcome_of(Gen gen, const std::string& path, const Unpacked& own, bool* road, std::string* seen) {
  const bool current = gen == Gen::current;
  const Unpacked u = unpack_with(path, current ? 0x100u : 0x1u);
  const unsigned tried = current ? 0x1A02000u : 0x7000u;
  const bool produced = current ? (u.warnings & 0x800000) != 0
                                : (u.warnings & 0x4000) && !(u.warnings & 0x1000) && u.frame.decoded;
  *road = (u.warnings & tried) != 0;
  Frame theirs;
  if (produced)
    theirs = u.frame;
  else if (!*road && own.frame.decoded)
    theirs = bridge_frame(gen, path, own.geometry, own.frame.components > 1);
  else if (!*road)
    theirs = bridge_frame(gen, path, Geometry{}, false);
  *seen = theirs.decoded ? "decoded" : theirs.note;
  if (!own.frame.decoded) return theirs.decoded ? Outcome::not_ours : Outcome::neither;
  if (theirs.other_frame) return Outcome::other_frame;
  if (!theirs.decoded) return Outcome::not_decoded;
  const long exact = differing(own.frame, theirs, identical, nullptr);
  std::ostringstream o;
  o << exact << " of " << own.frame.samples.size() << " samples differ";
  if (own.frame.has_black && theirs.has_black && !std::equal(own.frame.black, own.frame.black + 4, theirs.black))
    o << ", black levels differ";
  *seen = o.str();
  if (exact == 0 && (!theirs.has_black || std::equal(own.frame.black, own.frame.black + 4, theirs.black)))
    return Outcome::equal;
  const std::vector<unsigned short> steps = tableSteps(own.frame.samples);
  if (exact > 0 && differing(own.frame, theirs, dithered, &steps) == 0) return Outcome::dithered;
  return Outcome::unexplained;
}

void check_row(const std::string& path, const Row& row) {
  const Unpacked own = unpack_with(path, 0);
  for (const Gen gen : {Gen::current, Gen::old}) {
    const Expect& want = gen == Gen::current ? row.current : row.old;
    const bool want_road = gen == Gen::current ? row.road_current : row.road_old;
    SCOPED_TRACE(gen == Gen::current ? "current generation" : "old generation");
    bool road = false;
    std::string seen;
    const Outcome got = outcome_of(gen, path, own, &road, &seen);
    EXPECT_EQ(name_of(got), std::string(name_of(want.outcome))) << seen << "; the table says: " << want.why;
    EXPECT_EQ(road, want_road) << "unpack hands the file to it: " << road;
  }
}

const Row* row_of(const std::string& file) {
  for (const Row& r : kTable)
    if (file == r.file) return &r;
  return nullptr;
}

// Every file of `files` has a row and agrees with it; `path_of` finds the
// file of a row.
template <class PathOf>
void check_every(const std::vector<std::string>& files, PathOf path_of) {
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const Row* row = row_of(file);
    ASSERT_NE(row, nullptr) << "no row for " << file;
    const std::string path = path_of(*row);
    ASSERT_FALSE(path.empty());
    check_row(path, *row);
  }
}

TEST(RawspeedOracle, EveryRebuiltContainerAgreesWithItsRow) {
  KMO_NEED_GENERATORS();
  check_every(completeRawRecipes(), [](const Row& row) { return completeRaw(row.file, row.extension); });
}

// The raw files of the samples folder, by the manifest's file types.
std::vector<std::string> raw_samples() {
  static const char* const kRawTypes[] = {"CR2", "CR3", "CRW", "DNG", "RAF", "GPR", "RAW", "MRW",
                                          "NEF", "ORF", "RW2", "PEF", "IIQ", "X3F", "ARW", "-"};
  std::vector<std::string> files;
  std::ifstream manifest(samplesDir() + "/manifest.tsv");
  std::string line;
  std::getline(manifest, line);  // the column names
  while (std::getline(manifest, line)) {
    std::vector<std::string> cols;
    std::istringstream in(line);
    for (std::string col; std::getline(in, col, '\t');) cols.push_back(col);
    if (cols.size() < 9) continue;
    if (std::any_of(std::begin(kRawTypes), std::end(kRawTypes), [&](const char* t) { return cols[8] == t; }))
      files.push_back(cols[0]);
  }
  return files;
}

TEST(RawspeedOracle, EveryRawSampleAgreesWithItsRow) {
  KMO_NEED_SAMPLES();
  check_every(raw_samples(), [](const Row& row) { return samplePath(row.file); });
}

}  // namespace
