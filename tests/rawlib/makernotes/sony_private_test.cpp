#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/sony_writers.h"

namespace {

// An SR2 directory (little-endian) whose values are inline or follow the
// entries; offsets count from `base` like the file's.
class Sr2 {
 public:
  explicit Sr2(unsigned base) : base_(base) {}
  Sr2& add(uint16_t tag, uint16_t type, std::vector<uint16_t> v) {
    entries_.push_back({tag, type, std::move(v)});
    return *this;
  }
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    auto p16 = [](std::vector<uint8_t>& o, unsigned v) { o.push_back((uint8_t)v), o.push_back((uint8_t)(v >> 8)); };
    auto p32 = [&](std::vector<uint8_t>& o, unsigned v) { p16(o, v & 0xFFFF), p16(o, v >> 16); };
    p16(out, (unsigned)entries_.size());
    std::vector<uint8_t> tail;
    const size_t tail_at = 2 + 12 * entries_.size() + 4;
    for (const auto& e : entries_) {
      p16(out, e.tag);
      p16(out, e.type);
      p32(out, (unsigned)e.v.size());
      if (e.v.size() <= 2) {
        std::vector<uint8_t> inl;
        for (uint16_t x : e.v) p16(inl, x);
        inl.resize(4, 0);
        out.insert(out.end(), inl.begin(), inl.end());
      } else {
        p32(out, base_ + (unsigned)(tail_at + tail.size()));
        for (uint16_t x : e.v) p16(tail, x);
      }
    }
    p32(out, 0);
    out.insert(out.end(), tail.begin(), tail.end());
    out.resize(out.size() + 8, 0);  // reads stay clear of the last byte
    return out;
  }

 private:
  struct E {
    uint16_t tag, type;
    std::vector<uint16_t> v;
  };
  unsigned base_;
  std::vector<E> entries_;
};

std::unique_ptr<Corvid> parsed(const Sr2& d, unsigned base, unsigned source) {
  auto c = std::make_unique<Corvid>();
  c->unpacker_data.byte_order = 0x4949;
  std::vector<uint8_t> b = d.bytes();
  c->parseSonySR2(b.data(), base, (unsigned)b.size(), source);
  return c;
}

TEST(SonySr2, BlackLevelsAndFieldsOfTheCameraFileOnly) {
  Sr2 d(0x1000);
  d.add(0x7310, 3, {512, 516, 520, 524})
      .add(0x7303, 3, {2, 1, 3, 4})
      .add(0x787F, 3, {15000, 15100, 15200})
      .add(0x7800, 8, {200, (uint16_t)-50, (uint16_t)-50, 0, 100, 0, 0, 0, 0})
      .add(0x7302, 3, {11, 12, 13, 14});
  for (unsigned source : {0u, 2u}) {
    SCOPED_TRACE(source);
    const auto c = parsed(d, 0x1000, source);
    const corvid_colordata_t& C = c->imgdata.color;
    if (source == 0) {
      EXPECT_EQ(C.black, 512u);
      EXPECT_EQ(C.black_table[0], 0u);
      EXPECT_EQ(C.black_table[1], 4u);
      EXPECT_EQ(C.black_table[2], 12u);
      EXPECT_EQ(C.black_table[3], 8u);
      EXPECT_EQ(C.camera_multipliers[0], 1.f);
      EXPECT_EQ(C.camera_multipliers[1], 2.f);
      EXPECT_EQ(C.linear_maximum[2], 15200u);
      EXPECT_EQ(C.linear_maximum[3], 15100u);
      EXPECT_FLOAT_EQ(C.color_correction_matrix[0][0], 2.f);  // divided by the row sum 100
      EXPECT_FLOAT_EQ(C.color_correction_matrix[1][1], 1.f);
      EXPECT_EQ(C.color_correction_matrix[2][2], 0.f);  // a zero row stays
    } else {
      EXPECT_EQ(C.black, 0u);
      EXPECT_EQ(C.camera_multipliers[0], 0.f);
      EXPECT_EQ(C.linear_maximum[2], 0u);
    }
    // Presets are read from both sources.
    EXPECT_EQ(C.wb_presets[82][0], 12);
    EXPECT_EQ(C.wb_presets[82][1], 11);
    EXPECT_EQ(C.wb_presets[82][3], 14);
  }
}

TEST(SonySr2, TemperaturesAreEntriesNotPresetsAndTheSixtyFifthIsDropped) {
  Sr2 d(0);
  d.add(0x7484, 3, {500, 256, 600});  // 4500 K
  d.add(0x782C, 3, {400, 256, 700});  // 3200 K: also studio tungsten
  d.add(0x7480, 3, {510, 256, 610});  // daylight preset
  for (int i = 0; i < 64; i++) d.add(0x782A, 3, {(uint16_t)i, 256, 1});  // 8500 K
  const auto c = parsed(d, 0, 0);
  const corvid_colordata_t& C = c->imgdata.color;
  EXPECT_EQ(C.wb_cct_presets[0][0], 4500.f);
  EXPECT_EQ(C.wb_cct_presets[0][1], 500.f);
  EXPECT_EQ(C.wb_cct_presets[0][4], 256.f);
  EXPECT_EQ(C.wb_cct_presets[1][0], 3200.f);
  EXPECT_EQ(C.wb_presets[24][2], 700);
  EXPECT_EQ(C.wb_presets[1][0], 510);
  EXPECT_EQ(C.wb_presets[1][3], 256);
  EXPECT_EQ(C.wb_cct_presets[63][1], 61.f);  // entries 0, 1, then 8500 K from 0 on
  EXPECT_EQ(C.wb_presets[0][0], 0);          // no preset slot took a temperature
}

TEST(SonySr2, CountsOfZeroOrAbove1000AndCutDirectoriesEndQuietly) {
  for (uint16_t n : {0, 1001}) {
    std::vector<uint8_t> b(64, 0);
    b[0] = (uint8_t)n, b[1] = (uint8_t)(n >> 8);
    Corvid c;
    c.unpacker_data.byte_order = 0x4949;
    c.parseSonySR2(b.data(), 0, (unsigned)b.size(), 0);
    EXPECT_EQ(c.imgdata.color.black, 0u);
  }
  Sr2 d(0);
  d.add(0x7310, 3, {512, 516, 520, 524});
  std::vector<uint8_t> b = d.bytes();
  Corvid c;
  c.unpacker_data.byte_order = 0x4949;
  c.parseSonySR2(b.data(), 0, 20, 0);  // the values lie past the length
  EXPECT_EQ(c.imgdata.color.black, 0u);
}

// A directory of exactly 1000 entries is walked to its last entry.
TEST(SonySr2, ADirectoryOfAThousandEntriesIsWalkedToTheLast) {
  for (unsigned n : {999u, 1000u}) {
    Sr2 d(0);
    for (unsigned i = 1; i < n; i++) d.add(0x7000, 3, {1});
    d.add(0x7310, 3, {512, 516, 520, 524});  // black levels, the last entry
    EXPECT_EQ(parsed(d, 0, 0)->imgdata.color.black, 512u) << n;
  }
}

// Each camera-file field of the directory comes from its own tag alone: a
// directory of one entry sets that field and leaves the others as they were.
TEST(SonySr2, EachCameraFieldComesFromItsOwnTag) {
  auto vec4 = [](const auto* a) { return std::vector<double>(a, a + 4); };
  struct Case {
    uint16_t tag;
    std::vector<uint16_t> v;
    std::vector<double> black_table, multipliers, maximum, wb82;
    unsigned black;
  };
  const std::vector<double> z(4, 0.0);
  const std::vector<Case> cases = {
      {0x7300, {512, 513, 514, 515}, {512, 513, 514, 515}, z, z, z, 0},
      {0x7310, {515, 513, 512, 514}, {3, 1, 2, 0}, z, z, z, 512},
      {0x7303, {1, 2, 3, 4}, z, {2, 1, 3, 4}, z, z, 0},
      {0x7313, {1, 2, 3, 4}, z, {1, 2, 4, 3}, z, z, 0},
      {0x787F, {15000}, z, z, {15000, 15000, 15000, 15000}, z, 0},
      {0x787F, {15000, 15100, 15200}, z, z, {15000, 15100, 15200, 15100}, z, 0},
      {0x787F, {15000, 15100, 15200, 15300}, z, z, z, z, 0},
      {0x7302, {5, 6, 7, 8}, z, z, z, {6, 5, 7, 8}, 0},
      {0x7312, {5, 6, 7, 8}, z, z, z, {5, 6, 8, 7}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.tag << " count " << k.v.size());
    Sr2 d(0);
    d.add(k.tag, 3, k.v);
    const auto c = parsed(d, 0, 0);
    const corvid_colordata_t& C = c->imgdata.color;
    EXPECT_EQ(vec4(C.black_table), k.black_table);
    EXPECT_EQ(C.black, k.black);
    EXPECT_EQ(vec4(C.camera_multipliers), k.multipliers);
    EXPECT_EQ(vec4(C.linear_maximum), k.maximum);
    EXPECT_EQ(vec4(C.wb_presets[82]), k.wb82);
  }
  // The lens's apertures and focal lengths, each from its tag.
  Sr2 d(0);
  d.add(0x74A0, 3, {56}).add(0x74A1, 3, {35}).add(0x74A2, 3, {70}).add(0x74A3, 3, {24});
  const auto lens = parsed(d, 0, 0);
  const corvid_makernotes_lens_t& L = lens->imgdata.lens.makernotes;
  EXPECT_EQ(L.max_ap_max_focal, 56.f);
  EXPECT_EQ(L.max_ap_min_focal, 35.f);
  EXPECT_EQ(L.max_focal, 70.f);
  EXPECT_EQ(L.min_focal, 24.f);
  // A matrix row whose sum is zero or below stays as stored.
  Sr2 m(0);
  m.add(0x7800, 8, {5, (uint16_t)-5, 0, (uint16_t)-20, 10, 0, 30, 0, 10});
  const auto matrix = parsed(m, 0, 0);
  const corvid_colordata_t& C = matrix->imgdata.color;
  EXPECT_EQ(C.color_correction_matrix[0][0], 5.f);
  EXPECT_EQ(C.color_correction_matrix[0][1], -5.f);
  EXPECT_EQ(C.color_correction_matrix[1][0], -20.f);
  EXPECT_FLOAT_EQ(C.color_correction_matrix[2][0], 0.75f);
  EXPECT_FLOAT_EQ(C.color_correction_matrix[2][2], 0.25f);
}

// ---- SRF ----

void run_srf(Corvid& c, uint32_t start, const std::vector<uint8_t>& note, size_t len) {
  std::vector<uint8_t> file(start, 0);
  file.insert(file.end(), note.begin(), note.end());
  Corvid_buffer_datastream stream(file.data(), file.size());
  c.internal_data.input = &stream;
  c.unpacker_data.byte_order = 0x4D4D;
  stream.seek(start, SEEK_SET);
  c.parseSonySRF((unsigned)len);
  EXPECT_EQ(stream.tell(), (long long)start);
  c.internal_data.input = nullptr;
}

TEST(SonySrf, DeciphersItsDirectoriesWithTheKeysFromTheFile) {
  const uint32_t start = 200000;
  const std::vector<uint8_t> note = kmo::test::sony_srf_note(
      start, 0xA5A5F00D, 0x01234567,
      {{0x45, 3, 24}, {0x46, 3, 70}, {0xC0, 4, 500}, {0xC1, 4, 256}, {0xC2, 4, 700},
       {0xCC, 4, 410}, {0xD0, 4, 610}, {0xD1, 4, 250}, {0xD2, 4, 480}});
  Corvid c;
  run_srf(c, start, note, note.size());
  const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
  const corvid_colordata_t& C = c.imgdata.color;
  EXPECT_EQ(L.min_focal, 24.f);
  EXPECT_EQ(L.max_focal, 70.f);
  EXPECT_EQ(C.wb_presets[1][0], 500);
  EXPECT_EQ(C.wb_presets[1][1], 256);
  EXPECT_EQ(C.wb_presets[1][3], 256);
  EXPECT_EQ(C.wb_presets[1][2], 700);
  EXPECT_EQ(C.wb_presets[4][0], 410);  // 0xCC: the fifth list entry, flash
  EXPECT_EQ(C.camera_multipliers[0], 610.f);
  EXPECT_EQ(C.camera_multipliers[3], 250.f);
  EXPECT_EQ(C.camera_multipliers[2], 480.f);
}

// The third directory's apertures, the last preset's green and blue, and
// the tags just outside the preset and multiplier ranges, which set nothing.
TEST(SonySrf, AperturesTheLastPresetAndTheTagsBesideTheRanges) {
  const uint32_t start = 200000;
  const std::vector<uint8_t> note = kmo::test::sony_srf_note(
      start, 0x0BADCAFE, 0x76543210,
      {{0x43, 3, 4}, {0x44, 3, 2}, {0xBF, 4, 77}, {0xCD, 4, 260}, {0xCE, 4, 530}, {0xCF, 4, 91},
       {0xD1, 4, 250}, {0xD3, 4, 5}});
  Corvid c;
  run_srf(c, start, note, note.size());
  const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
  const corvid_colordata_t& C = c.imgdata.color;
  EXPECT_EQ(L.max_ap_max_focal, 4.f);
  EXPECT_EQ(L.max_ap_min_focal, 2.f);
  EXPECT_EQ(C.wb_presets[4][1], 260);  // flash, the fifth list entry
  EXPECT_EQ(C.wb_presets[4][3], 260);
  EXPECT_EQ(C.wb_presets[4][2], 530);
  EXPECT_EQ(C.camera_multipliers[1], 250.f);
  EXPECT_EQ(C.camera_multipliers[3], 250.f);
  for (int row = 0; row < 256; row++)
    for (int k = 0; k < 4; k++) {
      const int v = C.wb_presets[row][k];
      EXPECT_TRUE(v != 77 && v != 91) << "preset " << row << " holds a value from outside the range";
    }
}

TEST(SonySrf, NotesAfterTheKeyAreaOrShorterThanItAreNotParsed) {
  const std::vector<uint8_t> note = kmo::test::sony_srf_note(200000, 1, 2, {{0x45, 3, 24}});
  {
    Corvid c;
    run_srf(c, 200000, note, 200896 - 200000 - 1);  // the key area lies past the note
    EXPECT_EQ(c.imgdata.lens.makernotes.min_focal, 0.f);
  }
  {
    Corvid c;
    run_srf(c, 200900, note, note.size());  // begins after the key area
    EXPECT_EQ(c.imgdata.lens.makernotes.min_focal, 0.f);
  }
  {  // a note that ends just past the key byte: no read outside it
    Corvid c;
    run_srf(c, 200000, note, 200896 - 200000 + 1);
    EXPECT_EQ(c.imgdata.lens.makernotes.min_focal, 0.f);
  }
}

// A note may say it runs up to 1048575 bytes (what the file does not hold
// reads as zeros); a longer one is not parsed.
TEST(SonySrf, NotesOfUpTo1048575BytesAreParsed) {
  const std::vector<uint8_t> note = kmo::test::sony_srf_note(200000, 1, 2, {{0x45, 3, 24}});
  for (const unsigned len : {1048575u, 1048576u}) {
    Corvid c;
    run_srf(c, 200000, note, len);
    EXPECT_EQ(c.imgdata.lens.makernotes.min_focal, len == 1048575u ? 24.f : 0.f) << len;
  }
}

}  // namespace

namespace {

// A second directory of no entries gives no key: the third is read
// deciphered with key 0.
TEST(SonySrf, AnEmptySecondDirectoryLeavesTheThirdKeyedWithZero) {
  const uint32_t start = 200000;
  const std::vector<uint8_t> note =
      kmo::test::sony_srf_note(start, 0xA5A5F00D, 0x01234567, {{0x45, 3, 24}, {0x46, 3, 70}}, true);
  Corvid c;
  run_srf(c, start, note, note.size());
  EXPECT_EQ(c.imgdata.lens.makernotes.min_focal, 24.f);
  EXPECT_EQ(c.imgdata.lens.makernotes.max_focal, 70.f);
}

}  // namespace
