// CIFF container: records read from the record itself and from the heap,
// sub-heaps, the limits of the walk, the colour records, and the real CRW
// files against reference values read from them with a metadata tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/errors.h"
#include "rawlib/corvid.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/samples.h"
#include "tests/support/time_zone.h"

namespace {

using Bytes = std::vector<uint8_t>;

void le16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void le32(Bytes& b, uint32_t v) {
  le16(b, v & 0xFFFF);
  le16(b, v >> 16);
}

// One heap: record data first, then the record table, then its offset.
struct Heap {
  Bytes data;
  struct Rec {
    unsigned type;
    uint32_t len, off;
  };
  std::vector<Rec> recs;
  Heap& add(unsigned type, const Bytes& bytes) {
    recs.push_back({type, uint32_t(bytes.size()), uint32_t(data.size())});
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Heap& value(unsigned type, uint32_t v) {
    recs.push_back({type, v, 0});
    return *this;
  }
  Heap& raw(unsigned type, uint32_t len, uint32_t off) {
    recs.push_back({type, len, off});
    return *this;
  }
  Bytes build() const {
    Bytes b = data;
    le16(b, unsigned(recs.size()));
    for (const Rec& r : recs) {
      le16(b, r.type);
      le32(b, r.len);
      le32(b, r.off);
    }
    le32(b, uint32_t(data.size()));
    return b;
  }
};

Bytes words(std::initializer_list<unsigned> w) {
  Bytes b;
  for (unsigned v : w) le16(b, v);
  return b;
}

Bytes text(const std::string& t, size_t n) {
  Bytes b(t.begin(), t.end());
  b.resize(n, 0);
  return b;
}

// Parses bytes as one top-level heap.
struct Parsed {
  Bytes bytes;
  Corvid_buffer_datastream stream;
  Corvid c{2};
  int error = 0;
  // `calls`: the heaps of the file parsed before this one.
  explicit Parsed(Bytes b, int calls = 0) : bytes(std::move(b)), stream(bytes.data(), bytes.size()) {
    c.internal_data.input = &stream;
    c.unpacker_data.byte_order = 0x4949;
    c.unpacker_data.nested_parse_count = calls;
    try {
      c.parse_ciff(0, (int)bytes.size(), 0);
    } catch (Corvid_exceptions kind) {
      error = kind;
    }
  }
  ~Parsed() { c.internal_data.input = nullptr; }
};

// The exposure record 0x102A: ISO from a + b, aperture, shutter, and the
// white-balance setting.
Bytes exposure(unsigned a, unsigned b, unsigned aperture, int shutter, unsigned wb) {
  Bytes r = words({0, a, b, 0, aperture, unsigned(shutter & 0xFFFF), 0, wb});
  r.resize(r.size() + 32 + 2, 0);
  return r;
}

TEST(Ciff, RecordsOfTheHeapAndItsValues) {
  Bytes names = text("Canon", 6);
  Bytes model = text("Canon EOS D60", 64);
  names.insert(names.end(), model.begin(), model.end());
  Bytes sizes;
  le32(sizes, 3072);
  le32(sizes, 2048);
  le32(sizes, 0x3F800000);  // 1.0
  le32(sizes, 90);
  Heap h;
  h.add(0x080A, names)
      .add(0x080B, text("Firmware Version 1.0.4 ", 32))
      .value(0x501C, 0x1234064)  // ISO in the low 16 bits
      .value(0x5029, 24 << 16 | 1)
      .value(0x580E, 1068485966)
      .add(0x102A, exposure(96, 160, 160, 192, 3))  // e = 3, f/5.66, 1/64 s
      .add(0x1810, sizes)
      .add(0x1031, words({0, 3152, 2068, 0, 0, 12, 64, 2059, 3135, 0, 0, 0, 0}))
      .add(0x2007, Bytes(100, 0xD8));
  Parsed p(h.build());
  ASSERT_EQ(p.error, 0);
  const Corvid& c = p.c;
  EXPECT_STREQ(c.imgdata.identity.make, "Canon");
  EXPECT_STREQ(c.imgdata.identity.model, "Canon EOS D60");
  EXPECT_STREQ(c.imgdata.makernotes.canon.firmware, "1.0.4");
  EXPECT_FLOAT_EQ(c.imgdata.exposure.iso_speed, 800);  // the exposure record comes later
  EXPECT_FLOAT_EQ(c.imgdata.exposure.focal_length, 24);
  EXPECT_EQ(c.imgdata.exposure.timestamp, 1068485966);
  EXPECT_NEAR(c.imgdata.exposure.aperture, 5.657f, 1e-3);
  EXPECT_NEAR(c.imgdata.exposure.shutter, 1 / 64.f, 1e-6);
  EXPECT_EQ(c.imgdata.makernotes.canon.wb_index, 3);
  EXPECT_EQ(c.imgdata.sizes.width, 3072);
  EXPECT_EQ(c.imgdata.sizes.height, 2048);
  EXPECT_EQ(c.imgdata.sizes.flip, 90);
  EXPECT_EQ(c.imgdata.sizes.raw_width, 3152);
  EXPECT_EQ(c.imgdata.sizes.raw_height, 2068);
  const corvid_sensor_area_t& crop = c.imgdata.makernotes.canon.sensor_areas[0];
  EXPECT_EQ(crop.t, 64);  // read as left, top, right, bottom
  EXPECT_EQ(crop.l, 12);
  EXPECT_EQ(crop.b, 3135);
  EXPECT_EQ(crop.r, 2059);
  EXPECT_EQ(c.unpacker_data.thumb_length, 100u);
  EXPECT_GT(c.unpacker_data.thumb_offset, 0);
}

TEST(Ciff, FocalUnitsOfTwoDivideBy32) {
  Heap h;
  h.value(0x5029, 640 << 16 | 2);
  Parsed p(h.build());
  EXPECT_FLOAT_EQ(p.c.imgdata.exposure.focal_length, 20);
  EXPECT_EQ(p.c.imgdata.lens.makernotes.focal_units, 32);
}

TEST(Ciff, SubHeapsAreDescendedIntoByTheirTypes) {
  Heap iso;
  iso.value(0x501C, 400);
  const Bytes sub = iso.build();
  struct Case {
    unsigned type;
    int calls;
  } cases[] = {{0x300A, 2}, {0x2804, 2}, {0x2007, 1}, {0x3004, 3}};
  for (const Case& k : cases) {
    Heap top;
    top.add(k.type, sub);
    Parsed p(top.build());
    EXPECT_EQ(p.c.unpacker_data.nested_parse_count, k.calls) << std::hex << k.type;
    EXPECT_FLOAT_EQ(p.c.imgdata.exposure.iso_speed, k.calls > 1 ? 400 : 0) << std::hex << k.type;
  }
}

// A file's heaps are parsed at most 1025 times in all: a heap and its
// sub-heap after 1023 others are read; after 1024, the sub-heap is refused
// with its reason.
TEST(Ciff, HeapsPastTheCallBudgetEndWithCorruptData) {
  Heap iso;
  iso.value(0x501C, 400);
  Heap top;
  top.add(0x300A, iso.build());
  const Bytes file = top.build();
  Parsed under(file, 1023);
  EXPECT_EQ(under.error, 0);
  EXPECT_FLOAT_EQ(under.c.imgdata.exposure.iso_speed, 400);
  corvid_clear_failure();
  Parsed over(file, 1024);
  EXPECT_EQ(over.error, CORVID_EXC_CORRUPT_DATA);
  EXPECT_STREQ(corvid_noted_failure().text, "CIFF: more than 1024 nested directories");
}

TEST(Ciff, TablesTooLongOrOutsideTheFileAreIgnored) {
  Heap big;
  for (int i = 0; i < 128; i++) big.value(0x501C, 200);
  EXPECT_FLOAT_EQ(Parsed(big.build()).c.imgdata.exposure.iso_speed, 0);
  Heap limit;
  for (int i = 0; i < 127; i++) limit.value(0x501C, 200);
  EXPECT_FLOAT_EQ(Parsed(limit.build()).c.imgdata.exposure.iso_speed, 200);
  Heap beyond;
  beyond.raw(0x080A, 64, 1 << 30);
  Parsed p(beyond.build());
  EXPECT_EQ(p.error, 0);
  EXPECT_STREQ(p.c.imgdata.identity.make, "");
}

TEST(Ciff, HeapThatContainsItselfEndsWithCorruptData) {
  Heap h;
  for (int i = 0; i < 4; i++) h.raw(0x300A, 0, 0);
  Bytes b = h.build();
  // Each sub-heap record names the whole heap again.
  for (int i = 0; i < 4; i++) {
    const size_t at = 2 + 10 * i + 2;
    b[at] = uint8_t(b.size());
  }
  Parsed p(b);
  EXPECT_EQ(p.error, CORVID_EXC_CORRUPT_DATA);
}

TEST(Ciff, D30ColourTableWithAutomaticWhiteBalance) {
  Bytes table(4, 0);
  for (int i = 0; i < 6 * 4; i++) le16(table, 1000);
  table.resize(table.size() + 68 - 48, 0);
  Bytes muls = words({512, 1024, 2048, 256});
  table.insert(table.end(), muls.begin(), muls.end());
  table.resize(768, 0);
  Heap h;
  h.add(0x102A, exposure(96, 96, 0, 0, 0)).add(0x0032, table);
  Parsed p(h.build());
  const corvid_colordata_t& C = p.c.imgdata.color;
  EXPECT_FLOAT_EQ(C.camera_multipliers[0], -1);  // automatic white balance
  EXPECT_FLOAT_EQ(C.camera_multipliers[1], 1);
  EXPECT_FLOAT_EQ(C.camera_multipliers[3], 0.5f);
  EXPECT_FLOAT_EQ(C.camera_multipliers[2], 4);
  EXPECT_EQ(C.wb_presets[1][0], 1024);  // 1024000 / 1000
  EXPECT_EQ(C.wb_presets[83][2], 1024);
}

TEST(Ciff, WhiteBalanceIndex13TakesNoMultipliersFromTheTable) {
  Bytes table = words({0x0410});
  table.resize(2 + 78 + 8, 0);
  for (int i = 0; i < 11 * 4; i++) le16(table, 0x0410 ^ 100);
  table.resize(2048, 0);
  Heap h;
  h.add(0x102A, exposure(96, 96, 0, 0, 13)).add(0x0032, table);
  Parsed p(h.build());
  EXPECT_FLOAT_EQ(p.c.imgdata.color.camera_multipliers[0], -1);
  // Lines hold green, red, blue, second green, masked alternately.
  EXPECT_EQ(p.c.imgdata.color.wb_presets[90][1], 100);
  EXPECT_EQ(p.c.imgdata.color.wb_presets[90][0], 100 ^ 0x0410 ^ 0x45F3);
}

TEST(Ciff, WhiteTableOf10BitValues) {
  // 64 values of 10 bits from 40 words, each XORed with the alternating masks.
  Bytes block = words({0});
  le32(block, 0x80008);
  le32(block, 1);
  le16(block, 10);
  std::vector<unsigned> values(64);
  for (int i = 0; i < 64; i++) values[i] = (i * 37 + 5) & 0x3FF;
  unsigned long long acc = 0;
  int held = 0, n = 0;
  for (unsigned v : values) {
    acc = acc << 10 | v;
    held += 10;
    while (held >= 16) {
      held -= 16;
      le16(block, unsigned(acc >> held & 0xFFFF) ^ ((n++ & 1) ? 0x45F3 : 0x0410));
    }
  }
  Heap h;
  h.add(0x102A, exposure(96, 96, 0, 0, 6)).add(0x1030, block);
  Parsed p(h.build());
  for (int i = 0; i < 64; i++) EXPECT_EQ(p.c.imgdata.color.white[i / 8][i % 8], values[i]) << i;
}

// The white table is read only under the white-balance settings 6, 15 and
// 16, and only in 10 or 12 bits; otherwise it stays empty.
TEST(Ciff, WhiteTableOnlyUnderItsSettingsAndWidths) {
  auto block_of = [](unsigned bits, std::vector<unsigned>* values) {
    Bytes block = words({0});
    le32(block, 0x80008);
    le32(block, 1);
    le16(block, bits);
    values->assign(64, 0);
    unsigned long long acc = 0;
    int held = 0, n = 0;
    for (int i = 0; i < 64; i++) {
      const unsigned v = (i * 53 + 7) & ((1u << bits) - 1);
      (*values)[i] = v;
      acc = acc << bits | v;
      held += int(bits);
      while (held >= 16) {
        held -= 16;
        le16(block, unsigned(acc >> held & 0xFFFF) ^ ((n++ & 1) ? 0x45F3 : 0x0410));
      }
    }
    block.resize(block.size() + 8, 0);
    return block;
  };
  const struct {
    unsigned wbi, bits;
    bool read;
  } cases[] = {{6, 12, true},   {15, 10, true},  {16, 12, true},  {5, 10, false}, {7, 10, false},
               {14, 10, false}, {17, 10, false}, {6, 11, false},  {6, 9, false},  {6, 13, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << k.wbi << ", " << k.bits << " bits");
    std::vector<unsigned> values;
    Heap h;
    h.add(0x102A, exposure(96, 96, 0, 0, k.wbi)).add(0x1030, block_of(k.bits, &values));
    Parsed p(h.build());
    int differing = 0;
    for (int i = 0; i < 64; i++)
      differing += p.c.imgdata.color.white[i / 8][i % 8] != (k.read ? values[i] : 0u);
    EXPECT_EQ(differing, 0);
  }
}

// A baseline three-component JPEG of w x h pixels, padded with entropy
// bytes to `size` bytes: enough header for its frame size to be read.
Bytes tiny_jpeg(unsigned w, unsigned h, size_t size, uint8_t fill) {
  Bytes j = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
  j.resize(j.size() + 64, 1);
  const uint8_t sof[] = {0xFF,       0xC0,
                         0x00,       0x11,
                         0x08,       uint8_t(h >> 8),
                         uint8_t(h), uint8_t(w >> 8),
                         uint8_t(w), 0x03,
                         0x01,       0x11,
                         0x00,       0x02,
                         0x11,       0x00,
                         0x03,       0x11,
                         0x00};
  // One DC code: a single symbol 0 of one bit.
  const uint8_t dht[] = {0xFF, 0xC4, 0x00, 0x14, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
  const uint8_t sos[] = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x3F, 0x00};
  j.insert(j.end(), std::begin(sof), std::end(sof));
  j.insert(j.end(), std::begin(dht), std::end(dht));
  j.insert(j.end(), std::begin(sos), std::end(sos));
  if (j.size() + 2 < size) j.resize(size - 2, fill);
  j.push_back(0xFF);
  j.push_back(0xD9);
  return j;
}

// Where a CRW file's large JPEG record points.
enum class Large { inside, past_end, runs_past_end };

// A CRW file whose top heap holds the small thumbnail record, then the
// large JPEG record, then the camera names.
Bytes crw_with_previews(const Bytes& small, const Bytes& large, Large where) {
  Heap names;
  names.add(0x080A, text(std::string("Canon") + '\0' + "Canon PowerShot S40", 64));
  Heap camera;
  camera.add(0x2807, names.build());
  Heap image;  // the sensor record: raw size, then the image and black areas
  image.add(0x1031, words({34, 2376, 1728, 1, 1, 32, 14, 2303, 1717, 2340, 14, 2343, 1717, 0, 0, 0, 0}));
  camera.add(0x300B, image.build());
  Heap top;
  top.add(0x2008, small);
  if (where == Large::inside) {
    top.add(0x2007, large);
  } else if (where == Large::past_end) {
    top.raw(0x2007, uint32_t(large.size()), 1u << 20);
  } else {  // the first half is there, the record runs on far past the end
    const uint32_t at = uint32_t(top.data.size());
    top.data.insert(top.data.end(), large.begin(), large.begin() + large.size() / 2);
    top.raw(0x2007, 1u << 20, at);
  }
  top.add(0x300A, camera.build());
  Bytes file = {'I', 'I'};
  le32(file, 26);
  const char magic[] = "HEAPCCDR";
  file.insert(file.end(), magic, magic + 8);
  le32(file, 0x00010002);
  file.resize(26, 0);
  const Bytes heap = top.build();
  file.insert(file.end(), heap.begin(), heap.end());
  return file;
}

// A cut CRW whose large JPEG lies past the end of the file shows the small
// thumbnail that lies inside; a whole one keeps the large JPEG.
TEST(Ciff, LargeJpegPastTheEndFallsBackToTheThumbnailInside) {
  const Bytes small = tiny_jpeg(160, 120, 300, 0x11);
  const Bytes large = tiny_jpeg(1536, 1024, 4000, 0x22);
  struct Case {
    const char* name;
    Large where;
    const Bytes* expected;
    unsigned width, height;
  } cases[] = {{"inside", Large::inside, &large, 1536, 1024},
               {"past the end", Large::past_end, &small, 160, 120},
               {"runs past the end", Large::runs_past_end, &small, 160, 120}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Bytes file = crw_with_previews(small, large, k.where);
    Corvid c(2);
    ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
    EXPECT_EQ(c.imgdata.thumbnail_list.count, 2);
    ASSERT_EQ(c.unpack_thumb(), 0);
    const corvid_thumbnail_t& t = c.imgdata.thumbnail;
    EXPECT_EQ(t.width, k.width);
    EXPECT_EQ(t.height, k.height);
    ASSERT_EQ(t.length, k.expected->size());
    EXPECT_EQ(Bytes(t.data, t.data + t.length), *k.expected);
  }
}

// The colour table 0x0032 in each of its layouts (key, length, firmware)
// under white-balance settings that pick a preset line or none, and after a
// white sample that set the multipliers: the presets and multipliers it
// leaves are digested and held against the values recorded.
TEST(Ciff, ColourTableLayoutsHoldTheirRecordedDigests) {
  struct Case {
    const char* name;
    unsigned len, key, wbi;
    const char* firmware;
    int white_sample;  // 0: none; else the layout word of a 0x102C record before the table
    const char* digest;
  } cases[] = {
      {"3072, masked, automatic", 3072, 0x0410, 0, "1.0.0", 0, "eec35dae117e7ce6"},
      {"3072, masked, daylight", 3072, 0x0410, 1, "1.0.0", 0, "7a1c203e61f205c2"},
      {"3072, masked, custom", 3072, 0x0410, 6, "1.0.0", 0, "7a1c203e61f205c2"},
      {"2048, masked, cloudy", 2048, 0x0410, 2, "1.0.0", 0, "6e8ed33cd04c694a"},
      {"2048, masked, flash", 2048, 0x0410, 5, "1.0.0", 0, "be0ecb3870085533"},
      {"2048, plain, old firmware", 2048, 0, 1, "1.0.1", 0, "59072ada21da89ae"},
      {"2048, plain, daylight", 2048, 0, 1, "1.1.0", 0, "e2a8be2f4dd0ba61"},
      {"2048, plain, firmware 1.01", 2048, 0, 1, "1.01", 0, "59072ada21da89ae"},
      {"2048, plain, tungsten", 2048, 0, 3, "1.1.0", 0, "19cfb3a476217744"},
      {"2048, other key", 2048, 0x1234, 1, "1.1.0", 0, "62678469ce31ec43"},
      {"2048, masked, after a short white sample", 2048, 0x0410, 1, "1.0.0", 100, "e8f2ea8efd244d03"},
      {"2048, masked, after a long white sample", 2048, 0x0410, 1, "1.0.0", 600, "fac30368aaabbeb9"},
  };
  for (const Case& k : cases) {
    Bytes table = words({k.key});
    for (size_t i = 2; i < k.len; i++) table.push_back(uint8_t(i * 13 + 5));
    Heap h;
    h.add(0x080B, text(std::string("Firmware Version ") + k.firmware, 32));
    h.add(0x102A, exposure(96, 96, 0, 0, k.wbi));
    if (k.white_sample) {
      Bytes rec = words({unsigned(k.white_sample)});
      rec.resize(2 + 118, 0);
      const Bytes w = words({500, 600, 700, 800});
      rec.insert(rec.end(), w.begin(), w.end());
      h.add(0x102C, rec);
    }
    h.add(0x0032, table);
    Parsed p(h.build());
    ASSERT_EQ(p.error, 0) << k.name;
    kmo::test::OutcomeDigest d;
    d.of(p.c.imgdata.color.wb_presets);
    d.of(p.c.imgdata.color.camera_multipliers);
    EXPECT_EQ(d.hex(), k.digest) << k.name;
    const float* mul = p.c.imgdata.color.camera_multipliers;
    if (k.key == 0x1234) EXPECT_FLOAT_EQ(mul[0], 0) << k.name;                     // not a table of this kind
    if (!k.key && atof(k.firmware) < 1.02) EXPECT_FLOAT_EQ(mul[0], -1) << k.name;  // presets of no use
    if (k.white_sample == 600) EXPECT_FLOAT_EQ(mul[0], 700) << k.name;             // the sample stays
  }
}

// Float bits of v, as the value records carry them in their length.
uint32_t float_bits(float v) {
  uint32_t b;
  memcpy(&b, &v, sizeof b);
  return b;
}

TEST(Ciff, ValueAndTextRecordsOfTheirOwnFields) {
  Bytes names = text("Canon", 6);
  Bytes model = text("Canon EOS D30", 64);
  names.insert(names.end(), model.begin(), model.end());
  Bytes exposure_info(4, 0);
  le32(exposure_info, float_bits(6.f));  // shutter 2^-6
  le32(exposure_info, float_bits(4.f));  // aperture 2^(4/2)
  Bytes decoder;
  le32(decoder, 3);
  Heap h;
  h.add(0x080A, names)
      .add(0x0810, text("Ann Owner", 64))
      .value(0x5813, float_bits(1.f))
      .value(0x5814, float_bits(2.5f))
      .value(0x5817, 1234567)
      .value(0x580B, 0x12345678)
      .value(0x5834, 0x80000168)
      .add(0x1818, exposure_info)
      .add(0x1835, decoder)
      .add(0x10B4, words({1}));
  Parsed p(h.build());
  ASSERT_EQ(p.error, 0);
  const Corvid& c = p.c;
  EXPECT_STREQ(c.imgdata.exposure.artist, "Ann Owner");
  EXPECT_FLOAT_EQ(c.imgdata.color.flash_used, 1.f);
  EXPECT_FLOAT_EQ(c.imgdata.color.canon_ev, 2.5f);
  EXPECT_EQ(c.imgdata.exposure.shot_order, 1234567u);
  EXPECT_STREQ(c.imgdata.shooting.body_serial, "1234-22136");  // the D30's own form
  EXPECT_EQ(c.imgdata.makernotes.unique_camera_id, 0x80000168u);
  EXPECT_EQ(c.imgdata.lens.makernotes.cam_id, 0x80000168u);
  EXPECT_NEAR(c.imgdata.exposure.shutter, 1 / 64.f, 1e-6);
  EXPECT_FLOAT_EQ(c.imgdata.exposure.aperture, 4.f);
  EXPECT_FLOAT_EQ(c.imgdata.lens.makernotes.cur_ap, 4.f);
  EXPECT_EQ(c.unpacker_data.compression, 3);
  EXPECT_EQ(c.imgdata.makernotes.canon.color_space, 1);

  // Other bodies write the serial as a plain number; colour spaces other
  // than 1 and 2 read as unknown.
  struct Case {
    unsigned space;
    int expected;
  } spaces[] = {{1, 1}, {2, 2}, {0, 255}, {3, 255}};
  for (const Case& k : spaces) {
    Heap other;
    other.value(0x580B, 0x12345678).add(0x10B4, words({k.space}));
    Parsed q(other.build());
    EXPECT_STREQ(q.c.imgdata.shooting.body_serial, "305419896");
    EXPECT_EQ(q.c.imgdata.makernotes.canon.color_space, k.expected) << k.space;
  }
}

TEST(Ciff, WhiteSampleRecordOfEachLayout) {
  struct Case {
    unsigned j;
    size_t skip;
    float expected[4];
  } cases[] = {{100, 98, {20, 10, 30, 40}},   // green, red, blue, second green
               {600, 118, {30, 40, 10, 20}},  // blue, second green, red, green
               {276, 98, {0, 0, 0, 0}}};      // a layout that holds no sample
  for (const Case& k : cases) {
    Bytes rec = words({k.j});
    rec.resize(2 + k.skip, 0);
    const Bytes w = words({10, 20, 30, 40});
    rec.insert(rec.end(), w.begin(), w.end());
    Heap h;
    h.add(0x102C, rec);
    Parsed p(h.build());
    for (int c = 0; c < 4; c++)
      EXPECT_FLOAT_EQ(p.c.imgdata.color.camera_multipliers[c], k.expected[c]) << k.j << " channel " << c;
  }
}

TEST(Ciff, WhiteBalanceTableReadsItsPresetAndBlackLevels) {
  struct Case {
    unsigned j;
    bool preset;  // the table's first values are the shot's preset
  } cases[] = {{20, true}, {9, true}, {12, false}};
  for (const Case& k : cases) {
    Bytes rec = words({k.j});
    if (k.preset) {
      const Bytes w = words({400, 300, 200, 100});  // red, green, second green, blue
      rec.insert(rec.end(), w.begin(), w.end());
    }
    const Bytes black = words({128, 130, 132, 134});  // red, green, second green, blue
    rec.insert(rec.end(), black.begin(), black.end());
    rec.resize(64, 0);
    Heap h;
    h.add(0x10A9, rec);
    Parsed p(h.build());
    SCOPED_TRACE(k.j);
    const corvid_colordata_t& C = p.c.imgdata.color;
    const int* preset = C.wb_presets[82];
    const int expected[4] = {400, 300, 100, 200};
    for (int c = 0; c < 4; c++) {
      EXPECT_EQ(preset[c], k.preset ? expected[c] : 0) << c;
      EXPECT_FLOAT_EQ(C.camera_multipliers[c], float(k.preset ? expected[c] : 0)) << c;
    }
    const corvid_canon_makernotes_t& canon = p.c.imgdata.makernotes.canon;
    EXPECT_EQ(canon.channel_black_level[0], 128);
    EXPECT_EQ(canon.channel_black_level[1], 130);
    EXPECT_EQ(canon.channel_black_level[3], 132);
    EXPECT_EQ(canon.channel_black_level[2], 134);
    EXPECT_EQ(canon.average_black_level, 131);
  }
}

// The longer white-balance tables (their first word 66 and more) hold the
// preset list; the shot's setting picks the multipliers from it, or the
// first preset for the settings past the list. Held against recorded
// digests of the presets, multipliers and black levels.
TEST(Ciff, LongWhiteBalanceTablesHoldTheirRecordedDigests) {
  struct Case {
    unsigned j, wbi;
    const char* digest;
  } cases[] = {{66, 2, "168f731b419c9b54"},  {66, 6, "6dcd171cf75f62fa"},  // 6 and 9: the first preset
               {66, 9, "6dcd171cf75f62fa"},  {70, 1, "921dd3eda758da9c"}, {82, 1, "fecee5b660454d94"},
               {82, 10, "3c65b1b1a41094b2"}, {90, 3, "b73971e323689034"},  // past both groups:
               {100, 1, "b73971e323689034"}};                              // the setting is not used
  for (const Case& k : cases) {
    Bytes rec = words({k.j});
    for (int i = 0; i < 400; i++) rec.push_back(uint8_t(i * 29 + 11));
    Heap h;
    h.add(0x102A, exposure(96, 96, 0, 0, k.wbi)).add(0x10A9, rec);
    Parsed p(h.build());
    kmo::test::OutcomeDigest d;
    d.of(p.c.imgdata.color.wb_presets);
    d.of(p.c.imgdata.color.camera_multipliers);
    d.of(p.c.imgdata.makernotes.canon.channel_black_level);
    d.of(p.c.imgdata.makernotes.canon.average_black_level);
    const std::string name = std::to_string(k.j) + " setting " + std::to_string(k.wbi);
    EXPECT_EQ(d.hex(), k.digest) << name;
  }
}

// Every embedded JPEG record is listed once with its own frame size: two
// records at one offset give one preview, at two offsets two, records of
// no length none, and the list holds at most eight.
TEST(Ciff, PreviewRecordsAreListedOncePerOffset) {
  const Bytes small = tiny_jpeg(160, 120, 300, 0x11);
  const Bytes large = tiny_jpeg(1536, 1024, 400, 0x22);
  {
    Heap h;
    h.add(0x2008, small).raw(0x2007, uint32_t(small.size()), 0);
    Parsed p(h.build());
    const corvid_thumbnail_list_t& list = p.c.imgdata.thumbnail_list;
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.items[0].offset, 0);
    EXPECT_EQ(list.items[0].length, small.size());
    EXPECT_EQ(list.items[0].width, 160);
    EXPECT_EQ(list.items[0].height, 120);
    EXPECT_EQ(list.items[0].internal_format, 4);
    EXPECT_EQ(list.items[0].flip, 0xFFFF);
    EXPECT_EQ(list.items[0].misc, 0u);
  }
  {
    Heap h;
    h.add(0x2008, small).add(0x2007, large).raw(0x2007, 0, 0);
    Parsed p(h.build());
    const corvid_thumbnail_list_t& list = p.c.imgdata.thumbnail_list;
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.items[0].width, 160);
    EXPECT_EQ(list.items[1].offset, (long long)small.size());
    EXPECT_EQ(list.items[1].length, large.size());
    EXPECT_EQ(list.items[1].width, 1536);
    EXPECT_EQ(list.items[1].height, 1024);
  }
  {
    Heap h;
    for (int i = 0; i < 10; i++) h.add(0x2008, small);
    Parsed p(h.build());
    const corvid_thumbnail_list_t& list = p.c.imgdata.thumbnail_list;
    ASSERT_EQ(list.count, 8);
    EXPECT_EQ(list.items[7].offset, 7 * (long long)small.size());
  }
  {  // data that holds no frame header lists a preview of unknown size
    Heap h;
    h.add(0x2007, Bytes(50, 0x33));
    Parsed p(h.build());
    ASSERT_EQ(p.c.imgdata.thumbnail_list.count, 1);
    EXPECT_EQ(p.c.imgdata.thumbnail_list.items[0].width, 0);
    EXPECT_EQ(p.c.imgdata.thumbnail_list.items[0].height, 0);
  }
}

// The cut S40 file holds only its thumbnail record: that is its preview,
// byte for byte the bytes at the record's offset.
TEST(CiffSamples, CutFileGivesItsThumbnailRecord) {
  KMO_NEED_SAMPLES();
  const std::string path = kmo::test::samplePath("canon/exiv2-canon-powershot-s40.crw");
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = 26, length = 4418;  // the top heap's 0x2008 record
  ASSERT_GE(file.size(), at + length);
  Corvid c(2);
  ASSERT_EQ(c.open_file(path.c_str()), 0);
  ASSERT_EQ(c.unpack_thumb(), 0);
  const corvid_thumbnail_t& t = c.imgdata.thumbnail;
  EXPECT_EQ(t.format, CORVID_THUMBNAIL_JPEG);
  EXPECT_EQ(t.width, 160);
  EXPECT_EQ(t.height, 120);
  ASSERT_EQ(t.length, length);
  EXPECT_EQ(Bytes(t.data, t.data + t.length), Bytes(file.begin() + at, file.begin() + at + length));
}

// Real CRW files: exposure values within a third of a stop of the reference
// (the file keeps them as APEX values).
TEST(CiffSamples, IdentifyWithReferenceValues) {
  KMO_NEED_SAMPLES();
  struct Ref {
    const char* file;
    const char* model;
    float iso, shutter, aperture, focal;
    long long time;
    unsigned raw_width, raw_height;
  } refs[] = {
      {"canon/CanonRaw.crw", "EOS 300D", 100, 0.015625f, 3.5636f, 24, 1068485966, 3152, 2068},
      {"canon/exiv2-canon-powershot-s40.crw", "PowerShot S40", 100, 0.0652671f, 2.9218f, 7.09375f,
       1114278876, 2376, 1728},
  };
  const kmo::test::FixedTimeZone utc;
  for (const Ref& r : refs) {
    Corvid c(2);
    ASSERT_EQ(c.open_file(kmo::test::samplePath(r.file).c_str()), 0) << r.file;
    EXPECT_STREQ(c.imgdata.identity.make, "Canon") << r.file;
    EXPECT_STREQ(c.imgdata.identity.model, r.model) << r.file;
    EXPECT_NEAR(std::log2(c.imgdata.exposure.iso_speed / r.iso), 0, 1 / 3.) << r.file;
    EXPECT_NEAR(std::log2(c.imgdata.exposure.shutter / r.shutter), 0, 1 / 3.) << r.file;
    EXPECT_NEAR(2 * std::log2(c.imgdata.exposure.aperture / r.aperture), 0, 1 / 3.) << r.file;
    EXPECT_FLOAT_EQ(c.imgdata.exposure.focal_length, r.focal) << r.file;
    EXPECT_EQ(c.imgdata.exposure.timestamp, r.time) << r.file;
    EXPECT_EQ(c.imgdata.sizes.raw_width, r.raw_width) << r.file;
    EXPECT_EQ(c.imgdata.sizes.raw_height, r.raw_height) << r.file;
    // The raw data follows the header, whose length the file's first
    // words give.
    EXPECT_EQ(c.unpacker_data.data_offset, 26) << r.file;
  }
}

}  // namespace

// A white sample of the short layout leaves the colour table after it to be
// read (its presets fill in, the sample's multipliers stay); one of the long
// layout that set the multipliers makes the table of no use.
TEST(Ciff, ColourTableAfterAWhiteSampleOfEachLayout) {
  auto parse = [](unsigned layout) {
    Bytes table = words({0x0410});
    for (size_t i = 2; i < 2048; i++) table.push_back(uint8_t(i * 7 + 3));
    Heap h;
    h.add(0x080B, text("Firmware Version 1.0.0", 32));
    h.add(0x102A, exposure(96, 96, 0, 0, 0));
    if (layout) {
      Bytes rec = words({layout});
      rec.resize(2 + (layout <= 512 ? 98 : 118), 0);
      const Bytes w = words({10, 20, 30, 40});
      rec.insert(rec.end(), w.begin(), w.end());
      h.add(0x102C, rec);
    }
    h.add(0x0032, table);
    auto p = std::make_unique<Parsed>(h.build());
    EXPECT_EQ(p->error, 0) << layout;
    return p;
  };
  auto presets = [](const Parsed& p) {
    kmo::test::OutcomeDigest d;
    d.of(p.c.imgdata.color.wb_presets);
    return d.hex();
  };
  const auto alone = parse(0);
  const auto empty = [] {
    Heap h;
    return std::make_unique<Parsed>(h.build());
  }();
  ASSERT_NE(presets(*alone), presets(*empty));  // the table alone fills presets

  struct Case {
    unsigned layout;
    bool table_read;
    float expected[4];
  } cases[] = {{100, true, {20, 10, 30, 40}}, {600, false, {30, 40, 10, 20}}};
  for (const Case& k : cases) {
    const auto p = parse(k.layout);
    EXPECT_EQ(presets(*p), presets(k.table_read ? *alone : *empty)) << k.layout;
    for (int c = 0; c < 4; c++)
      EXPECT_FLOAT_EQ(p->c.imgdata.color.camera_multipliers[c], k.expected[c]) << k.layout << " channel " << c;
  }
}

namespace {

// Shutter, aperture and ISO exponents are powers of two up to 2^64 either
// way; one step past that the value reads as unknown (0).
TEST(Ciff, ExposureExponentsUpToSixtyFourEitherWayAndNoFurther) {
  const float big = std::ldexp(1.f, 64), small = std::ldexp(1.f, -64);
  // The exposure record: shutter = 2^(-word / 32), ISO = 100 * 2^((a + b) / 32 - 5)
  // (a shutter that long is read from a later word instead).
  struct Shot {
    int word;
    unsigned iso_sum;
    float shutter, iso;
  } shots[] = {{2048, 2208, small, 100 * big}, {2049, 2209, 0, 0}};
  for (const Shot& k : shots) {
    SCOPED_TRACE(k.word);
    Heap h;
    h.add(0x102A, exposure(k.iso_sum, 0, 0, k.word, 0));
    Parsed p(h.build());
    EXPECT_FLOAT_EQ(p.c.imgdata.exposure.shutter, k.shutter);
    EXPECT_FLOAT_EQ(p.c.imgdata.exposure.iso_speed, k.iso);
  }
  // The exposure-info record: shutter = 2^-s, aperture = 2^(a / 2).
  struct Info {
    float s, a, shutter, aperture;
  } infos[] = {{64.f, 128.f, small, big},
               {64.5f, 129.f, 0, 0},
               {-64.f, -128.f, big, small},
               {-64.5f, -129.f, 0, 0}};
  for (const Info& k : infos) {
    SCOPED_TRACE(k.s);
    Bytes info(4, 0);
    le32(info, float_bits(k.s));
    le32(info, float_bits(k.a));
    Heap h;
    h.add(0x1818, info);
    Parsed p(h.build());
    EXPECT_FLOAT_EQ(p.c.imgdata.exposure.shutter, k.shutter);
    EXPECT_FLOAT_EQ(p.c.imgdata.exposure.aperture, k.aperture);
  }
}

}  // namespace
