// Opening's corrections over the states identification leaves: every maker
// the rules single out with every model name and raw size they name, and
// with every loader, DNG or not, with and without the options and shot
// counts the rules read. What the corrections leave (the whole parsed state
// and the loader) is digested per maker and kind of variation against
// open_corrections_sweep_snapshots.txt, so a changed rule shows as the
// maker and variation that moved.
//
// After an intended change, KMO_WRITE_OPEN_CORRECTIONS_SWEEP=<file> writes
// the new reference; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "rawlib/core/loader_table.h"
#include "rawlib/corvid.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/state_digest.h"

namespace rawlib_open_corrections_sweep_test {
namespace {

// Maker indices: Canon, Fujifilm, Kodak, Leaf, Leica, Nikon, Panasonic,
// Pentax, Sony, and one no rule names.
const unsigned kMakers[] = {8, 18, 29, 31, 32, 43, 47, 49, 63, 2};
const char* const kModels[] = {"",          "COOLPIX P7800", "Credo 50", "D4S",      "D6",        "D810",
                               "DMC-LX100", "DSC-F828",      "EOS 80D",  "EOS D2000", "EOS D6000", "F700",
                               "ILCA-99M2", "ILCE-7",        "ILCE-7M3", "ILCE-7R",  "ILCE-7RM4", "ILCE-7S",
                               "ILCE-9",    "S20Pro",        "S2Pro",    "S3Pro",    "S5Pro",     "SL2",
                               "SL3",       "X-H2S",         "Z 8",      "Z 6"};
struct Size {
  unsigned short rw, rh;
};
const Size kSizes[] = {{6000, 4000}, {2816, 1872}, {3402, 2268}, {3968, 2640}, {3984, 2656},
                       {4032, 3402}, {4288, 2848}, {4928, 3264}, {4928, 3300}, {5216, 3464},
                       {5312, 2988}, {5504, 3672}, {5504, 3600}, {6304, 4200}, {7424, 4924},
                       {9536, 6336}, {4, 4}};

struct Opened {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(4096, 0);
  Corvid_buffer_datastream stream{bytes.data(), bytes.size()};
  Corvid c{2};
  ~Opened() { c.internal_data.input = nullptr; }
  // The state identification leaves for a body of the maker, model and raw
  // size: margins, levels, presets, a crop, a Canon sensor area.
  void setUp(unsigned maker, const char* model, Size s, const corvid_loader_row_t* loader, bool dng,
             unsigned options, unsigned raw_count, unsigned encoding = 0) {
    c.recycle();
    c.internal_data.input = &stream;
    corvid_identity_t& I = c.imgdata.identity;
    I.maker_index = maker;
    snprintf(I.model, sizeof I.model, "%s", model);
    snprintf(I.normalized_model, sizeof I.normalized_model, "%s", model);
    I.dng_version = dng ? 0x1040000 : 0;
    I.raw_count = raw_count;
    I.colors = 3;
    I.filters = 0x94949494;
    corvid_image_sizes_t& S = c.imgdata.sizes;
    S.raw_width = s.rw, S.raw_height = s.rh;
    S.width = S.image_width = (unsigned short)(s.rw > 16 ? s.rw - 16 : s.rw);
    S.height = S.image_height = (unsigned short)(s.rh > 8 ? s.rh - 8 : s.rh);
    S.top_margin = 4, S.left_margin = 8;
    S.raw_pitch = s.rw * 2u;
    S.raw_inset_crops[0] = {16, 8, (unsigned short)(s.rw / 2), (unsigned short)(s.rh / 2)};
    corvid_colordata_t& C = c.imgdata.color;
    C.black = 600;
    C.maximum = 16383;
    for (int i = 0; i < 4; i++) C.black_table[i] = 40 + 10 * i;
    for (int i = 0; i < 30; i++)
      for (int j = 0; j < 4; j++) C.wb_presets[i][j] = i % 3 ? 400 + 50 * j + i : 0;
    for (int j = 0; j < 4; j++) C.camera_multipliers[j] = 1.5f + j;
    C.wb_cct_presets[0][0] = 5000, C.wb_cct_presets[0][1] = 2, C.wb_cct_presets[0][2] = 1, C.wb_cct_presets[0][3] = 1.5f;
    corvid_canon_makernotes_t& canon = c.imgdata.makernotes.canon;
    canon.sensor_width = s.rw + 40, canon.sensor_height = s.rh + 20;
    canon.sensor_areas[0] = {10, 20, (short)(s.rh - 10), (short)(s.rw - 20)};  // t, l, b, r
    canon.record_mode = 1;
    c.imgdata.lens.makernotes.cam_id = maker == 49 ? 77012 : 294;
    c.internal_data.pana_black[0] = 100, c.internal_data.pana_black[1] = 110, c.internal_data.pana_black[2] = 120;
    unpacker_data_t& U = c.unpacker_data;
    U.pana_encoding = encoding;
    U.pana_bits = 14;
    U.sample_bits = 12;
    U.data_offset = 1024;
    U.data_size = 3LL * s.rw * s.rh / 2;
    U.raw_samples = 1;
    c.imgdata.options.options = options;
    c.load_raw = loader ? loader->fn : nullptr;
  }
  std::string outcome() {
    try {
      c.open_corrections();
    } catch (...) {
      return "throws";
    }
    kmo::test::OutcomeDigest d;
    kmo::test::digestCorvidState(d, c);
    kmo::test::digestCorvidInternals(d, c);
    d.of(c.loader_id());
    d.of(c.internal_output_params.mix_green), d.of(c.internal_output_params.zero_is_bad);
    d.of(c.shot_loader == nullptr);
    return d.hex();
  }
};

std::map<std::string, std::string> sweep() {
  std::map<std::string, std::string> out;
  Opened o;
  const corvid_loader_row_t* packed = nullptr;
  for (size_t k = 0; k < corvid_loader_table_count; ++k)
    if (corvid_loader_table[k].id == corvid_loader_id::packed) packed = &corvid_loader_table[k];
  char key[96];
  for (unsigned maker : kMakers) {
    // Every model at every size, with the packed loader.
    for (const char* model : kModels) {
      kmo::test::OutcomeDigest all;
      for (const Size& s : kSizes)
        for (bool dng : {false, true}) {
          o.setUp(maker, model, s, packed, dng, 0, 1);
          all.text(o.outcome().c_str(), 16);
        }
      snprintf(key, sizeof key, "maker %u model %s", maker, model[0] ? model : "-");
      out[key] = all.hex();
    }
    // Every loader, DNG or not, with the options and shot counts the
    // rules read.
    for (size_t k = 0; k < corvid_loader_table_count; ++k) {
      kmo::test::OutcomeDigest all;
      const bool panasonic = corvid_loader_table[k].id == corvid_loader_id::panasonic;
      for (const char* model : {"", "D810", "ILCE-7M3", "EOS 80D", "EOS D2000"})
        for (const Size& s : {kSizes[0], Size{4032, 3402}})
          for (bool dng : {false, true})
            for (unsigned options : {0u, 1u})
              for (unsigned count : {1u, 4u})
                for (unsigned encoding : {0u, 4u, 5u, 6u, 7u, 8u}) {
                  if (encoding && !panasonic) continue;
                  o.setUp(maker, model, s, &corvid_loader_table[k], dng, options, count, encoding);
                  all.text(o.outcome().c_str(), 16);
                }
      snprintf(key, sizeof key, "maker %u loader %s", maker, corvid_loader_table[k].name);
      out[key] = all.hex();
    }
  }
  return out;
}

TEST(OpenCorrectionsSweep, EveryMakerModelSizeAndLoaderOpensAsTheReferenceSays) {
  const std::map<std::string, std::string> now = sweep();
  const std::string reference =
      std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/open_corrections_sweep_snapshots.txt";
  if (kmo::test::writeOrCompareOutcomes(now, reference, "KMO_WRITE_OPEN_CORRECTIONS_SWEEP")) {
    GTEST_SKIP() << "reference written";
  }
  // Beside the reference, two rules by their fields: Sony bodies of the
  // sizes the rule names lose 32 columns, and packed 12-bit D810 data of a
  // byte and a half per sample is read with its flags; another maker's
  // bodies of the same names keep theirs.
  Opened o;
  const corvid_loader_row_t* packed = nullptr;
  for (size_t k = 0; k < corvid_loader_table_count; ++k)
    if (corvid_loader_table[k].id == corvid_loader_id::packed) packed = &corvid_loader_table[k];
  o.setUp(63, "ILCE-7M3", {4024, 2688}, packed, false, 0, 1);
  o.outcome();
  EXPECT_EQ(o.c.imgdata.sizes.width, 4024 - 32);
  EXPECT_EQ(o.c.imgdata.color.maximum, 0xFFFu);
  o.setUp(2, "ILCE-7M3", {4024, 2688}, packed, false, 0, 1);
  o.outcome();
  EXPECT_EQ(o.c.imgdata.sizes.width, 4024 - 16);
  o.setUp(43, "D810", {7424, 4924}, packed, false, 0, 1);
  o.outcome();
  EXPECT_EQ(o.c.unpacker_data.load_flags, 80u);
  EXPECT_EQ(o.c.imgdata.color.maximum, 0xFFFu);
  o.setUp(2, "D810", {7424, 4924}, packed, false, 0, 1);
  o.outcome();
  EXPECT_EQ(o.c.unpacker_data.load_flags, 0u);
}

}  // namespace
}  // namespace rawlib_open_corrections_sweep_test
