// A small mosaic DNG, then the same file with one more tag or one other
// value at a time (black level forms, white levels, active areas narrower
// than the stored rows, crops, scales, colour matrices, calibrations,
// neutrals, balances, linearisation, opcodes, orientation, patterns, byte
// order, a linear and a preview directory), each opened and unpacked. What
// each variant leaves (the sizes, the levels, the colour data, the loader,
// the unpacked samples) is digested against dng_sweep_snapshots.txt, so a
// change in how one tag is read shows as the variants whose outcome moved.
//
// After an intended change, KMO_WRITE_DNG_SWEEP=<file> writes the new
// reference; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace rawlib_dng_sweep_test {

namespace {

using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

// Variants are written against these numbers: an active area ending at row 40 lies past the frame
// because 40 > 32, and one ending at column 40 just fits. Changing either size changes what those
// cases test, along with every digest.
constexpr uint32_t kWidth = 40, kHeight = 32;

// Builds a gradient with a small ripple, rows first and the samples of a pixel side by side, two
// bytes each in the file's own byte order. Values run from 300 at the origin to 4929 in the far
// corner of one channel, or 5955 in the third, so they stay above the black levels of 256 to 264
// and below the white of 6000 that the linear variant sets.
std::vector<uint8_t> samples(uint32_t w, uint32_t h, int channels, bool little) {
  std::vector<uint8_t> out;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        // For x = 3, y = 2, c = 0 this is 300 + 111 + 202 + 66 = 679, or 0x02A7, stored as A7 02
        // when little-endian. Neighbours differ in both directions and between channels, so a
        // shifted row or swapped channel alters the digest.
        const uint16_t v = (uint16_t)(300 + 37 * x + 101 * y + 513 * c + ((x * y) % 7) * 11);
        if (little) out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8));
        else out.push_back(uint8_t(v >> 8)), out.push_back(uint8_t(v));
      }
  return out;
}

std::vector<int64_t> rationals(std::initializer_list<double> values, int64_t den = 10000) {
  std::vector<int64_t> v;
  for (double x : values) v.push_back((int64_t)(x * den)), v.push_back(den);
  return v;
}

// Nine values row by row. The second matrix differs from this one in every entry, so a camera
// matrix shows which of the two it came from.
const std::vector<int64_t> kMatrix = rationals({0.9, -0.3, -0.1, -0.4, 1.2, 0.2, -0.1, 0.2, 0.6});
const std::vector<int64_t> kMatrix2 = rationals({1.1, -0.4, -0.2, -0.3, 1.3, 0.1, -0.05, 0.15, 0.7});

// The plain file's raw directory: its tags go in before a variant's, and a
// variant that adds a tag already there replaces nothing but comes later,
// as a second entry of the same tag would in a damaged file; variants that
// change a base tag build the directory themselves through `base`.
struct Base {
  // Must be the same for the builder, a separate raw directory and the sample bytes; build and
  // fillRaw take all three from here.
  bool little = true;
  // With this value fillRaw writes the mosaic pattern tags; any other value leaves them out, as
  // the linear variants need.
  uint16_t photometric = 32803;
  int channels = 1;
  // 16 selects the gradient. Any other depth gets a flat fill of one byte per sample, so only 8
  // matches the data length.
  uint16_t bits = 16;
  // The 2x2 cell row by row, with 0, 1 and 2 for red, green and blue: this one is RGGB, and {1, 0,
  // 2, 1} is GRBG.
  std::vector<uint8_t> cfa = {0, 1, 1, 2};
  bool with_matrix = true;
  bool with_neutral = true;
  const char* make = "Kelmora";
  uint16_t illuminant = 21;  // of the first colour matrix
};

// Writes what belongs to the raw image itself, into IFD0 or into a SubIFD, wherever build puts it.
// The camera and colour tags are left to fillHeader because they stay in IFD0 in both layouts.
void fillRaw(Ifd& ifd, const Base& b) {
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.setImage(kWidth, kHeight, b.bits, (uint16_t)b.channels, b.photometric,
               b.bits == 16 ? samples(kWidth, kHeight, b.channels, b.little)
                            : std::vector<uint8_t>(size_t(kWidth) * kHeight * b.channels, 0x5A));
  if (b.photometric == 32803) {
    // The cell's rows and columns; their product must equal the number of bytes in cfa.
    ifd.add(33421, TiffBuilder::SHORT, {2, 2});
    ifd.addBytes(33422, TiffBuilder::BYTE, b.cfa);
  }
}

void fillHeader(Ifd& ifd, const Base& b) {
  ifd.addText(271, b.make);
  ifd.addText(272, "Sweep One");
  ifd.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
  if (b.with_matrix) {
    // Signed rationals, since the matrix has negative entries; the neutral below has none and is
    // unsigned.
    ifd.add(50721, TiffBuilder::SRATIONAL, kMatrix);
    // Written only together with its matrix, so a base without a matrix ignores its illuminant
    // field.
    ifd.add(50778, TiffBuilder::SHORT, {b.illuminant});
  }
  if (b.with_neutral) ifd.add(50728, TiffBuilder::RATIONAL, rationals({0.5, 1.0, 0.7}));
}

// One row of the sweep. The table fills it by position, so a new field belongs at the end or every
// longer row has to change. An empty tags function means the base file is used as it is.
struct Variant {
  const char* name;
  std::function<void(Ifd&)> tags;  // added to the raw directory
  Base base = {};
  bool raw_in_sub = false;  // a preview in IFD0, the raw image in its SubIFD
  // The variant whose outcome this one must share (a tag that is ignored,
  // the same values in another layout); null: an outcome of its own.
  const char* same_as = nullptr;
};

// Turns a variant into the bytes of a complete file. The variant's tags go in last, and into the
// directory that holds the raw image: in the sub-directory layout they do not reach IFD0.
std::vector<uint8_t> build(const Variant& v) {
  TiffBuilder tb(v.base.little);
  Ifd& ifd0 = tb.addIfd();
  if (!v.raw_in_sub) {
    fillRaw(ifd0, v.base);
    fillHeader(ifd0, v.base);
    if (v.tags) v.tags(ifd0);
    return tb.build();
  }
  // Marks the small picture as a reduced one, while fillRaw writes 0 for the full image, so a
  // reader can tell the two directories apart.
  ifd0.add(254, TiffBuilder::LONG, {1});
  ifd0.setImage(8, 6, 8, 3, 2, std::vector<uint8_t>(8 * 6 * 3, 0x80));
  fillHeader(ifd0, v.base);
  // Built apart from tb, so it needs the byte order given again, and it is filled completely
  // before it is handed over as a child.
  Ifd raw(v.base.little);
  fillRaw(raw, v.base);
  if (v.tags) v.tags(raw);
  ifd0.addChildren(330, {raw});
  return tb.build();
}

// A second colour matrix under the illuminant given.
std::function<void(Ifd&)> second_matrix(int64_t light) {
  // The value is captured by copy because the lambda runs later, inside build, when the parameter
  // is gone.
  return [light](Ifd& d) {
    d.add(50722, TiffBuilder::SRATIONAL, kMatrix2);
    d.add(50779, TiffBuilder::SHORT, {light});
  };
}

Base illuminant(uint16_t light) {
  Base b;
  b.illuminant = light;
  return b;
}

// Builds the whole table anew on each call; the tests look rows up by name, so names must be
// unique and a same_as must spell one exactly. A row without same_as promises a digest that no
// other such row has. If a change makes a tag ignored, its row needs a same_as as well as a new
// reference.
std::vector<Variant> variants() {
  using T = TiffBuilder;
  Base big;
  big.little = false;
  Base linear;
  linear.photometric = 34892;
  linear.channels = 3;
  Base bare;
  bare.with_matrix = bare.with_neutral = false;
  Base pattern2;
  pattern2.cfa = {1, 0, 2, 1};
  Base pattern3;
  pattern3.cfa = {2, 1, 1, 0};
  Base pattern4;
  pattern4.cfa = {1, 2, 0, 1};
  Base eight;
  eight.bits = 8;
  Base sony;
  sony.make = "SONY";
  Base cmy;
  cmy.cfa = {3, 4, 4, 5};
  Base four;
  four.cfa = {5, 3, 4, 1};
  return {
      {"plain", {}},
      {"big-endian", {}, big, false, "plain"},
      {"no matrix or neutral", {}, bare},
      {"pattern GRBG", {}, pattern2},
      {"pattern BGGR", {}, pattern3},
      {"pattern GBRG", {}, pattern4},
      {"eight bits", {}, eight},
      {"linear", {}, linear},
      {"linear, active area narrower than the rows",
       [](Ifd& d) { d.add(50829, T::SHORT, {0, 2, 32, 36}); }, linear},
      {"linear, black and white", [](Ifd& d) {
         d.add(50714, T::SHORT, {256, 260, 264});
         d.add(50717, T::SHORT, {6000, 6100, 6200});
       }, linear},
      {"raw in a sub-directory", {}, {}, true, "plain"},
      {"raw in a sub-directory with crop", [](Ifd& d) {
         // Origin, then size, horizontal first: 2 + 34 = 36 of 40 columns and 2 + 26 = 28 of 32
         // rows. The same values in a single directory must leave the same outcome.
         d.add(50719, T::LONG, {2, 2});
         d.add(50720, T::LONG, {34, 26});
       }, {}, true, "default crop"},
      {"black short", [](Ifd& d) { d.add(50714, T::SHORT, {128}); }},
      {"black long per pattern cell", [](Ifd& d) {
         d.add(50713, T::SHORT, {2, 2});
         d.add(50714, T::LONG, {64, 65, 66, 67});
       }},
      {"black rational", [](Ifd& d) { d.add(50714, T::RATIONAL, {12850, 100}); }},
      {"black repeat 1x2", [](Ifd& d) {
         // One row by two columns, so the level alternates along a row and is the same in every
         // row.
         d.add(50713, T::SHORT, {1, 2});
         d.add(50714, T::SHORT, {100, 140});
       }},
      {"black deltas", [](Ifd& d) {
         d.add(50714, T::SHORT, {100});
         std::vector<int64_t> h, v;
         // One delta for each of the 40 columns, 0 to 4 repeating, and below one for each of the
         // 32 rows, 0, 2, 4 repeating, each with a denominator of 1. The counts must follow the
         // frame size.
         for (uint32_t x = 0; x < kWidth; ++x) h.push_back((int64_t)(x % 5)), h.push_back(1);
         for (uint32_t y = 0; y < kHeight; ++y) v.push_back((int64_t)(y % 3) * 2), v.push_back(1);
         d.add(50715, T::SRATIONAL, h);
         d.add(50716, T::SRATIONAL, v);
       }},
      {"white long", [](Ifd& d) { d.add(50717, T::LONG, {4095}); }},
      {"white short", [](Ifd& d) { d.add(50717, T::SHORT, {16000}); }},
      {"active area", [](Ifd& d) { d.add(50829, T::SHORT, {2, 4, 30, 38}); }},
      {"active area long", [](Ifd& d) { d.add(50829, T::LONG, {1, 1, 31, 39}); }},
      {"active area past the frame", [](Ifd& d) { d.add(50829, T::SHORT, {0, 0, 40, 30}); }},
      {"masked areas", [](Ifd& d) {
         // Top, left, bottom, right: the image starts at column 4, and the masked strip covers
         // columns 0 to 3 over the full height, so the two meet without overlapping.
         d.add(50829, T::SHORT, {0, 4, 32, 40});
         d.add(50830, T::SHORT, {0, 0, 32, 4});
       }},
      {"default crop", [](Ifd& d) {
         d.add(50719, T::LONG, {2, 2});
         d.add(50720, T::LONG, {34, 26});
       }},
      {"default crop rational", [](Ifd& d) {
         d.add(50719, T::RATIONAL, {3, 1, 1, 1});
         d.add(50720, T::RATIONAL, {32, 1, 24, 1});
       }},
      {"default crop past the frame", [](Ifd& d) {
         // 10 + 40 = 50 is past both the width of 40 and the height of 32; the crop is expected to
         // be dropped, leaving the plain outcome.
         d.add(50719, T::LONG, {10, 10});
         d.add(50720, T::LONG, {40, 40});
       }, {}, false, "plain"},
      {"user crop", [](Ifd& d) {
         d.add(50719, T::LONG, {2, 2});
         d.add(50720, T::LONG, {34, 26});
         // Fractions of the default crop rather than pixels: from 1/8 to 7/8 in each direction.
         d.add(51125, T::RATIONAL, {1, 8, 1, 8, 7, 8, 7, 8});
       }},
      {"user crop past the default crop", [](Ifd& d) {
         d.add(50719, T::LONG, {2, 2});
         d.add(50720, T::LONG, {34, 26});
         // One bound of 9/8 is above 1, and the whole user crop is expected to go, while the
         // default crop stays.
         d.add(51125, T::RATIONAL, {1, 8, 1, 8, 9, 8, 7, 8});
       }, {}, false, "default crop"},
      {"default scale", [](Ifd& d) { d.add(50718, T::RATIONAL, {2, 1, 1, 1}); }},
      {"default scale tall", [](Ifd& d) { d.add(50718, T::RATIONAL, {1, 1, 3, 2}); }},
      {"illuminant A with a second of D65", second_matrix(21), illuminant(17)},
      {"illuminants D55 and A", second_matrix(17), illuminant(20)},
      {"illuminants daylight and A", second_matrix(17), illuminant(1)},
      {"illuminants flash and A", second_matrix(17), illuminant(4)},
      {"illuminants A and D75", second_matrix(22), illuminant(17)},
      {"illuminants A and D50", second_matrix(23), illuminant(17)},
      {"illuminants A and A", second_matrix(17), illuminant(17)},
      {"illuminant A alone", {}, illuminant(17)},
      {"linear, black per cell of three samples", [](Ifd& d) {
         d.add(50713, T::SHORT, {2, 2});
         // Four cells of three samples make twelve levels. Samples differ by 100 and cells by 4,
         // so reading them in the wrong order gives other values.
         d.add(50714, T::SHORT, {100, 200, 300, 104, 204, 304, 108, 208, 308, 112, 212, 312});
       }, linear},
      {"second matrix", [](Ifd& d) {
         d.add(50722, T::SRATIONAL, kMatrix2);
         d.add(50779, T::SHORT, {17});
       }},
      {"calibration", [](Ifd& d) {
         d.add(50723, T::SRATIONAL, rationals({1.1, 0, 0, 0, 1.0, 0, 0, 0, 0.9}));
       }},
      {"forward matrix", [](Ifd& d) {
         d.add(50964, T::SRATIONAL, rationals({0.6, 0.3, 0.1, 0.25, 0.7, 0.05, 0.05, 0.1, 0.7}));
       }},
      {"analog balance", [](Ifd& d) { d.add(50727, T::RATIONAL, rationals({1.2, 1.0, 0.8})); }},
      {"as-shot white xy", [](Ifd& d) { d.add(50729, T::RATIONAL, rationals({0.3457, 0.3585})); }},
      {"baseline exposure", [](Ifd& d) { d.add(50730, T::SRATIONAL, {-3, 4}); }},
      {"linear response limit", [](Ifd& d) {
         d.add(50714, T::SHORT, {200});
         d.add(50717, T::SHORT, {8000});
         d.add(50734, T::RATIONAL, {4, 5});
       }},
      {"linear response limit out of range", [](Ifd& d) { d.add(50734, T::RATIONAL, {3, 2}); }},
      {"linearisation table", [](Ifd& d) {
         std::vector<int64_t> table;
         // Integer division: 1 maps to 1, 3 to 4 and the last entry, 4095, to 6142. Samples reach
         // 4929, so some lie beyond the table's end and that case is covered too.
         for (int i = 0; i < 4096; ++i) table.push_back(i * 3 / 2);
         d.add(50712, T::SHORT, table);
       }},
      {"short linearisation table", [](Ifd& d) { d.add(50712, T::SHORT, {0, 100, 400, 900}); }},
      {"orientation 6", [](Ifd& d) { d.add(274, T::SHORT, {6}); }},
      {"orientation 8", [](Ifd& d) { d.add(274, T::SHORT, {8}); }},
      {"orientation 3", [](Ifd& d) { d.add(274, T::SHORT, {3}); }},
      {"bayer green split", [](Ifd& d) { d.add(50733, T::LONG, {300}); }, {}, false, "plain"},
      {"unique camera model", [](Ifd& d) { d.addText(50708, "Kelmora Sweep One Mark II"); }, {}, false, "plain"},
      {"dng version 1.1", [](Ifd& d) { d.addBytes(50707, T::BYTE, {1, 1, 0, 0}); }, {}, false, "plain"},
      {"map polynomial opcode", [](Ifd& d) {
         // Opening and unpacking must not apply this list, hence the plain outcome; the same holds
         // for the other two opcode rows.
         d.addBytes(51009, T::UNDEFINED, kmo::test::map_polynomial_list(0, {0.0, 0.5}));
       }, {}, false, "plain"},
      {"map polynomial opcode before linearisation", [](Ifd& d) {
         d.addBytes(51008, T::UNDEFINED, kmo::test::map_polynomial_list(0, {100.0, 1.0}));
       }, {}, false, "plain"},
      {"white level per sample", [](Ifd& d) { d.add(50717, T::LONG, {1000, 2000, 3000, 4000}); }},
      {"map polynomial opcode after demosaicing", [](Ifd& d) {
         d.addBytes(51022, T::UNDEFINED, kmo::test::map_polynomial_list(0, {0.0, 0.5}));
       }, {}, false, "plain"},
      {"Sony maker", {}, sony},
      {"Sony default crop", [](Ifd& d) {
         d.add(50719, T::LONG, {3, 2});
         d.add(50720, T::LONG, {33, 27});
       }, sony},
      // Colours 3, 4 and 5 of a plane-colour list in the order the plain
      // file's 0, 1 and 2 stand: the same mosaic.
      {"pattern of colours 3, 4 and 5", {}, cmy, false, "plain"},
      {"pattern of colours 1, 3, 4 and 5", {}, four},
  };
}

// Opens and unpacks one variant and folds the result into a hex digest. The order and the set of
// digested fields are part of the reference: adding, removing or moving one changes every line of
// it.
std::string outcomeOf(const Variant& v) {
  // Declared before the decoder, so the bytes outlive it whether or not it keeps pointing into
  // them.
  const std::vector<uint8_t> file = build(v);
  auto c = std::make_unique<Corvid>();
  kmo::test::OutcomeDigest d;
  const int opened = c->open_buffer(file.data(), file.size());
  d.of(opened);
  // Stays -1 when opening fails. A refused file is still an outcome to compare, so nothing is
  // asserted here.
  int unpacked = -1;
  if (opened == CORVID_SUCCESS) unpacked = c->unpack();
  d.of(unpacked);
  // References into the decoder's live data, read after unpack, so the digest holds the values as
  // unpacking leaves them.
  const corvid_data_t& D = c->imgdata;
  const corvid_identity_t& I = D.identity;
  d.text(I.make, 64), d.text(I.model, 64), d.text(I.normalized_make, 64), d.text(I.normalized_model, 64);
  d.of(I.maker_index), d.of(I.raw_count), d.of(I.dng_version), d.of(I.colors), d.of(I.filters);
  d.add(I.color_desc, sizeof I.color_desc);
  const corvid_image_sizes_t& S = D.sizes;
  d.of(S.raw_height), d.of(S.raw_width), d.of(S.height), d.of(S.width), d.of(S.top_margin);
  d.of(S.left_margin), d.of(S.raw_pitch), d.of(S.pixel_aspect), d.of(S.flip), d.of(S.masked_areas);
  for (const corvid_raw_inset_crop_t& crop : S.raw_inset_crops)
    d.of(crop.left), d.of(crop.top), d.of(crop.width), d.of(crop.height);
  const corvid_colordata_t& C = D.color;
  d.of(C.black), d.of(C.maximum), d.of(C.data_maximum), d.of(C.linear_maximum);
  d.add(C.black_table, sizeof(unsigned) * 16);
  d.of(C.camera_multipliers), d.of(C.pre_multipliers), d.of(C.camera_matrix), d.of(C.rgb_from_camera);
  d.of(C.camera_from_xyz);
  // Samples the 65536 entries at 676 places. The step is odd, so it does not keep landing on the
  // same spot of a pattern that repeats by a power of two.
  for (size_t i = 0; i < 0x10000; i += 97) d.of(C.curve[i]);
  for (const corvid_dng_color_t& dc : C.dng_color)
    d.of(dc.parsed), d.of(dc.illuminant), d.of(dc.calibration), d.of(dc.color_matrix), d.of(dc.forward_matrix);
  const corvid_dng_levels_t& L = C.dng_levels;
  d.of(L.parsed), d.add(L.black_pattern, sizeof(int) * 16), d.of(L.black);
  // The real levels stand beside the integer ones so that a black of 12850/100 = 128.5 can be told
  // from the short 128.
  d.add(L.black_pattern_real, sizeof(float) * 16), d.of(L.black_real), d.of(L.white);
  d.of(L.default_crop), d.of(L.user_crop), d.of(L.analog_balance), d.of(L.as_shot_neutral);
  d.of(L.baseline_exposure), d.of(L.linear_response_limit);
  // The buffers are read only after a successful unpack. Each one that is present is digested over
  // the full stored frame, margins included, and a null one adds nothing.
  if (unpacked == CORVID_SUCCESS) {
    const corvid_raw_buffers_t& R = D.raw;
    const size_t pixels = (size_t)S.raw_width * S.raw_height;
    if (R.raw_image) d.add(R.raw_image, pixels * 2);
    if (R.color3_image) d.add(R.color3_image, pixels * sizeof *R.color3_image);
    if (R.color4_image) d.add(R.color4_image, pixels * sizeof *R.color4_image);
    if (R.float_image) d.add(R.float_image, pixels * sizeof *R.float_image);
    d.of(R.color.black), d.of(R.color.maximum), d.add(R.color.black_table, sizeof(unsigned) * 16);
  }
  // Zeroed first, so decoder_name is null rather than garbage if the call fills nothing in; its
  // return value is not looked at.
  corvid_decoder_info_t info{};
  c->get_decoder_info(&info);
  if (info.decoder_name) d.text(info.decoder_name, 128);
  return d.hex();
}

std::string referencePath() { return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/dng_sweep_snapshots.txt"; }

TEST(DngSweep, EveryVariantOpensAndUnpacksAsTheReferenceSays) {
  std::map<std::string, std::string> now;
  for (const Variant& v : variants()) {
    // A repeated name would silently hide one of the two rows in the map, so it stops the test.
    ASSERT_TRUE(now.emplace(v.name, outcomeOf(v)).second) << "two variants named " << v.name;
  }
  // Write mode ends in a skip, not a pass: nothing has been compared in such a run.
  if (const char* file = std::getenv("KMO_WRITE_DNG_SWEEP")) {
    kmo::test::writeOutcomeLines(file, now, true);
    GTEST_SKIP() << "reference written to " << file;
  }
  const std::map<std::string, std::string> ref = kmo::test::readOutcomeReference(referencePath());
  // Stops with the path when the reference is missing or empty, instead of reporting every variant
  // as a mismatch.
  ASSERT_FALSE(ref.empty()) << "no reference at " << referencePath();
  kmo::test::expectOutcomesMatch(now, ref);
}

// Each variant leaves an outcome of its own, or exactly that of the variant
// it names: a tag read wrongly, or one the digest does not see, shows here
// even before a reference exists.
TEST(DngSweep, EveryVariantLeavesAnOutcomeOfItsOwn) {
  std::map<std::string, std::string> by_name, seen;
  // All digests are taken before any comparison, because a same_as may name a later row: "raw in a
  // sub-directory with crop" comes before "default crop".
  for (const Variant& v : variants()) by_name[v.name] = outcomeOf(v);
  for (const Variant& v : variants()) {
    const std::string& digest = by_name[v.name];
    if (v.same_as) {
      // Checked before the lookup below, since operator[] would insert an empty digest for a
      // misspelt name.
      ASSERT_TRUE(by_name.count(v.same_as)) << v.same_as;
      EXPECT_EQ(digest, by_name[v.same_as]) << v.name << " should leave what " << v.same_as << " leaves";
      // A shared digest stays out of seen; otherwise the variant it names would be reported as a
      // duplicate.
      continue;
    }
    // emplace keeps the earlier entry on a clash, so the message can name the variant that had
    // this digest first.
    const auto [at, added] = seen.emplace(digest, v.name);
    EXPECT_TRUE(added) << v.name << " leaves what " << at->second << " leaves";
  }
}

// Beside the digests: the matrix of a D65 illuminant is taken first, then
// the first of a preferred one (daylight, flash, D55, D75, D50); two others
// give no camera matrix from the file.
TEST(DngSweep, IlluminantsChooseTheirColourMatrix) {
  // Finds a variant by name, opens it without unpacking and returns its camera matrix as twelve
  // floats. An unknown name adds a failure and gives an empty vector.
  auto matrix = [](const char* name) {
    for (const Variant& v : variants())
      if (!strcmp(v.name, name)) {
        const std::vector<uint8_t> file = build(v);
        Corvid c;
        // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot stand in a
        // lambda that returns a vector.
        EXPECT_EQ(c.open_buffer(file.data(), file.size()), CORVID_SUCCESS) << name;
        const float* m = &c.imgdata.color.camera_matrix[0][0];
        return std::vector<float>(m, m + 12);
      }
    ADD_FAILURE() << "no variant " << name;
    return std::vector<float>();
  };
  // Three yardsticks: D65 listed first with A second gives the first matrix, A first with D65
  // second gives the second, and A alone gives neither.
  const std::vector<float> first = matrix("second matrix"), second = matrix("illuminant A with a second of D65"),
                           none = matrix("illuminant A alone");
  // The three must differ from one another, or the equalities below would hold whichever matrix
  // was chosen.
  EXPECT_NE(first, second);
  EXPECT_NE(first, none);
  EXPECT_NE(second, none);
  for (const char* name : {"illuminants D55 and A", "illuminants daylight and A", "illuminants flash and A"})
    EXPECT_EQ(matrix(name), first) << name;
  // Here the preferred light belongs to the second matrix, so a reader that simply took the first
  // one would fail.
  for (const char* name : {"illuminants A and D75", "illuminants A and D50"}) EXPECT_EQ(matrix(name), second) << name;
  EXPECT_EQ(matrix("illuminants A and A"), none);
}

}  // namespace

}  // namespace rawlib_dng_sweep_test
