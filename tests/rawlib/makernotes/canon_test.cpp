// Canon maker-note entries, camera information, camera settings and body
// features, on records built in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace {

using kmo::test::NoteRun;
using kmo::test::u16s;
using kmo::test::u32s;

// A value of `values` 16-bit words, little-endian, with words set at
// byte positions.
struct Record {
  std::vector<uint8_t> bytes;
  explicit Record(size_t words) : bytes(2 * words, 0) {}
  Record& at(size_t pos, std::vector<uint16_t> v) {
    const auto b = u16s(true, v);
    std::copy(b.begin(), b.end(), bytes.begin() + (long)pos);
    return *this;
  }
};

// Runs one entry of a Canon note with its value at the start of the file.
struct Entry {
  NoteRun r;
  explicit Entry(std::vector<uint8_t> value) : r(std::move(value), "Canon", "EOS") {}
  void run(unsigned tag, unsigned type, unsigned count, unsigned source = 0) {
    r->unpacker_data.byte_order = 0x4949;
    r->internal_data.input->seek(0, SEEK_SET);
    r->parseCanonMakernotes(tag, type, count, source);
  }
  Corvid* operator->() { return r.operator->(); }
};

TEST(CanonColorData, RecordLengthPicksTheLayoutClass) {
  struct Case {
    unsigned count;
    int cls;  // -1: no class
  };
  for (const Case c :
       std::vector<Case>{{1506, 7}, {1560, 8}, {1592, 8}, {1602, 8}, {1561, -1}, {582, 1}, {5120, 5}}) {
    Entry e(Record(c.count).at(0, {7}).bytes);
    e.run(0x4001, 3, c.count);
    EXPECT_EQ(e->imgdata.makernotes.canon.color_data_ver, c.cls) << c.count;
    // Classes 1 and 2 keep no sub-version.
    EXPECT_EQ(e->imgdata.makernotes.canon.color_data_sub_ver, c.cls == 1 ? -1 : 7) << c.count;
  }
}

// The long records of class 5 keep the six preset groups (daylight to flash)
// at their sub-version's place and spacing: after each of the first four a
// gap, after the fifth a longer one.
TEST(CanonColorData, LongRecordPresetGroupsBySubVersion) {
  struct Case {
    uint16_t subver;
    int first, gap, last_gap;
  } cases[] = {{0xFFFD, 182, 2, 12}, {0xFFFC, 206, 8, 24}};
  const int rows[6] = {1, 11, 10, 3, 14, 4};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.subver);
    Record rec(5120);
    rec.at(0, {k.subver});
    int pos = k.first;
    for (int g = 0; g < 6; g++) {
      const uint16_t b = uint16_t(100 * (g + 1));
      rec.at((size_t)pos, {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 3)});
      pos += 8 + (g < 4 ? k.gap : g == 4 ? k.last_gap : 0);
    }
    Entry e(rec.bytes);
    e.run(0x4001, 3, 5120);
    for (int g = 0; g < 6; g++) {
      const int* w = e->imgdata.color.wb_presets[rows[g]];
      const int b = 100 * (g + 1);
      EXPECT_EQ(std::vector<int>(w, w + 4), (std::vector<int>{b, b + 1, b + 3, b + 2})) << "group " << g;
    }
  }
}

TEST(CanonColorData, BlackAndWhiteLevelsByClassAndSubVersion) {
  // Class 4, sub-version 8: black at 462, no white level.
  Entry c4(Record(674).at(0, {8}).at(126, {2000, 1024, 1030, 1500}).at(462, {100, 101, 102, 103}).bytes);
  c4.run(0x4001, 3, 674);
  const corvid_canon_makernotes_t& k4 = c4->imgdata.makernotes.canon;
  EXPECT_EQ(std::vector<int>(k4.channel_black_level, k4.channel_black_level + 4),
            (std::vector<int>{100, 101, 103, 102}));
  EXPECT_EQ(k4.average_black_level, 101);
  EXPECT_EQ(k4.normal_white_level, -1);
  const float* m = c4->imgdata.color.camera_multipliers;
  EXPECT_EQ(std::vector<float>(m, m + 4), (std::vector<float>{2000, 1024, 1500, 1030}));

  // Class 9 whose black levels average 0 takes the second position too.
  Entry c9(Record(1816).at(0, {3}).at(658, {10, 20, 30, 40}).at(1592, {15000, 16000}).bytes);
  c9.run(0x4001, 3, 1816);
  const corvid_canon_makernotes_t& k9 = c9->imgdata.makernotes.canon;
  EXPECT_EQ(std::vector<int>(k9.channel_black_level, k9.channel_black_level + 4),
            (std::vector<int>{10, 20, 40, 30}));
  EXPECT_EQ(k9.average_black_level, 25);
  EXPECT_EQ(k9.normal_white_level, 15000);
  EXPECT_EQ(k9.specular_white_level, 16000);
  EXPECT_EQ(c9->imgdata.color.linear_maximum[3], 16000u);

  // Sub-version 4 places the levels at 1384, past the end of a 674-value
  // record: they are not read.
  Entry shortrec(Record(674).at(0, {4}).bytes);
  shortrec.run(0x4001, 3, 674);
  EXPECT_EQ(shortrec->imgdata.makernotes.canon.average_black_level, -1);
  EXPECT_EQ(shortrec->imgdata.makernotes.canon.specular_white_level, -1);
}

// Stored R, G, G, B (the record keeps B before the second G); a hostile
// largest value scales the others past 16 bits, which saturates.
TEST(CanonColorData, SmallRawMultipliersAreScaledByTheirLargest) {
  struct Case {
    std::vector<uint16_t> stored;
    std::vector<int> want;
  };
  const Case cases[] = {
      {{2048, 1024, 1024, 1536}, {4096, 2048, 3072, 2048}},
      {{65535, 512, 1, 0}, {65535, 32767, 0, 63}},
      {{65535, 65535, 65535, 65535}, {65535, 65535, 65535, 65535}},
  };
  for (const Case& c : cases) {
    Entry e(Record(674).at(0, {8}).at(156, c.stored).bytes);
    e.run(0x4001, 3, 674);
    const unsigned short* s = e->unpacker_data.sraw_multipliers;
    EXPECT_EQ(std::vector<int>(s, s + 4), c.want) << c.stored[0];
  }
}

TEST(CanonShotInfo, DngKeptNotesGiveOnlyFlashTemperatureAndAperture) {
  std::vector<uint16_t> v(22, 0);
  v[1] = 64;              // auto ISO
  v[2] = 160;             // base ISO: (64 + 160) / 32 - 5 = 2, ISO 400
  v[4] = 192;             // f/8
  v[5] = (uint16_t)-160;  // 2^5 s
  v[7] = 3;               // white-balance number
  v[12] = 160;            // 32 degrees
  v[13] = 32 * 11;        // guide number 11
  v[15] = (uint16_t)-12;  // -1/3 EV
  for (unsigned source : {0u, 2u}) {
    Entry e(u16s(true, v));
    e->imgdata.makernotes.common.real_iso = -999;
    e.run(0x0004, 3, 22, source);
    const corvid_data_t& d = e->imgdata;
    EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 32) << source;
    EXPECT_FLOAT_EQ(d.makernotes.common.flash_gn, 11) << source;
    EXPECT_NEAR(d.makernotes.common.flash_ec, -1 / 3.f, 1e-6) << source;
    EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 8) << source;
    EXPECT_FLOAT_EQ(d.exposure.aperture, 8) << source;
    EXPECT_FLOAT_EQ(d.makernotes.common.real_iso, source ? -999 : 400) << source;
    EXPECT_FLOAT_EQ(d.exposure.iso_speed, source ? 0 : 400) << source;
    EXPECT_FLOAT_EQ(d.exposure.shutter, source ? 0 : 32) << source;
    EXPECT_EQ(d.makernotes.canon.wb_index, source ? 0 : 3) << source;
  }
}

// A shot-information record shorter than the whole gives each value only
// when it reaches the value's place: ISO from 12 values, the temperature
// from 13, the guide number from 14, the flash compensation from 16.
TEST(CanonShotInfo, AShortRecordGivesOnlyTheValuesItReaches) {
  std::vector<uint16_t> v(22, 0);
  v[1] = 64, v[2] = 160, v[12] = 160, v[13] = 32 * 11, v[15] = (uint16_t)-12;
  Entry none(u16s(true, {0}));
  none.run(0x0004, 3, 1);
  const corvid_metadata_common_t& unset = none->imgdata.makernotes.common;
  for (unsigned n = 11; n <= 16; n++) {
    SCOPED_TRACE(n);
    Entry e(u16s(true, std::vector<uint16_t>(v.begin(), v.begin() + n)));
    e.run(0x0004, 3, n);
    const corvid_metadata_common_t& m = e->imgdata.makernotes.common;
    EXPECT_FLOAT_EQ(m.real_iso, n >= 12 ? 400 : unset.real_iso);
    EXPECT_FLOAT_EQ(m.camera_temperature, n >= 13 ? 32 : unset.camera_temperature);
    EXPECT_FLOAT_EQ(m.flash_gn, n >= 14 ? 11 : unset.flash_gn);
    if (n >= 16)
      EXPECT_NEAR(m.flash_ec, -1 / 3.f, 1e-6);
    else
      EXPECT_FLOAT_EQ(m.flash_ec, unset.flash_ec);
  }
}

// The aperture word is the fifth: a record of four values gives none, one of
// five gives it; the word 21 the camera falls back on is the last of 22.
TEST(CanonShotInfo, ApertureFromTheFifthWordAndTheFallbackFromTheTwentySecond) {
  struct Case {
    unsigned n;
    uint16_t word4;
    float cur_ap;
  };
  for (const Case& c : {Case{4, 192, 0}, Case{5, 192, 8}, Case{6, 192, 8}, Case{21, 0x7FFF, 0},
                        Case{22, 0x7FFF, 4}, Case{22, 0xFFE0, 4}}) {
    SCOPED_TRACE(testing::Message() << c.n << " words, word 4 " << c.word4);
    std::vector<uint16_t> v(22, 0);
    v[4] = c.word4;
    v[21] = 128;  // f/4
    Entry e(u16s(true, std::vector<uint16_t>(v.begin(), v.begin() + c.n)));
    e.run(0x0004, 3, c.n, 2);
    EXPECT_FLOAT_EQ(e->imgdata.lens.makernotes.cur_ap, c.cur_ap);
    EXPECT_FLOAT_EQ(e->imgdata.exposure.aperture, c.cur_ap);
  }
}

// The markers of values the camera did not know, the ends of the ranges a
// power of two is taken over, and values another tag gave first: each leaves
// or fills its field as the camera meant.
TEST(CanonShotInfo, MarkersRangeEndsAndEarlierValuesDecideEachField) {
  const float kUnset = -999;
  struct Case {
    const char* name;
    std::vector<std::pair<int, uint16_t>> words;  // position, value
    unsigned n = 22;
    float iso_before = 0, shutter_before = 0, cur_ap_before = 0, aperture_before = 0;
    float real_iso, iso, shutter, temperature, gn, cur_ap, aperture;
  };
  const float top = 18446744073709551616.f;  // 2^64
  const Case cases[] = {
      {"base ISO unknown", {{1, 64}, {2, 0x7FFF}, {5, 0xFFFF}}, 22, 0, 0, 0, 0,
       kUnset, 0, 0, kUnset, 0, 1, 1},
      {"ISO at the top of its range", {{2, 2208}, {5, 0xFFFF}}, 22, 0, 0, 0, 0,
       std::floor(top * 100), std::floor(top * 100), 0, kUnset, 0, 1, 1},
      {"ISO past its range", {{2, 2209}, {5, 0xFFFF}}, 22, 0, 0, 0, 0, 0, 0, 0, kUnset, 0, 1, 1},
      {"ISO of another tag kept", {{1, 64}, {2, 160}, {5, 0xFFFF}}, 22, 200, 0, 0, 0,
       400, 200, 0, kUnset, 0, 1, 1},
      {"ISO 65535 replaced", {{1, 64}, {2, 160}, {5, 0xFFFF}}, 22, 65535, 0, 0, 0,
       400, 400, 0, kUnset, 0, 1, 1},
      {"shutter of another tag kept", {{2, 0x7FFF}, {5, (uint16_t)-160}}, 22, 0, 5, 0, 0,
       kUnset, 0, 5, kUnset, 0, 1, 1},
      {"shutter at the top of its range", {{2, 0x7FFF}, {5, (uint16_t)-2048}}, 22, 0, 0, 0, 0,
       kUnset, 0, top, kUnset, 0, 1, 1},
      {"shutter past its range", {{2, 0x7FFF}, {5, (uint16_t)-2049}}, 22, 0, 0, 0, 0,
       kUnset, 0, 0, kUnset, 0, 1, 1},
      {"temperature 0 C and guide number 0", {{2, 0x7FFF}, {5, 0xFFFF}, {12, 128}, {13, 0}}, 22, 0, 0, 0, 0,
       kUnset, 0, 0, 0, 0, 1, 1},
      {"no guide number", {{2, 0x7FFF}, {5, 0xFFFF}, {13, 0xFFFF}}, 22, 0, 0, 0, 0,
       kUnset, 0, 0, kUnset, kUnset, 1, 1},
      {"aperture unknown: the second aperture", {{2, 0x7FFF}, {5, 0xFFFF}, {4, 0xFFE0}, {21, 256}}, 22, 0, 0, 0, 0,
       kUnset, 0, 0, kUnset, 0, 16, 16},
      {"aperture unknown, no second one", {{2, 0x7FFF}, {5, 0xFFFF}, {4, 0xFFE0}, {20, 256}}, 21, 0, 0, 0, 0,
       kUnset, 0, 0, kUnset, 0, 0, 0},
      {"aperture not stored: the lens's kept", {{2, 0x7FFF}, {5, 0xFFFF}, {4, 0x7FFF}, {21, 256}}, 22, 0, 0, 4, 0,
       kUnset, 0, 0, kUnset, 0, 4, 4},
      {"aperture of another tag kept", {{2, 0x7FFF}, {5, 0xFFFF}, {4, 192}}, 22, 0, 0, 0, 5.6f,
       kUnset, 0, 0, kUnset, 0, 8, 5.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> v(c.n, 0);
    for (const auto& w : c.words)
      if (w.first < (int)c.n) v[(size_t)w.first] = w.second;
    Entry e(u16s(true, v));
    corvid_data_t& d = e->imgdata;
    d.makernotes.common.real_iso = d.makernotes.common.camera_temperature = kUnset;
    d.makernotes.common.flash_gn = kUnset;
    d.exposure.iso_speed = c.iso_before, d.exposure.shutter = c.shutter_before;
    d.lens.makernotes.cur_ap = c.cur_ap_before, d.exposure.aperture = c.aperture_before;
    e.run(0x0004, 3, c.n);
    EXPECT_FLOAT_EQ(d.makernotes.common.real_iso, c.real_iso);
    EXPECT_FLOAT_EQ(d.exposure.iso_speed, c.iso);
    EXPECT_FLOAT_EQ(d.exposure.shutter, c.shutter);
    EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, c.temperature);
    EXPECT_FLOAT_EQ(d.makernotes.common.flash_gn, c.gn);
    EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, c.cur_ap);
    EXPECT_FLOAT_EQ(d.exposure.aperture, c.aperture);
  }
}

TEST(CanonLensName, MountLettersGetABlankAndSetTheMount) {
  struct Case {
    const char* name;
    bool camera_info;
    const char* want;
    const char* prefix;
    unsigned short format, mount;
  };
  const std::vector<Case> cases = {
      {"RF24-70mm F2.8 L IS USM", false, "RF 24-70mm F2.8 L IS USM", "RF", 2, 6},
      {"RF-S18-45mm", false, "RF-S 18-45mm", "RF-S", 1, 6},
      {"EF-S17-55mm f/2.8 IS USM", false, "EF-S 17-55mm f/2.8 IS USM", "EF-S", 1, 4},
      {"EF-M15-45mm", true, "EF-M 15-45mm", "EF-M", 1, 3},
      {"EF50mm f/1.2L USM", true, "EF 50mm f/1.2L USM", "EF", 2, 5},
      {"TS-E24mm", true, "TS-E 24mm", "TS-E", 2, 5},
      // The camera information knows no RF names.
      {"RF50mm", true, "RF50mm", "", 0, 0},
      {"Sigma 50mm", false, "Sigma 50mm", "", 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> name(64, 0);
    memcpy(name.data(), c.name, strlen(c.name));
    Entry e(name);
    if (c.camera_info)
      e->canon_lens_name(name.data(), false);
    else
      e.run(0x0095, 2, 64);
    const corvid_makernotes_lens_t& L = e->imgdata.lens.makernotes;
    EXPECT_STREQ(L.lens, c.want);
    EXPECT_STREQ(L.lens_features_pre, c.prefix) << c.name;
    EXPECT_EQ(L.lens_format, c.format) << c.name;
    EXPECT_EQ(L.lens_mount, c.mount) << c.name;
  }
}

TEST(CanonEntries, AspectCodesAndTheCameraCrop) {
  for (const auto& [code, aspect] : std::vector<std::pair<uint32_t, int>>{
           {258, 1333}, {3, 1}, {0, 1500}, {7, 1777}, {8, 1250}, {1, 1000}}) {
    Entry e(u32s(true, {code, 6000, 4000, 12, 8}));
    e.run(0x009A, 4, 5);
    const corvid_image_sizes_t& S = e->imgdata.sizes;
    EXPECT_EQ(S.raw_aspect, aspect) << code;
    EXPECT_EQ(S.raw_inset_crops[0].width, 6000);
    EXPECT_EQ(S.raw_inset_crops[0].height, 4000);
    EXPECT_EQ(S.raw_inset_crops[0].left, 12);
    EXPECT_EQ(S.raw_inset_crops[0].top, 8);
  }
}

TEST(CanonEntries, PowerShotLinesAndAnUnknownWhiteBalanceNumber) {
  std::vector<uint32_t> words(2, 0);
  for (uint32_t line = 0; line < 10; line++) {
    for (uint32_t c = 0; c < 4; c++) words.push_back(100 * line + c);  // G, R, B, G2
    words.resize(words.size() + 4, 0);
  }
  // Number 7 names a preset with no line: the auto line stands for it.
  for (const auto& [wbi, line] : std::vector<std::pair<int, int>>{{30, 0}, {1, 1}, {3, 3}, {7, 0}}) {
    Entry e(u32s(true, words));
    e->imgdata.makernotes.canon.wb_index = wbi;
    e.run(0x0029, 4, (unsigned)words.size());
    const float* m = e->imgdata.color.camera_multipliers;
    EXPECT_EQ(std::vector<float>(m, m + 4),
              (std::vector<float>{100.f * line + 1, 100.f * line, 100.f * line + 2, 100.f * line + 3}))
        << wbi;
  }
}

TEST(CanonCameraSettings, RecordLengthDecidesStabilisationAndSmallRawQuality) {
  std::vector<uint16_t> v(48, 0);
  v[22] = 241;
  v[23] = 55;
  v[24] = 18;
  v[25] = 1;
  v[26] = 128;
  v[34] = 1;
  v[46] = 2;
  Entry e(u16s(true, v));
  e.run(0x0001, 3, 40);
  const corvid_data_t& d = e->imgdata;
  EXPECT_EQ(d.shooting.image_stabilization, 1);
  EXPECT_EQ(d.makernotes.canon.sraw_type, -1);
  EXPECT_EQ(d.lens.makernotes.lens_id, 241u);
  EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap, 4);
  Entry shortrec(u16s(true, v));
  shortrec.run(0x0001, 3, 20);  // too short for the lens values
  EXPECT_EQ(shortrec->imgdata.lens.makernotes.lens_id, ~0ULL);
  EXPECT_EQ(shortrec->imgdata.shooting.image_stabilization, -1);
}

// Every value of the camera settings is taken only when the record reaches
// it: a record of every length from 1 to 48 values sets exactly the fields
// whose values it holds, and leaves the others as a fresh object has them.
TEST(CanonCameraSettings, EachFieldOnlyFromARecordThatHoldsItsValue) {
  std::vector<uint16_t> v(48);
  for (uint16_t i = 0; i < 48; i++) v[i] = uint16_t(100 + i);
  v[25] = 2;  // focal units: the focal lengths are in half millimetres
  struct Field {
    const char* name;
    unsigned needs;  // values the record must hold
    std::function<double(const corvid_data_t&)> get;
  };
  const Field fields[] = {
      {"quality", 4, [](const corvid_data_t& d) { return d.makernotes.canon.quality; }},
      {"drive mode", 6, [](const corvid_data_t& d) { return d.shooting.drive_mode; }},
      {"focus mode", 8, [](const corvid_data_t& d) { return d.shooting.focus_mode; }},
      {"record mode", 10, [](const corvid_data_t& d) { return d.makernotes.canon.record_mode; }},
      {"metering mode", 18, [](const corvid_data_t& d) { return d.shooting.metering_mode; }},
      {"AF point", 20, [](const corvid_data_t& d) { return d.shooting.af_point; }},
      {"exposure mode", 21, [](const corvid_data_t& d) { return d.shooting.exposure_mode; }},
      {"lens", 23, [](const corvid_data_t& d) { return (double)d.lens.makernotes.lens_id; }},
      {"longest focal", 26, [](const corvid_data_t& d) { return d.lens.makernotes.max_focal; }},
      {"shortest focal", 26, [](const corvid_data_t& d) { return d.lens.makernotes.min_focal; }},
      {"focal units", 26, [](const corvid_data_t& d) { return d.lens.makernotes.focal_units; }},
      {"widest aperture", 28, [](const corvid_data_t& d) { return d.lens.makernotes.max_ap; }},
      {"narrowest aperture", 28, [](const corvid_data_t& d) { return d.lens.makernotes.min_ap; }},
      {"stabilisation", 36, [](const corvid_data_t& d) { return d.shooting.image_stabilization; }},
      {"small raw kind", 48, [](const corvid_data_t& d) { return d.makernotes.canon.sraw_type; }},
  };
  Entry full(u16s(true, v));
  full.run(0x0001, 3, 48);
  const corvid_data_t& f = full->imgdata;
  EXPECT_EQ(f.makernotes.canon.quality, 103);
  EXPECT_EQ(f.shooting.drive_mode, 105);
  EXPECT_EQ(f.shooting.focus_mode, 107);
  EXPECT_EQ(f.makernotes.canon.record_mode, 109);
  EXPECT_EQ(f.shooting.metering_mode, 117);
  EXPECT_EQ(f.shooting.af_point, 119);
  EXPECT_EQ(f.shooting.exposure_mode, 120);
  EXPECT_EQ(f.lens.makernotes.lens_id, 122u);
  EXPECT_FLOAT_EQ(f.lens.makernotes.max_focal, 61.5f);
  EXPECT_FLOAT_EQ(f.lens.makernotes.min_focal, 62);
  EXPECT_GT(f.lens.makernotes.max_ap, 0);
  EXPECT_GT(f.lens.makernotes.min_ap, f.lens.makernotes.max_ap);
  EXPECT_EQ(f.shooting.image_stabilization, 134);
  EXPECT_EQ(f.makernotes.canon.sraw_type, 146);
  Entry fresh({});
  for (unsigned len = 1; len <= 48; len++) {
    Entry e(u16s(true, v));
    e.run(0x0001, 3, len);
    for (const Field& k : fields) {
      const double want = len >= k.needs ? k.get(f) : k.get(fresh.r->imgdata);
      EXPECT_EQ(k.get(e->imgdata), want) << k.name << " from " << len << " values";
    }
  }
}

TEST(CanonBodyFeatures, ModelIdsGiveBodyAndLensClasses) {
  struct Case {
    unsigned long long id;
    unsigned short bf, bm, lf, lm;
  };
  for (const Case& c : std::vector<Case>{{0x80000500, 1, 5, 0, 0},
                                         {0x3000000, 0, 0, 0, 0},
                                         {0x80000424, 2, 6, 2, 5},
                                         {0x80000464, 1, 6, 1, 5},
                                         {0x80000169, 4, 5, 0, 0},
                                         {0x412, 1, 3, 0, 0},
                                         {0x1140000, 1, 5, 0, 0},
                                         // first and last ids of each class
                                         {0x80000167, 2, 5, 0, 0},
                                         {0x80000428, 2, 5, 0, 0},
                                         {0x80000001, 4, 5, 0, 0},
                                         {0x80000281, 4, 5, 0, 0},
                                         {0x80000468, 1, 3, 0, 0},
                                         {0x40000218, 2, 6, 2, 5},
                                         {0x80000487, 2, 6, 2, 5},
                                         {0x80000498, 1, 6, 1, 5}}) {
    Entry e({});
    e->setCanonBodyFeatures(c.id);
    const corvid_makernotes_lens_t& L = e->imgdata.lens.makernotes;
    EXPECT_EQ(L.cam_id, c.id);
    EXPECT_EQ(L.camera_format, c.bf) << std::hex << c.id;
    EXPECT_EQ(L.camera_mount, c.bm) << std::hex << c.id;
    EXPECT_EQ(L.lens_format, c.lf) << std::hex << c.id;
    EXPECT_EQ(L.lens_mount, c.lm) << std::hex << c.id;
  }
}

// Camera information: a byte record with values placed at offsets.
struct Info {
  std::vector<uint8_t> b;
  explicit Info(size_t n) : b(n, 0) {}
  Info& byte(size_t at, uint8_t v) {
    b[at] = v;
    return *this;
  }
  Info& text(size_t at, const char* t) {
    std::copy(t, t + strlen(t) + 1, b.begin() + (long)at);
    return *this;
  }
  Info& be16(size_t at, uint16_t v) {  // the reversed order of a little-endian note
    b[at] = (uint8_t)(v >> 8);
    b[at + 1] = (uint8_t)v;
    return *this;
  }
};

struct InfoRun {
  Entry e{{}};
  void run(unsigned long long id, Info info, unsigned count, unsigned type = 7) {
    e->unpacker_data.byte_order = 0x4949;
    e->imgdata.lens.makernotes.lens_id = 0;  // as camera settings without a lens ID leave it
    info.b.resize(std::max<size_t>(info.b.size(), 16));
    e->processCanonCameraInfo(id, info.b.data(), count, type, 0);
  }
  const corvid_data_t& d() { return e->imgdata; }
};

// The auto lighting optimizer reads 0 to 2 as they are and anything above
// as 3 (off); a focal type of 0 reads as a prime lens.
TEST(CanonCameraInfo, LightingOptimizerAndFocalTypeValues) {
  for (const auto& k : std::vector<std::pair<uint8_t, int>>{{0, 0}, {2, 2}, {3, 3}, {7, 3}}) {
    InfoRun r;
    r.run(0x80000218, Info(300).byte(191, k.first), 300);
    EXPECT_EQ(r.d().makernotes.canon.auto_lighting_optimizer, k.second) << int(k.first);
  }
  for (const auto& k : std::vector<std::pair<uint8_t, int>>{{0, 1}, {1, 1}, {2, 2}}) {
    InfoRun r;
    r.run(0x80000174, Info(60).byte(45, k.first), 60);
    EXPECT_EQ(r.d().lens.makernotes.focal_type, k.second) << int(k.first);
  }
}

TEST(CanonCameraInfo, FirmwareTextSelectsTheOffsets) {
  InfoRun r;
  r.run(0x80000285,
        Info(700).text(572, "1.0.7").be16(339, 250).byte(125, 1).be16(341, 24).be16(343, 105).be16(35, 50),
        700);
  EXPECT_EQ(r.d().lens.makernotes.lens_id, 250u);
  EXPECT_EQ(r.d().makernotes.canon.orientation, 6);
  EXPECT_FLOAT_EQ(r.d().lens.makernotes.min_focal, 24);
  EXPECT_FLOAT_EQ(r.d().lens.makernotes.max_focal, 105);
  EXPECT_FLOAT_EQ(r.d().lens.makernotes.cur_focal, 50);
}

TEST(CanonCameraInfo, RecordsShorterThanTheOffsetsLeaveTheFieldsUnset) {
  InfoRun tiny;
  const float unset = tiny.d().makernotes.common.camera_temperature;
  tiny.run(0x80000001, Info(16).byte(0, 0xAA), 8);  // fewer than 16 values: ignored
  EXPECT_EQ(tiny.d().makernotes.common.camera_temperature, unset);
  // Every offset of these models lies past the record.
  for (unsigned long long id : {0x80000350ULL, 0x80000218ULL, 0x80000176ULL, 0x80000001ULL}) {
    InfoRun r;
    r.e->imgdata.makernotes.canon.orientation = 99;
    r.run(id, Info(16).byte(7, 9), 16);
    const corvid_data_t& d = r.d();
    EXPECT_EQ(d.lens.makernotes.lens_id, 0u) << std::hex << id;
    EXPECT_EQ(d.lens.makernotes.min_focal, 0) << std::hex << id;
    EXPECT_EQ(d.lens.makernotes.max_focal, 0) << std::hex << id;
    EXPECT_EQ(d.lens.makernotes.cur_focal, 0) << std::hex << id;
    EXPECT_EQ(d.makernotes.canon.orientation, 99) << std::hex << id;
    EXPECT_EQ(d.makernotes.canon.auto_lighting_optimizer, 3) << std::hex << id;
    EXPECT_FALSE(d.lens.makernotes.lens[0]) << std::hex << id;
  }
}

// Records of 32-bit values: the temperature's place by the record's count.
TEST(CanonCameraInfo, TemperatureOfEachWordCount) {
  struct Case {
    unsigned count;
    int at;  // -1: none
  } cases[] = {{94, 364},  {138, 540}, {148, 580}, {156, 612}, {162, 636}, {167, 656},  {171, 672},
               {264, 1044}, {72, 284},  {96, 368},  {104, 400}, {85, 332},  {93, 364},   {401, 1592},
               {400, -1},  {100, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    InfoRun r;
    const float unset = r.d().makernotes.common.camera_temperature;
    Info words(c.count * 4);
    for (size_t i = 0; i + 4 <= words.b.size(); i += 4) words.b[i] = 99;  // every other word says 99
    if (c.at >= 0) words.b[(size_t)c.at] = 37;
    r.run(0x80000350, words, c.count, 4);
    EXPECT_FLOAT_EQ(r.d().makernotes.common.camera_temperature, c.at >= 0 ? 37.f : unset);
  }
}

// The first EOS bodies keep the focal lengths in the record and no
// temperature.
TEST(CanonCameraInfo, FocalLengthsOfTheFirstBodies) {
  for (unsigned long long id : {0x80000001ULL, 0x80000167ULL}) {
    SCOPED_TRACE(id);
    InfoRun r;
    Info info(32);
    info.b[10] = 50;
    info.b[14] = 24;
    info.b[16] = 105;
    r.run(id, info, 32);
    EXPECT_FLOAT_EQ(r.d().lens.makernotes.cur_focal, 50);
    EXPECT_FLOAT_EQ(r.d().lens.makernotes.min_focal, 24);
    EXPECT_FLOAT_EQ(r.d().lens.makernotes.max_focal, 105);
    EXPECT_FLOAT_EQ(r.d().makernotes.common.camera_temperature, 0);
    InfoRun known;
    known.e->imgdata.lens.makernotes.min_focal = 17;
    known.run(id, info, 32);
    EXPECT_FLOAT_EQ(known.d().lens.makernotes.min_focal, 17);
    EXPECT_FLOAT_EQ(known.d().lens.makernotes.max_focal, 105);
  }
}

TEST(CanonCameraInfo, TemperatureLensNameAndOrientationSearch) {
  InfoRun t;
  Info words(96 * 4);
  words.b[368] = 37;
  t.run(0x80000350, words, 96, 4);
  EXPECT_FLOAT_EQ(t.d().makernotes.common.camera_temperature, 37);

  for (const auto& [bytes, named] : std::vector<std::pair<unsigned, bool>>{{2500, true}, {2419, false}}) {
    InfoRun n;
    n.run(0x80000176, Info(bytes).text(2355, "EF-S18-55mm"), bytes);
    EXPECT_EQ(std::string(n.d().lens.makernotes.lens), named ? "EF-S 18-55mm" : "") << bytes;
  }

  InfoRun s;
  Info info(64);
  info.b[0] = info.b[1] = 0xAA;
  info.b[20] = info.b[21] = 0xBB;
  info.b[26] = 0x01;
  info.b[27] = 0x01;  // 0x101 at 26, orientation byte at 34
  info.b[34] = 2;
  s.run(0x3000000, info, 64);
  EXPECT_EQ(s.d().makernotes.canon.orientation, 5);
}

}  // namespace

namespace {

// Highlight tone priority from the camera information: 1 to 5 are levels
// that shift the exposure calibration down by as much; anything above 5
// reads as off.
TEST(CanonCameraInfo, HighlightTonePriorityUpToFiveShiftsTheCalibration) {
  for (const auto& k : std::vector<std::pair<uint8_t, int>>{{0, 0}, {1, 1}, {5, 5}, {6, 0}, {200, 0}}) {
    SCOPED_TRACE(int(k.first));
    InfoRun r;
    r.run(0x80000218, Info(300).byte(7, k.first), 300);
    EXPECT_EQ(r.d().makernotes.canon.highlight_tone_priority, k.second);
    EXPECT_FLOAT_EQ(r.d().makernotes.common.exposure_calibration_shift, -(float)k.second);
  }
}

}  // namespace

namespace {

// The first bodies' records hold the lens ID in bytes 13 and 14, high byte
// first, across the minimum focal length's low byte.
TEST(CanonCameraInfo, LensIdOfTheFirstBodies) {
  for (unsigned long long id : {0x80000001ULL, 0x80000167ULL}) {
    SCOPED_TRACE(id);
    InfoRun r;
    Info info(32);
    info.b[13] = 1;
    info.b[14] = 24;
    r.run(id, info, 32);
    EXPECT_EQ(r.d().lens.makernotes.lens_id, 1u << 8 | 24);
    EXPECT_FLOAT_EQ(r.d().lens.makernotes.min_focal, 24);
  }
}

}  // namespace
