#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/errors.h"
#include "rawlib/core/identify_tables.h"
#include "rawlib/core/loader_id.h"
#include "tests/support/rawlib/fuji_raf_builder.h"
#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/soiled_records.h"
#include "tests/support/rawlib/sparse_stream.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::Identified;
using kmo::test::SparseDatastream;

std::unique_ptr<SparseDatastream> zeros(long long size) {
  return std::make_unique<SparseDatastream>(size);
}

struct HeaderlessCase {
  long long size;
  const char* make;
  const char* model;
  unsigned short raw_width, raw_height, width, height;
  int bits;
  unsigned load_flags;
  unsigned maximum;
  int flip;
  int colors;
  const char* decoder;
};

// Every row of the size table that carries its geometry, as a file of zeros.
TEST(IdentifyHeaderless, LiveSizeRowsGiveTheirGeometryLoaderAndLevels) {
  const HeaderlessCase cases[] = {
      {786432, "AVT", "F-080C", 1024, 768, 1024, 768, 8, 0, 255, 0, 3, "eight_bit_load_raw()"},
      {20137344, "Aptina", "MT9J003", 3664, 2748, 3664, 2748, 12, 0, 4095, 0, 3,
       "unpacked_load_raw_reversed()"},
      {2868726, "Baumer", "TXG14", 1384, 1036, 1384, 1036, 12, 0, 4095, 2, 3,
       "unpacked_load_raw()"},
      {6553440, "Canon", "PowerShot A460", 2664, 1968, 2616, 1960, 10, 0xA8, 1023, 0, 3,
       "packed_load_raw()"},
      {2937856, "Casio", "EX-S20", 1621, 1208, 1620, 1208, 12, 0x80, 3968, 3, 3,
       "packed_load_raw()"},
      {12272756, "Kodak", "12MP", 4040, 3030, 4038, 3017, 8, 0, 255, 0, 3,
       "eight_bit_load_raw()"},
      {1138688, "Minolta", "RD175", 1534, 986, 1534, 986, 6, 0, 63, 0, 3,
       "minolta_rd175_load_raw()"},
      {1581060, "Nikon", "E900", 1305, 969, 1287, 963, 10, 0x86, 1008, 0, 4,
       "packed_load_raw()"},
      {311696, "ST Micro", "STV680 VGA", 644, 484, 644, 484, 8, 0, 255, 2, 3,
       "eight_bit_load_raw()"},
  };
  for (const HeaderlessCase& t : cases) {
    Identified f(zeros(t.size));
    ASSERT_EQ(f.error, 0) << t.model;
    const corvid_data_t& d = f->imgdata;
    EXPECT_EQ(d.identity.raw_count, 1u) << t.model;
    EXPECT_STREQ(d.identity.make, t.make) << t.model;
    EXPECT_STREQ(d.identity.model, t.model);
    EXPECT_EQ(d.sizes.raw_width, t.raw_width) << t.model;
    EXPECT_EQ(d.sizes.raw_height, t.raw_height) << t.model;
    EXPECT_EQ(d.sizes.width, t.width) << t.model;
    EXPECT_EQ(d.sizes.height, t.height) << t.model;
    EXPECT_EQ(f->unpacker_data.sample_bits, t.bits) << t.model;
    EXPECT_EQ(f->unpacker_data.load_flags, t.load_flags) << t.model;
    EXPECT_EQ(d.color.maximum, t.maximum) << t.model;
    EXPECT_EQ(d.sizes.flip, t.flip) << t.model;
    EXPECT_EQ(d.identity.colors, t.colors) << t.model;
    EXPECT_STREQ(f.decoder(), t.decoder) << t.model;
  }
}

TEST(IdentifyHeaderless, TellingRowDetails) {
  Identified rd175(zeros(1138688));
  EXPECT_EQ(rd175->unpacker_data.data_offset, 513);
  EXPECT_EQ(rd175->imgdata.lens.makernotes.camera_mount, 25);
  EXPECT_EQ(corvid_maker(rd175->imgdata.identity.maker_index), corvid_maker::Minolta);

  Identified aptina(zeros(20137344));
  EXPECT_EQ(aptina->unpacker_data.data_offset, 0);  // 0xFFFF stands for offset 0
  EXPECT_EQ(aptina->unpacker_data.byte_order, 0x4949);

  Identified kodak(zeros(12272756));
  EXPECT_EQ(kodak->unpacker_data.data_offset, 31556);
  EXPECT_EQ(kodak->imgdata.sizes.left_margin, 2);
}

TEST(IdentifyHeaderless, OnlyNineRowsCarryGeometry) {
  ASSERT_EQ(kFileSizeCamerasCount, 147u);
  int live = 0;
  for (size_t i = 0; i < kFileSizeCamerasCount; i++) live += kFileSizeCameras[i].rw != 0;
  EXPECT_EQ(live, 9);
}

TEST(IdentifyHeaderless, RowsWithoutGeometryAreNotGuessed) {
  for (long long size : {9631728LL, 28829184LL, 307200LL, 62464LL}) {
    Identified f(zeros(size));
    EXPECT_EQ(f.error, 0);
    EXPECT_EQ(f->imgdata.identity.raw_count, 0u) << size;
    EXPECT_STREQ(f->imgdata.identity.make, "") << size;
  }
}

TEST(IdentifyHeaderless, CustomRowsComeFirstAndOddBitsGetNoLoader) {
  static char replace[] = "786432,512,768,0,0,0,0,0,148,0,0,Custom,Cam,0";
  static char fourteen[] = "7168,64,64,0,0,0,0,0,148,0,0,Test,Fourteen,0";
  static char margins[] = "8192,64,64,40,0,40,0,0,148,0,0,Test,Margins,0";
  static char* lines[] = {replace, fourteen, margins, nullptr};
  auto setup = [](Corvid& c) { c.imgdata.options.custom_camera_strings = lines; };
  Identified custom(zeros(786432), setup);
  EXPECT_STREQ(custom->imgdata.identity.make, "Custom");
  EXPECT_EQ(custom->imgdata.sizes.raw_width, 512);
  EXPECT_EQ(custom->unpacker_data.sample_bits, 16);
  EXPECT_STREQ(custom.decoder(), "unpacked_load_raw()");
  EXPECT_EQ(custom->imgdata.identity.raw_count, 1u);

  Identified odd(zeros(7168), setup);  // 14 bits per sample: no loader, not raw
  EXPECT_STREQ(odd->imgdata.identity.make, "Test");
  EXPECT_EQ(odd->imgdata.identity.raw_count, 0u);

  Identified wide(zeros(8192), setup);  // margins wider than the frame
  EXPECT_EQ(wide.error, 0);
  EXPECT_EQ(wide->imgdata.identity.raw_count, 0u);
}

// Ten bits a sample: loose Android packing when a row takes at least 4/3
// bytes a sample, else tight packing when load flag bit 0 is set, else the
// packed 12-bit road.
TEST(IdentifyHeaderless, TenBitRowsChooseTheirPacking) {
  static char loose[] = "5504,64,64,0,0,0,0,0,148,0,0,Test,Loose,0";
  static char tight[] = "5120,64,64,0,0,0,0,1,148,0,0,Test,Tight,0";
  static char packed[] = "6400,80,64,0,0,0,0,0,148,0,0,Test,Packed,0";
  static char* lines[] = {loose, tight, packed, nullptr};
  auto setup = [](Corvid& c) { c.imgdata.options.custom_camera_strings = lines; };
  struct Case {
    long long size;
    unsigned load_flags;
    const char* decoder;
  } cases[] = {{5504, 0, "android_loose_load_raw()"},
               {5120, 1, "android_tight_load_raw()"},
               {6400, 0x80, "packed_load_raw()"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decoder);
    Identified f(zeros(c.size), setup);
    ASSERT_EQ(f.error, 0);
    EXPECT_EQ(f->imgdata.identity.raw_count, 1u);
    EXPECT_EQ(f->unpacker_data.sample_bits, 10);
    EXPECT_EQ(f->unpacker_data.load_flags, c.load_flags);
    EXPECT_EQ(f->imgdata.color.maximum, 1023u);
    EXPECT_STREQ(f.decoder(), c.decoder);
  }
}

TEST(IdentifyErrors, ShortFilesAndImplausibleHeaders) {
  Identified tiny(std::vector<uint8_t>(63, 0));
  EXPECT_EQ(tiny.error, CORVID_EXC_END_OF_DATA);

  std::vector<uint8_t> nokia(400, 0);
  memcpy(nokia.data(), "NOKIARAW", 8);
  const uint8_t header[12] = {0, 1, 0, 0, 0, 0, 0, 0, 0x10, 0x00, 0x10, 0x00};  // 16 x 16, 0 bytes
  memcpy(nokia.data() + 300, header, sizeof header);
  Identified bad_nokia(nokia);
  EXPECT_EQ(bad_nokia.error, CORVID_EXC_END_OF_DATA);

  const uint8_t good[12] = {0, 2, 0, 0, 0x80, 0x02, 0, 0, 0x20, 0x00, 0x10, 0x00};  // 32 x 16, 640
  memcpy(nokia.data() + 300, good, sizeof good);
  Identified ok_nokia(nokia);
  EXPECT_EQ(ok_nokia.error, 0);
  EXPECT_STREQ(ok_nokia.decoder(), "nokia_load_raw()");
  EXPECT_EQ(ok_nokia->unpacker_data.data_offset, 512);
  EXPECT_EQ(ok_nokia->imgdata.sizes.raw_height, 16);
}

// The Nokia header's byte count over its frame gives the bits and the loader;
// rows beyond the frame stand above it. Counts outside one to two bytes a
// pixel, and frames of no or too large a side, are refused.
// The RAF header: the serial signature and the sensor and model numbers in
// it, the model and format version, the preview, and a second frame whose
// data a shot selection takes from the second place.
TEST(IdentifyHeaderless, RafHeaderFieldsAndSecondFrame) {
  using namespace kmo::test::fuji;
  const std::vector<uint8_t> base = rafFile("X-T3", rafDirectory({}), std::vector<uint8_t>(4096, 0));
  struct Read {
    std::vector<uint8_t> bytes;
    Corvid_buffer_datastream stream;
    Corvid c{2};
    Read(std::vector<uint8_t> b, unsigned shot) : bytes(std::move(b)), stream(bytes.data(), bytes.size()) {
      c.recycle();
      c.imgdata.options.shot_select = shot;
      c.internal_data.input = &stream;
      c.unpacker_data.byte_order = 0x4D4D;
      c.imgdata.identity.raw_count = 1;
      char head[64];
      memcpy(head, bytes.data(), 64);
      c.identify_raf_header(head);
    }
    ~Read() { c.internal_data.input = nullptr; }
  };
  {
    Read r(base, 0);
    const corvid_fuji_makernotes_t& F = r.c.imgdata.makernotes.fuji;
    EXPECT_STREQ(F.serial_signature, "0201FF129502");
    EXPECT_STREQ(F.sensor_id, "1295");
    EXPECT_STREQ(F.raf_version, "0100");
    EXPECT_EQ(r.c.imgdata.makernotes.unique_camera_id, 129502u);
    EXPECT_STREQ(r.c.imgdata.identity.model, "X-T3");
    EXPECT_EQ(r.c.unpacker_data.thumb_offset, 112);
    EXPECT_EQ(r.c.imgdata.identity.raw_count, 1u);
    EXPECT_EQ(r.c.unpacker_data.data_offset, (long long)base.size() - 4096);
  }
  {
    // The camera's number is the run of digits that ends the serial text,
    // from its second character at most; a text that ends otherwise gives
    // none.
    std::vector<uint8_t> digits = base;
    memcpy(&digits[16], "123456789012", 12);
    Read all(digits, 0);
    EXPECT_EQ(all.c.imgdata.makernotes.unique_camera_id, 23456789012ull);
    memcpy(&digits[16], "0201FF12950X", 12);
    Read none(digits, 0);
    EXPECT_EQ(none.c.imgdata.makernotes.unique_camera_id, 0u);
  }
  // A preview placed after the second frame's words: a second frame counts,
  // and a shot selection takes its data from the second place.
  std::vector<uint8_t> two = base;
  put_be32(two, 84, 200);
  put_be32(two, 120, 3000);
  put_be32(two, 128, 2500);
  for (const unsigned shot : {0u, 1u}) {
    Read r(two, shot);
    EXPECT_EQ(r.c.imgdata.identity.raw_count, 2u) << shot;
    EXPECT_EQ(r.c.unpacker_data.data_offset, shot ? 2500 : (long long)base.size() - 4096) << shot;
  }
  // The second frame's word is read only when the preview starts after it:
  // a preview at 120 begins there, one at 121 leaves the word its own.
  for (const unsigned preview : {120u, 121u}) {
    std::vector<uint8_t> at = base;
    put_be32(at, 84, preview);
    put_be32(at, 120, 3000);
    Read r(at, 0);
    EXPECT_EQ(r.c.imgdata.identity.raw_count, preview == 120 ? 1u : 2u) << preview;
  }
}

TEST(IdentifyHeaderless, NokiaHeaderOfEachBitDepth) {
  struct Case {
    unsigned width, height, bytes;
    int error;
    const char* decoder;
    unsigned raw_height, top;
  } cases[] = {
      {40, 24, 960, 0, "eight_bit_load_raw()", 24, 0},
      {40, 24, 1000, 0, "eight_bit_load_raw()", 25, 1},
      {40, 24, 1200, 0, "nokia_load_raw()", 24, 0},
      {40, 24, 1250, 0, "nokia_load_raw()", 25, 1},
      {40, 24, 959, CORVID_EXC_END_OF_DATA, "", 0, 0},
      {40, 24, 1921, CORVID_EXC_END_OF_DATA, "", 0, 0},
      {40, 24, 1920, 0, "", 0, 0},  // 16 bits: no loader of its own
      {16001, 24, 16001 * 24, CORVID_EXC_END_OF_DATA, "", 0, 0},
      {40, 0, 960, CORVID_EXC_END_OF_DATA, "", 0, 0},
      {40, 16001, 40 * 16001, CORVID_EXC_END_OF_DATA, "", 0, 0},
      {16000, 24, 16000 * 24, 0, "eight_bit_load_raw()", 24, 0},
      {40, 16000, 40 * 16000, 0, "eight_bit_load_raw()", 16000, 0},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> file(4096, 0);
    memcpy(file.data(), "NOKIARAW", 8);
    auto le = [&](size_t at, uint32_t v, int n) {
      for (int i = 0; i < n; i++) file[at + i] = uint8_t(v >> (8 * i));
    };
    le(300, 512, 4);
    le(304, k.bytes, 4);
    le(308, k.width, 2);
    le(310, k.height, 2);
    Identified f(file);
    SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + " in " + std::to_string(k.bytes));
    EXPECT_EQ(f.error, k.error);
    if (k.error) continue;
    EXPECT_STREQ(f->imgdata.identity.make, "Nokia");
    if (!*k.decoder) {
      EXPECT_EQ(f->imgdata.identity.raw_count, 0u);
      continue;
    }
    EXPECT_STREQ(f.decoder(), k.decoder);
    EXPECT_EQ(f->unpacker_data.data_offset, 512);
    EXPECT_EQ(f->imgdata.sizes.width, k.width);
    EXPECT_EQ(f->imgdata.sizes.height, k.height);
    EXPECT_EQ(f->imgdata.sizes.raw_height, k.raw_height);
    EXPECT_EQ(f->imgdata.sizes.top_margin, k.top);
    EXPECT_EQ(f->imgdata.identity.filters, 0xE1E1E1E1u);  // the second green marked
    EXPECT_EQ(f->imgdata.sizes.masked_areas[0][3], 1);
  }
}

// Identification starts from the not-set values whatever the file before
// left: after a DNG was opened, every record the reset touches is held
// against the digests recorded, beside the values that tell most.
TEST(IdentifyErrors, ResetLeavesTheRecordedStartValuesAfterAFile) {
  const std::vector<uint8_t> dng = kmo::test::makeSmallDng(true, 32, 32);
  Corvid c(2);
  ASSERT_EQ(c.open_buffer(dng.data(), dng.size()), 0);
  c.imgdata.exposure.timestamp = 77;
  c.imgdata.makernotes.unique_camera_id = 9;
  c.internal_output_params.fuji_width = 5;
  c.unpacker_data.fuji_layout = 1;
  c.imgdata.makernotes.common.lens_temperature = 30;
  c.identify_reset();
  const corvid_data_t& d = c.imgdata;
  EXPECT_EQ(d.identity.dng_version, 0u);
  EXPECT_EQ(d.identity.maker_index, 0u);
  EXPECT_EQ(d.identity.raw_count, 1u);
  EXPECT_EQ(d.identity.colors, 3);
  EXPECT_EQ(d.identity.filters, 0xFFFFFFFFu);
  EXPECT_EQ(d.sizes.flip, -1);
  EXPECT_EQ(d.exposure.timestamp, 0);
  EXPECT_EQ(c.internal_output_params.fuji_width, 0);
  auto of = [](const auto& record) {
    kmo::test::OutcomeDigest h;
    h.add(&record, sizeof record);
    return h.hex();
  };
  const std::string now[] = {of(d.sizes),
                             of(d.identity),
                             of(d.color),
                             of(d.exposure),
                             of(c.unpacker_data),
                             of(c.internal_output_params),
                             of(d.makernotes.common)};
  const char* const names[] = {"sizes",    "identity",      "color", "exposure",
                               "unpacker", "output params", "common"};
  const char* const recorded[] = {"64e8ddbc642affee", "8e619c60847912cd", "973fd846ddc6dc6b",
                                  "f2d3ae5b862ea903", "e09be856d0774ee9", "addaa37fbb22f392",
                                  "c4b53de363a33b19"};
  for (int i = 0; i < 7; i++) EXPECT_EQ(now[i], recorded[i]) << names[i];
}

// The reset names more than the start values a used object shows: each of
// its fields takes its not-set value whatever was there, the unit colour
// transforms and balance among them, and the fields it leaves alone keep
// theirs.
TEST(IdentifyErrors, ResetSetsEveryFieldItNamesWhateverItHeld) {
  Corvid c(2);
  kmo::test::soilPerFileRecords(c, 0x5A);
  corvid_makernote_data_t& M = c.imgdata.makernotes;
  M.unique_camera_id = 12345;
  float* temperatures[] = {&M.common.camera_temperature,  &M.common.sensor_temperature,
                           &M.common.sensor_temperature2, &M.common.lens_temperature,
                           &M.common.ambient_temperature, &M.common.battery_temperature,
                           &M.common.exif_ambient_temperature};
  for (float* t : temperatures) *t = 21.5f;
  c.identify_reset();
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const corvid_identity_t& I = c.imgdata.identity;
  const corvid_colordata_t& C = c.imgdata.color;
  const corvid_exposure_info_t& E = c.imgdata.exposure;
  const unpacker_data_t& U = c.unpacker_data;
  EXPECT_EQ(S.flip, -1);
  EXPECT_EQ(I.filters, 0xFFFFFFFFu);
  EXPECT_EQ(I.maker_index, 0u);
  EXPECT_EQ(I.dng_version, 0u);
  EXPECT_EQ(I.is_foveon, 0u);
  EXPECT_EQ(I.software[0], 0);
  EXPECT_EQ(C.model_extra[0], 0);
  EXPECT_EQ(M.unique_camera_id, 0u);
  EXPECT_EQ(c.internal_output_params.fuji_width, 0);
  EXPECT_EQ(c.internal_output_params.zero_is_bad, 0u);
  EXPECT_EQ(c.internal_output_params.raw_color, 1u);
  EXPECT_EQ(U.fuji_layout, 0);
  EXPECT_EQ(U.thumb_width, 0);
  EXPECT_EQ(U.thumb_height, 0);
  EXPECT_EQ(U.sample_bits, 0);
  EXPECT_EQ(U.raw_samples, 0);
  EXPECT_EQ(U.compression, 0);
  EXPECT_EQ(U.camera_matrix_found, 0);
  EXPECT_EQ(E.timestamp, 0);
  EXPECT_EQ(E.shot_order, 0u);
  corvid_gps_info_t no_gps;
  memset(&no_gps, 0, sizeof no_gps);
  EXPECT_EQ(memcmp(&E.parsed_gps, &no_gps, sizeof no_gps), 0);
  EXPECT_EQ(C.black, 0u);
  EXPECT_EQ(I.raw_count, 1u);
  EXPECT_DOUBLE_EQ(S.pixel_aspect, 1.0);
  EXPECT_EQ(I.colors, 3);
  const float camera[4] = {0, 1, 0, 0}, pre[4] = {1, 1, 1, 0};
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(C.camera_multipliers[k], camera[k]) << k;
    EXPECT_EQ(C.pre_multipliers[k], pre[k]) << k;
  }
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(C.camera_matrix[i][j], 0.f) << i << " " << j;
      EXPECT_EQ(C.rgb_from_camera[i][j], i == j ? 1.f : 0.f) << i << " " << j;
    }
  for (const float* t : temperatures) EXPECT_EQ(*t, -1000.f);
  // The reset starts from initdata's values, and names no more.
  EXPECT_EQ(U.thumb_format, 4);
  EXPECT_EQ(S.raw_width, 0);
  EXPECT_EQ(U.pana_bits, 0x5A5A5A5Au);
  kmo::test::cleanPerFileRecords(c);
}

// Every Sigma body and raw size of the X3F size table, taken from the
// committed reference (and from the table, so a new row needs its line):
// the margins, visible size and white level it gives are held against
// identify_x3f_sizes_snapshots.txt. KMO_WRITE_X3F_SIZES=<file> writes it.
TEST(IdentifyHeaderless, EveryX3fSizeGivesItsRecordedFrame) {
  const std::string reference = std::string(KMO_SOURCE_DIR) + "/tests/rawlib/core/identify_x3f_sizes_snapshots.txt";
  std::map<std::string, std::string> now;
  auto run = [&](const std::string& make, const std::string& model, unsigned rw, unsigned rh) {
    Corvid c(2);
    snprintf(c.imgdata.identity.make, sizeof c.imgdata.identity.make, "%s", make.c_str());
    snprintf(c.imgdata.identity.model, sizeof c.imgdata.identity.model, "%s", model.c_str());
    corvid_image_sizes_t& S = c.imgdata.sizes;
    S.raw_width = S.width = (unsigned short)rw;
    S.raw_height = S.height = (unsigned short)rh;
    c.imgdata.color.maximum = 3000;
    c.load_raw = &Corvid::x3f_load_raw;
    c.open_x3f_sizes();
    char line[160];
    snprintf(line, sizeof line, "%ux%u at %u,%u image %ux%u white %u", S.width, S.height, S.left_margin, S.top_margin,
             S.image_width, S.image_height, c.imgdata.color.maximum);
    now[make + "|" + model + "|" + std::to_string(rw) + "x" + std::to_string(rh)] = line;
  };
  if (!std::getenv("KMO_WRITE_X3F_SIZES"))
    for (const auto& entry : kmo::test::readOutcomeReference(reference)) {
      const std::string& key = entry.first;
      const size_t a = key.find('|'), b = key.find('|', a + 1), x = key.find('x', b + 1);
      ASSERT_TRUE(a != std::string::npos && b != std::string::npos && x != std::string::npos) << key;
      run(key.substr(0, a), key.substr(a + 1, b - a - 1), (unsigned)std::stoul(key.substr(b + 1, x - b - 1)),
          (unsigned)std::stoul(key.substr(x + 1)));
    }
  for (size_t i = 0; i < kFoveonSizesCount; i++) {
    const foveon_size_row_t& r = kFoveonSizes[i];
    run(r.make, r.model, r.raw_width, r.raw_height);
  }
  if (kmo::test::writeOrCompareOutcomes(now, reference, "KMO_WRITE_X3F_SIZES")) GTEST_SKIP() << "reference written";
}

TEST(IdentifyErrors, SizeLimitsSpareOnlyDngFilesBelowFourGiB) {
  const std::vector<uint8_t> tiff = [] {
    kmo::test::TiffBuilder tb(true);
    tb.addIfd().setImage(32, 32, 16, 1, 32803, std::vector<uint8_t>(2048, 0));
    return tb.build();
  }();
  auto big = [](const std::vector<uint8_t>& bytes, long long size) {
    auto s = std::make_unique<SparseDatastream>(size);
    s->place(0, bytes);
    return s;
  };
  const long long size_2_5G = 2500000000LL;
  Identified plain(big(tiff, size_2_5G));
  EXPECT_EQ(plain.error, CORVID_EXC_TOO_BIG);
  const std::vector<uint8_t> dng = kmo::test::makeSmallDng(true, 32, 32);
  Identified dng_ok(big(dng, size_2_5G));
  EXPECT_EQ(dng_ok.error, 0);
  EXPECT_EQ(dng_ok->imgdata.identity.raw_count, 1u);
  Identified dng_huge(big(dng, 4500000000LL));
  EXPECT_EQ(dng_huge.error, CORVID_EXC_TOO_BIG);
}

int g_progress_calls = 0;
int cancelAtMetadata(void*, int stage, int iteration, int expected) {
  g_progress_calls++;
  return stage == CORVID_PROGRESS_IDENTIFY && iteration == 1 && expected == 2;
}

TEST(IdentifyErrors, ProgressCallbackCanCancelAtTheEnd) {
  Corvid c(2);
  c.set_progress_handler(cancelAtMetadata, nullptr);
  std::vector<uint8_t> dng = kmo::test::makeSmallDng(true, 32, 32);
  g_progress_calls = 0;
  EXPECT_EQ(c.open_buffer(dng.data(), dng.size()), CORVID_CANCELLED_BY_CALLBACK);
  EXPECT_EQ(g_progress_calls, 1);
}

TEST(IdentifyNames, TiffMakerSkipsTheSizeTableAndNamesAreSimplified) {
  kmo::test::TiffBuilder tb(true);
  auto& ifd = tb.addIfd();
  ifd.setImage(32, 32, 16, 1, 32803, std::vector<uint8_t>(2048, 0));
  ifd.addText(271, "NIKON CORPORATION");
  ifd.addText(272, "NIKON D850");
  std::vector<uint8_t> bytes = tb.build();
  bytes.resize(786432);  // the size of a table row; the maker already named the camera
  Identified f(bytes);
  EXPECT_STREQ(f->imgdata.identity.make, "Nikon");
  EXPECT_STREQ(f->imgdata.identity.model, "D850");
  EXPECT_EQ(corvid_maker(f->imgdata.identity.maker_index), corvid_maker::Nikon);
  EXPECT_EQ(f->imgdata.sizes.raw_width, 32);
}

// A file of `size` bytes holding the Broadcom tag at `at` (none when
// negative), whose trailer is searched for the given model.
struct TrailerSearch {
  SparseDatastream s;
  Corvid c{2};
  TrailerSearch(long long size, long long at, const char* model) : s(size) {
    if (at >= 0) s.place(at, {'B', 'R', 'C', 'M'});
    c.recycle();
    c.internal_data.input = &s;
    strcpy(c.imgdata.identity.model, model);
    c.imgdata.sizes.raw_width = 2592;
    c.identify_raspberrypi_trailer();
  }
  ~TrailerSearch() { c.internal_data.input = nullptr; }
};

TEST(IdentifyHeaderless, RaspberryPiBlockIsFoundAtItsTrailerDistance) {
  struct Case {
    const char* model;
    long long distance;
    const char* model_out;
    unsigned black;
  };
  const Case cases[] = {{"ov5647", 1233920, "ov5647", 16},  // fourth distance of its list
                        {"imx477", 1015808, "RP_imx477", 64},
                        {"RP_imx477", 3375104, "RP_imx477", 256},
                        {"RP_imx219", 445440, "RP_imx219", 66}};
  const long long size = 20000000;
  for (const Case& t : cases) {
    TrailerSearch f(size, size - t.distance, t.model);
    const Corvid& c = f.c;
    EXPECT_STREQ(c.imgdata.identity.make, "RaspberryPi") << t.model;
    EXPECT_STREQ(c.imgdata.identity.model, t.model_out) << t.model;
    EXPECT_EQ(c.imgdata.color.black, t.black) << t.model;
    // The parser starts at the tag and reads the tag, 172 bytes and the
    // 72-byte header (all zero here: Bayer order 0, format not Bayer).
    EXPECT_EQ(f.s.tell(), size - t.distance + 4 + 172 + 72) << t.model;
    if (!strcmp(t.model, "ov5647")) {
      EXPECT_EQ(c.imgdata.sizes.width, 2611);  // the parser's visible width = raw width
      EXPECT_EQ(c.imgdata.sizes.raw_width, 2611);
      EXPECT_EQ(c.imgdata.identity.filters, 0x94949494u);
      EXPECT_EQ(c.load_raw, nullptr);
    }
  }
  // Every distance of each sensor's list finds its block, and only there.
  const struct {
    const char* model;
    std::vector<long long> distances;
    const char* model_out;
  } lists[] = {
      {"RP_imx477", {3375104, 4751360, 18711040, 1015808}, "RP_imx477"},
      {"RP_imx219", {10270208, 2678784, 2628608, 1963008, 1233920, 445440}, "RP_imx219"},
      {"RP_ov5647", {6404096, 2717696, 1625600, 1233920, 445440}, "ov5647"},
  };
  for (const auto& l : lists)
    for (size_t i = 0; i < l.distances.size(); i++)
      for (const long long off : {0LL, 1LL}) {
        SCOPED_TRACE(testing::Message() << l.model << " " << l.distances[i] << " + " << off);
        TrailerSearch f(size, size - l.distances[i] - off, l.model);
        EXPECT_STREQ(f.c.imgdata.identity.make, off ? "" : "RaspberryPi");
        EXPECT_STREQ(f.c.imgdata.identity.model, off ? l.model : l.model_out);
        const bool imx477 = !strcmp(l.model, "RP_imx477");
        const unsigned black = imx477 ? (i == 3 ? 64 : 256) : l.model_out[0] == 'o' ? 16 : 66;
        EXPECT_EQ(f.c.imgdata.color.black, off ? 0u : black);
      }
  // A file exactly as long as a distance holds the block at its start.
  for (const long long shorter : {445440LL, 445439LL})
    EXPECT_STREQ(TrailerSearch(shorter, 0, "RP_imx219").c.imgdata.identity.make,
                 shorter == 445440 ? "RaspberryPi" : "")
        << shorter;
  // No block at any distance: not raw, nothing renamed.
  TrailerSearch empty(size, -1, "ov5647");
  EXPECT_EQ(empty.c.imgdata.identity.raw_count, 0u);
  EXPECT_STREQ(empty.c.imgdata.identity.make, "");
  // A sensor of no list is searched nowhere, even with a block where
  // another sensor's would be.
  for (const char* model : {"RP_other", "ov9281"}) {
    TrailerSearch unknown(size, size - 445440, model);
    EXPECT_STREQ(unknown.c.imgdata.identity.make, "") << model;
    EXPECT_STREQ(unknown.c.imgdata.identity.model, model) << model;
    EXPECT_EQ(unknown.c.imgdata.identity.raw_count, 0u) << model;
  }
}

// A JPEG whose EXIF names no maker is read for its model; a Raspberry Pi
// sensor's model sends the search to the Broadcom block behind the JPEG.
// Other models leave the file as the JPEG says.
std::vector<uint8_t> exifJpeg(const char* make, const char* model) {
  kmo::test::TiffBuilder t;
  auto& d = t.addIfd();
  if (make[0]) d.addText(0x010F, make);
  d.addText(0x0110, model);
  const std::vector<uint8_t> tiff = t.build();
  std::vector<uint8_t> j = {0xFF, 0xD8, 0xFF, 0xE1};
  const size_t length = 2 + 6 + tiff.size();
  j.push_back(uint8_t(length >> 8)), j.push_back(uint8_t(length));
  for (char ch : std::string("Exif\0\0", 6)) j.push_back((uint8_t)ch);
  j.insert(j.end(), tiff.begin(), tiff.end());
  j.insert(j.end(), {0xFF, 0xC0, 0, 11, 8, 0x01, 0xE0, 0x02, 0x80, 1, 0, 0, 0});  // 640 x 480
  j.insert(j.end(), {0xFF, 0xDA});
  return j;
}

TEST(IdentifyHeaderless, AJpegOfARaspberryPiSensorFindsItsBroadcomBlock) {
  const long long size = 20000000, distance = 1233920;
  for (const char* model : {"ov5647", "DSC-1"}) {
    SCOPED_TRACE(model);
    auto s = zeros(size);
    s->place(0, exifJpeg("", model));
    s->place(size - distance, {'B', 'R', 'C', 'M'});
    Identified id(std::move(s));
    const bool pi = !strcmp(model, "ov5647");
    EXPECT_STREQ(id->imgdata.identity.make, pi ? "RaspberryPi" : "");
    EXPECT_STREQ(id->imgdata.identity.model, model);
    EXPECT_EQ(id->imgdata.color.black, pi ? 16u : 0u);
    EXPECT_EQ(id->imgdata.identity.raw_count, 0u);
  }
}

// A QuickTime movie is read for the camera's JPEG in its CNTH box (the
// camera and the preview size), but holds no raw image.
TEST(IdentifyBySignature, AQuickTimeMovieNamesTheCameraButHoldsNoRaw) {
  auto box = [](const char* type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> b;
    const uint32_t n = uint32_t(8 + payload.size());
    for (int i = 3; i >= 0; i--) b.push_back(uint8_t(n >> (8 * i)));
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
  };
  std::vector<uint8_t> f = box("ftyp", {'q', 't', ' ', ' ', 0x20, 0x05, 0x03, 0x00});
  const std::vector<uint8_t> moov = box("moov", box("udta", box("CNTH", box("CNDA", exifJpeg("Canon", "PowerShot S95")))));
  f.insert(f.end(), moov.begin(), moov.end());
  f.resize(f.size() + 64, 0);
  Identified id(f);
  EXPECT_EQ(id.error, 0);
  EXPECT_STREQ(id->imgdata.identity.make, "Canon");
  EXPECT_STREQ(id->imgdata.identity.model, "PowerShot S95");
  EXPECT_EQ(id->imgdata.sizes.raw_width, 640);
  EXPECT_EQ(id->imgdata.identity.raw_count, 0u);
}

// The header read takes the first 64 bytes and the file's size: a file
// shorter than 64 bytes, and one of 4 GiB or more, are refused with their
// reasons; one of 64 bytes and one just below 4 GiB pass, with their size.
TEST(IdentifyHeader, FilesBelow64BytesAndOf4GiBOrMoreAreRefused) {
  const long long k4GiB = 1LL << 32;
  const struct {
    long long size;
    int kind;  // CORVID_EXC_NONE: passes
    const char* reason;
  } cases[] = {
      {63, CORVID_EXC_END_OF_DATA, "file shorter than 64 bytes"},
      {64, CORVID_EXC_NONE, ""},
      {k4GiB - 1, CORVID_EXC_NONE, ""},
      {k4GiB, CORVID_EXC_TOO_BIG, "file of 4294967296 bytes: 4 GiB or more"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.size);
    SparseDatastream s(k.size, 0x4D);
    s.place(0, {0x49, 0x49, 0x2A, 0, 8, 0, 0, 0});
    Corvid c(2);
    c.internal_data.input = &s;
    // An earlier file's RAF block is forgotten once the header is read.
    c.imgdata.makernotes.fuji.raf_offset = 99;
    c.imgdata.makernotes.fuji.raf_length = 77;
    corvid_clear_failure();
    char head[64] = {};
    long long fsize = -1;
    unsigned hlen = 0;
    int kind = CORVID_EXC_NONE;
    try {
      c.identify_header(head, fsize, hlen);
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    c.internal_data.input = nullptr;
    EXPECT_EQ(kind, k.kind);
    if (kind != CORVID_EXC_NONE) {
      EXPECT_STREQ(corvid_noted_failure().text, k.reason);
      continue;
    }
    EXPECT_EQ(fsize, k.size);
    EXPECT_EQ(hlen, 0x0008002Au);  // the four bytes after the byte order
    EXPECT_EQ(c.unpacker_data.byte_order, 0x4949);
    EXPECT_EQ(head[2], 0x2A);
    EXPECT_EQ(head[63], 0x4D);
    EXPECT_EQ(c.imgdata.makernotes.fuji.raf_offset, 0);
    EXPECT_EQ(c.imgdata.makernotes.fuji.raf_length, 0u);
  }
}

// A row of the table of cameras known by file size sets the make, model,
// orientation, sizes, pattern, colours and depth of the file: monochrome
// rows have no pattern, a four-colour pattern has four colours, a row's
// white level stands under the depth, and margins that leave no visible
// area, a data offset past the file or a row without sizes leave it
// without a loader.
TEST(IdentifyBySize, ARowSetsTheCameraOrLeavesTheFileWithoutALoader) {
  using L = corvid_loader_id;
  struct Case {
    const char* name;
    long long fsize;
    unsigned short rw, lf, offset;
    unsigned char lm, rm, cf, max, flags;
    // outcome
    bool named;
    unsigned short width, height;
    int flip, colors;
    unsigned filters;
    int bits;
    unsigned maximum;
    L loader;
  } cases[] = {
      {"16-bit", 16000, 100, 0, 0, 2, 3, 0x94, 0, 0, true, 95, 75, 0, 3, 0x94949494, 16, 65535, L::unpacked},
      {"16-bit, rows stored last first", 16000, 100, 0, 0xFFFF, 2, 3, 0x94, 0, 0, true, 95, 75, 0, 3, 0x94949494,
       16, 65535, L::unpacked_reversed},
      {"8-bit, white under the depth", 8000, 100, 0, 0, 2, 3, 0x94, 2, 0, true, 95, 75, 0, 3, 0x94949494, 8, 252,
       L::eight_bit},
      {"monochrome", 16000, 100, 0x100, 0, 2, 3, 0x94, 0, 0, true, 95, 75, 0, 1, 0, 16, 65535, L::unpacked},
      {"four colours", 16000, 100, 0, 0, 2, 3, 0xE1, 0, 0, true, 95, 75, 0, 4, 0xE1E1E1E1, 16, 65535, L::unpacked},
      {"turned", 16000, 100, 0, 0, 2, 3, 0x94, 0, 6 << 2 | 2, true, 95, 75, 6, 3, 0x94949494, 16, 65535,
       L::unpacked},
      {"margins across the width", 16000, 100, 0, 0, 50, 50, 0x94, 0, 0, true, 0, 0, 0, 3, 0x94949494, 0, 0,
       L::none},
      {"data offset at the end", 16000, 100, 0, 16000, 2, 3, 0x94, 0, 0, true, 0, 0, 0, 3, 0x94949494, 0, 0,
       L::none},
      {"no sizes", 16000, 0, 0, 0, 2, 3, 0x94, 0, 0, false, 0, 0, 0, 0, 0, 0, 0, L::none},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    corvid_custom_camera_t row = {};
    row.fsize = (unsigned)k.fsize;
    row.rw = k.rw;
    row.rh = 80;
    row.lm = k.lm, row.rm = k.rm, row.tm = 1, row.bm = 4;
    row.lf = k.lf, row.cf = k.cf, row.max = k.max, row.flags = k.flags;
    std::memcpy(row.t_make, "ACME", 5);
    std::memcpy(row.t_model, "Z9", 3);
    row.offset = k.offset;
    auto s = zeros(k.fsize);
    Corvid c(2);
    c.internal_data.input = s.get();
    c.identify_by_size_row(row, k.fsize);
    c.internal_data.input = nullptr;
    const corvid_identity_t& I = c.imgdata.identity;
    EXPECT_STREQ(I.make, k.named ? "ACME" : "");
    EXPECT_STREQ(I.model, k.named ? "Z9" : "");
    EXPECT_EQ(c.imgdata.sizes.width, k.width);
    EXPECT_EQ(c.imgdata.sizes.height, k.height);
    EXPECT_EQ(c.imgdata.sizes.flip, k.flip);
    EXPECT_EQ(I.colors, k.colors);
    EXPECT_EQ(I.filters, k.filters);
    EXPECT_EQ(c.unpacker_data.sample_bits, k.bits);
    EXPECT_EQ(c.imgdata.color.maximum, k.maximum);
    EXPECT_EQ(c.loader_id(), k.loader);
    if (k.named) {
      EXPECT_EQ(c.imgdata.sizes.raw_width, k.rw);
      EXPECT_EQ(c.imgdata.sizes.left_margin, k.lm);
      EXPECT_EQ(c.imgdata.sizes.top_margin, 1);
      EXPECT_EQ(c.internal_output_params.zero_is_bad, k.flags & 2);
    }
  }
}

// A file of 2 GiB or more is identified only as a DNG: one byte less is
// read as any file; at 2 GiB another file is refused as too big with its
// reason.
TEST(IdentifyHeader, FilesOf2GiBOrMoreMustBeDngs) {
  const long long k2GiB = 1LL << 31;
  using kmo::test::TiffBuilder;
  TiffBuilder tb;
  tb.addIfd().add(256, TiffBuilder::LONG, {64}).addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
  const std::vector<uint8_t> dng = tb.build();
  const std::vector<uint8_t> tiff = {0x49, 0x49, 0x2A, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const struct {
    long long size;
    bool is_dng;
    int kind;
  } cases[] = {
      {k2GiB - 1, false, CORVID_EXC_NONE},
      {k2GiB, false, CORVID_EXC_TOO_BIG},
      {k2GiB, true, CORVID_EXC_NONE},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.size << (k.is_dng ? " DNG" : " TIFF"));
    auto s = std::make_unique<SparseDatastream>(k.size);
    s->place(0, k.is_dng ? dng : tiff);
    corvid_clear_failure();
    Identified id(std::move(s));
    EXPECT_EQ(id.error == CORVID_EXC_TOO_BIG, k.kind == CORVID_EXC_TOO_BIG);
    if (k.kind == CORVID_EXC_TOO_BIG) {
      EXPECT_STREQ(corvid_noted_failure().text, "file of 2147483648 bytes: 2 GiB or more and not a DNG");
    }
    if (k.is_dng) {
      EXPECT_NE(id->imgdata.identity.dng_version, 0u);
    }
  }
}

}  // namespace
