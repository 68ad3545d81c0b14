// The Sony maker note, on notes built in memory and run through the dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/sony_writers.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_sony_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::NoteBuilder;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::sony_encipher_byte;
using kmo::test::u16s;
using kmo::test::u32s;

constexpr long long kLead = 16;

// A little-endian "SONY DSC" note of the given entries.
struct SonyNote {
  NoteBuilder b{true};
  SonyNote() { b.header(cat(bytesOf("SONY DSC "), {0, 0, 0})); }
  SonyNote& add(uint16_t tag, uint16_t type, std::vector<uint8_t> value) {
    const uint32_t unit = type == 3 ? 2 : type == 4 ? 4 : 1;
    b.entry({tag, type, (uint32_t)value.size() / unit, std::move(value)});
    return *this;
  }
  std::unique_ptr<NoteRun> run(const std::string& model = "ILCE-7M3",
                               const std::string& make = "SONY") {
    auto r = std::make_unique<NoteRun>(placeNote(b, kLead, 0), make, model);
    EXPECT_EQ(r->parse(kLead, 0), 0);
    return r;
  }
  static std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t>& x) {
    return kmo::test::cat(std::move(a), x);
  }
};

// A 0x9050 block of a group-2 E-mount body (model ID 347): serial from
// bytes 136 to 141, lens mount and format, lens type, lens features and the
// shutter count at 459, all enciphered.
std::vector<uint8_t> block_9050() {
  std::vector<uint8_t> p(480, 0);
  const uint8_t serial[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  std::memcpy(&p[136], serial, 6);
  p[261] = 2;     // E mount
  p[262] = 1;     // full frame
  p[263] = 0x30;  // lens type 0x2030
  p[264] = 0x20;
  p[278] = 0x03;  // features: E, G SSM
  p[279] = 0x09;
  const uint32_t count = 12345;
  for (int i = 0; i < 4; i++) p[459 + i] = (uint8_t)(count >> (8 * i));
  for (uint8_t& b : p) b = sony_encipher_byte(b);
  return p;
}

TEST(SonyMakernote, ABlockBeforeTheModelIdWaitsForIt) {
  SonyNote n;
  n.add(0x9050, 7, block_9050()).add(0xB001, 3, u16s(true, {347}));
  const auto r = n.run();
  const corvid_makernotes_lens_t& L = (**r).imgdata.lens.makernotes;
  EXPECT_STREQ((**r).imgdata.shooting.internal_body_serial, "123456789abc");
  EXPECT_EQ(L.lens_mount, 40);
  EXPECT_EQ(L.lens_format, 1);
  EXPECT_EQ(L.lens_id, 0x2030u);
  EXPECT_STREQ(L.lens_features_pre, "E");
  EXPECT_STREQ(L.lens_features_suf, "G SSM");
  EXPECT_EQ((**r).imgdata.makernotes.sony.imageCount3, 12345u);
  EXPECT_EQ((**r).imgdata.makernotes.sony.tag9050_length, 480u);
  EXPECT_EQ(L.cam_id, 347u);
  EXPECT_EQ((**r).imgdata.makernotes.unique_camera_id, 347u);
}

TEST(SonyMakernote, AModelIdFromMinoltaSettingsProcessesBlocksAtOnce) {
  std::vector<uint8_t> settings(196, 0);
  settings[148 + 2] = 0x01, settings[148 + 3] = 0x5B;  // 347, big-endian
  SonyNote n;
  n.add(0x0001, 7, settings).add(0x9050, 7, block_9050());
  const auto r = n.run();
  EXPECT_EQ((**r).imgdata.makernotes.sony.minolta_cam_id, 347u);
  EXPECT_EQ((**r).imgdata.lens.makernotes.cam_id, 347u);
  EXPECT_EQ((**r).imgdata.makernotes.sony.tag9050_length, 480u);
  EXPECT_EQ((**r).imgdata.shooting.focus_mode, 101);
}

TEST(SonyMakernote, BlocksOf64KiBAndMoreKeepTheirLength) {
  std::vector<uint8_t> big = block_9050();
  big.resize(70000, 0);
  SonyNote n;
  n.add(0x9050, 7, big).add(0xB001, 3, u16s(true, {347}));
  const auto r = n.run();
  EXPECT_EQ((**r).imgdata.makernotes.sony.tag9050_length, 70000u);
  EXPECT_EQ((**r).imgdata.makernotes.sony.imageCount3, 12345u);
}

TEST(SonyMakernote, ARepeatedBlockReplacesTheHeldOne) {
  auto tracked_after = [](int copies) {
    SonyNote n;
    for (int i = 0; i < copies; i++) n.add(0x9050, 7, block_9050());
    const auto r = n.run();
    return (**r).tracked_allocation_count();
  };
  EXPECT_EQ(tracked_after(3), tracked_after(1));
}

TEST(SonyMakernote, LensRangeAndLensTypes) {
  struct Range {
    std::vector<uint8_t> bytes;
    float min, max, ap_min, ap_max;
  } ranges[] = {
      {{0x00, 0x00, 0x24, 0x00, 0x70, 0x28, 0x40, 0x00}, 24, 70, 2.8f, 4.0f},
      {{0x00, 0x01, 0x20, 0x03, 0x00, 0x00, 0x00, 0x00}, 120, 300, 0, 0},
      {{0x00, 0x00, 0x24, 0x00}, 0, 0, 0, 0},  // shorter than its 8 bytes: absent
  };
  for (const Range& s : ranges) {
    SonyNote n;
    n.add(0xB02A, 1, s.bytes);
    const auto r = n.run();
    const corvid_makernotes_lens_t& L = (**r).imgdata.lens.makernotes;
    EXPECT_EQ(L.min_focal, s.min);
    EXPECT_EQ(L.max_focal, s.max);
    EXPECT_FLOAT_EQ(L.max_ap_min_focal, s.ap_min);
    EXPECT_FLOAT_EQ(L.max_ap_max_focal, s.ap_max);
  }
  struct Type {
    uint32_t v;
    unsigned long long id;
    unsigned mount;
    const char* adapter;
  } types[] = {{0x4903, 3, 39, "MC-11"}, {0xEF05, 5, 5, ""}, {0xFF00, 0xFF00, 25, ""}, {0x0123, 0x0123, 25, ""},
               // The edges of the two adapter ranges; past 0xEF00 a lens on
               // no adapter leaves the mount alone.
               {0x4900, 0x4900, 25, ""}, {0x4901, 1, 39, "MC-11"}, {0x5900, 0x1000, 39, "MC-11"},
               {0x5901, 0x5901, 25, ""}, {0xEEFF, 0xEEFF, 25, ""}, {0xEF00, 0xEF00, 0, ""},
               {0xEF01, 1, 5, ""}, {0xFFFE, 0x10FE, 5, ""}, {0xFFFF, 0xFFFF, 0, ""}};
  for (const Type& t : types) {
    SonyNote n;
    n.add(0x010C, 4, u32s(true, {t.v})).add(0xB027, 4, u32s(true, {7}));  // the first wins
    const auto r = n.run();
    const corvid_makernotes_lens_t& L = (**r).imgdata.lens.makernotes;
    EXPECT_EQ(L.lens_id, t.id) << std::hex << t.v;
    EXPECT_EQ(L.lens_mount, t.mount);
    EXPECT_STREQ(L.adapter, t.adapter);
  }
}

// A lens range kept in DNG private data counts only when its six focal and
// aperture bytes are all BCD; the camera file's own note is read as it is.
TEST(SonyMakernote, LensRangeOfPrivateDataOnlyWhenEveryByteIsBcd) {
  const std::vector<uint8_t> valid = {0x00, 0x00, 0x24, 0x00, 0x70, 0x28, 0x40, 0x00};
  const struct {
    int spoil;  // index of the byte made non-BCD, -1 for none
    bool camera;
    bool read;
  } cases[] = {{-1, false, true}, {1, false, false}, {6, false, false}, {7, false, true}, {6, true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "byte " << k.spoil << (k.camera ? " in a camera file" : " in private data"));
    std::vector<uint8_t> range = valid;
    if (k.spoil >= 0) range[k.spoil] |= 0x0A;
    SonyNote n;
    n.add(0xB02A, 1, range);
    NoteRun r(placeNote(n.b, kLead, 0), "SONY", "ILCE-7M3");
    ASSERT_EQ(k.camera ? r.parse(kLead, 0) : r.parse0xc634(kLead, 0, 2), 0);
    const corvid_makernotes_lens_t& L = r->imgdata.lens.makernotes;
    EXPECT_EQ(L.min_focal == 24.f, k.read);
    EXPECT_EQ(L.max_ap_min_focal == 2.8f, k.read);
  }
}

TEST(SonyMakernote, CameraInformationOnlyFromSonyBodiesOtherThanTheA100) {
  std::vector<uint8_t> info(368, 0);
  const uint8_t lens[8] = {0x00, 0x00, 0x00, 0x70, 0x28, 0x00, 0x00, 0x40};
  std::memcpy(info.data(), lens, 8);
  info[21] = 7;
  struct Case {
    const char* make;
    const char* model;
    bool read;
  } cases[] = {{"SONY", "DSLR-A700", true}, {"SONY", "DSLR-A100", false},
               {"Hasselblad", "HV", false}};
  for (const Case& k : cases) {
    SonyNote n;
    n.add(0x0010, 7, info);
    const auto r = n.run(k.model, k.make);
    EXPECT_EQ((**r).imgdata.lens.makernotes.min_focal, k.read ? 70.f : 0.f) << k.model;
    EXPECT_EQ((**r).imgdata.makernotes.sony.afPointSelected, k.read ? 7 : 0xFF) << k.model;
    EXPECT_EQ((**r).imgdata.makernotes.common.afcount, k.read ? 1 : 0);
  }
}

TEST(SonyMakernote, AFifthKeptBlockIsNotStoredNorItsAfPoints) {
  SonyNote n;
  n.add(0xB001, 3, u16s(true, {347}));
  for (uint16_t tag : {0x2022, 0x202A, 0x2022, 0x202A}) n.add(tag, 7, {1, 2, 3, 4, 5});
  n.add(0x2020, 1, {9, 8, 7});
  const auto r = n.run();
  const corvid_metadata_common_t& c = (**r).imgdata.makernotes.common;
  EXPECT_EQ(c.afcount, 4);
  EXPECT_EQ(c.afdata[0].af_info_data_tag, 0x2022u);
  EXPECT_EQ((**r).imgdata.makernotes.sony.nAFPointsUsed, 0);
}

TEST(SonyMakernote, SmallSettings) {
  SonyNote n;
  n.add(0xB000, 1, {3, 0, 0, 0}).add(0x0107, 4, u32s(true, {5})).add(0x2029, 3, u16s(true, {2}));
  const auto r = n.run();
  EXPECT_EQ((**r).imgdata.makernotes.sony.file_format, 3000);
  EXPECT_EQ((**r).imgdata.shooting.image_stabilization, 1);
  EXPECT_EQ((**r).imgdata.makernotes.sony.sony_raw_file_type, 2);
  SonyNote m;
  m.add(0x0107, 4, u32s(true, {7}));
  EXPECT_EQ((**m.run()).imgdata.shooting.image_stabilization, 7);
}

TEST(SonyMakernote, SecondMinoltaLayoutNeedsTheBytesItUses) {
  for (size_t count : {227u, 228u}) {
    std::vector<uint8_t> s(count, 0);
    s[29] = 1;  // AF-C
    SonyNote n;
    n.add(0x0004, 7, s);
    const auto r = n.run();
    EXPECT_EQ((**r).imgdata.shooting.focus_mode, count == 228 ? 3 : -1) << count;
  }
}

}  // namespace
}  // namespace makernotes_sony_test

#include <functional>
#include <utility>

#include "tests/support/rawlib/outcome_digest.h"

namespace makernotes_sony_test {
namespace {

// What a note leaves in the Sony records, the lens and the shooting data.
std::string sonyOutcome(const Corvid& c) {
  kmo::test::OutcomeDigest d;
  d.of(c.imgdata.makernotes.sony);
  const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
  d.of(L.lens_id), d.of(L.lens_mount), d.of(L.lens_format), d.of(L.cur_focal), d.of(L.cur_ap);
  d.of(L.min_focal), d.of(L.max_focal), d.of(L.adapter_id), d.text(L.lens_features_pre, 16);
  d.text(L.lens_features_suf, 16);
  const corvid_shooting_info_t& sh = c.imgdata.shooting;
  d.of(sh.focus_mode), d.of(sh.drive_mode), d.of(sh.exposure_mode), d.of(sh.metering_mode);
  d.of(sh.exposure_program), d.of(sh.image_stabilization), d.text(sh.internal_body_serial, 64);
  const corvid_metadata_common_t& m = c.imgdata.makernotes.common;
  d.of(m.real_iso), d.of(m.sensor_temperature), d.of(m.camera_temperature), d.of(m.color_space);
  d.of(m.battery_temperature), d.of(m.ambient_temperature);
  d.of(c.imgdata.exposure.iso_speed), d.of(c.imgdata.color.black);
  return d.hex();
}

// An enciphered block of `len` bytes whose plain bytes run through values
// the block readers take apart; `plain` sets bytes before enciphering, `raw`
// bytes the readers look at as stored.
using ByteAt = std::vector<std::pair<size_t, uint8_t>>;
std::vector<uint8_t> sonyBlock(size_t len, unsigned seed, const ByteAt& plain = {}, const ByteAt& raw = {}) {
  std::vector<uint8_t> p(len);
  for (size_t i = 0; i < len; i++) p[i] = (uint8_t)((i * 37 + seed * 11 + (i >> 3)) % 251);
  for (const auto& [at, v] : plain) p[at] = v;
  for (uint8_t& b : p) b = sony_encipher_byte(b);
  for (const auto& [at, v] : raw) p[at] = v;
  return p;
}

// Every block the note holds until the model ID is known is read the same
// whether it comes before the model ID's entry or after it, and leaves what
// its own reader leaves when handed the block after the model ID alone; on
// one body or another each changes what the note leaves.
TEST(SonyMakernote, EveryWaitingBlockReachesItsOwnReaderBeforeAndAfterTheModelId) {
  using Reader = std::function<void(Corvid&, unsigned char*, unsigned, unsigned long long)>;
  struct Block {
    uint16_t tag;
    size_t len;
    Reader read;
    ByteAt plain1, raw1, plain2, raw2;  // for the two seeds
  };
  const Block blocks[] = {
      {0x0116, 64, [](Corvid& c, unsigned char* b, unsigned n, unsigned long long id) { c.process_Sony_0x0116(b, n, id); },
       {}, {{1, 90}, {2, 100}}, {}, {{1, 70}, {2, 80}}},
      {0x2010, 0x1800, [](Corvid& c, unsigned char* b, unsigned n, unsigned long long) { c.process_Sony_0x2010(b, n); }},
      {0x9050, 480, [](Corvid& c, unsigned char* b, unsigned n, unsigned long long id) {
         c.imgdata.makernotes.sony.tag9050_length = n;
         c.process_Sony_0x9050(b, n, id);
       }},
      {0x9400, 64, [](Corvid& c, unsigned char* b, unsigned n, unsigned long long id) { c.process_Sony_0x9400(b, n, id); },
       {}, {{0, 0x23}}, {}, {{0, 0x0A}}},
      {0x9402, 64, [](Corvid& c, unsigned char* b, unsigned n, unsigned long long) { c.process_Sony_0x9402(b, n); },
       {}, {{0, 1}, {2, 0xFF}}, {}, {{0, 2}, {2, 0}}},
      {0x9403, 64, [](Corvid& c, unsigned char* b, unsigned n, unsigned long long) { c.process_Sony_0x9403(b, n); },
       {}, {{4, 1}}, {}, {{4, 0x3D}}},
      {0x9406, 64, [](Corvid& c, unsigned char* b, unsigned n, unsigned long long) { c.process_Sony_0x9406(b, n); },
       {}, {{0, 1}, {2, 27}}, {}, {{0, 8}, {2, 8}}},
      {0x940C, 64, [](Corvid& c, unsigned char* b, unsigned n, unsigned long long) { c.process_Sony_0x940c(b, n); },
       {{8, 1}, {9, 0x20}, {10, 0x30}}, {}, {{8, 4}, {9, 0x11}, {10, 0x80}}, {}},
      {0x940E, 0x2000, [](Corvid& c, unsigned char* b, unsigned n, unsigned long long id) { c.process_Sony_0x940e(b, n, id); }},
  };
  for (const Block& b : blocks) {
    bool moved = false;
    for (unsigned id : {300u, 302u, 303u, 347u, 362u})
      for (unsigned seed : {1u, 2u}) {
        SCOPED_TRACE(::testing::Message() << "model " << id << ", block " << std::hex << b.tag << " seed " << seed);
        const uint16_t model = (uint16_t)id;
        const std::vector<uint8_t> block =
            seed == 1 ? sonyBlock(b.len, seed, b.plain1, b.raw1) : sonyBlock(b.len, seed, b.plain2, b.raw2);
        SonyNote before, after, alone;
        before.add(b.tag, 7, block).add(0xB001, 3, u16s(true, {model}));
        after.add(0xB001, 3, u16s(true, {model})).add(b.tag, 7, block);
        alone.add(0xB001, 3, u16s(true, {model}));
        const auto r = alone.run();
        const std::string nothing = sonyOutcome(**r);
        std::vector<uint8_t> bytes = block;
        b.read(**r, bytes.data(), (unsigned)bytes.size(), id);
        const std::string own = sonyOutcome(**r);
        EXPECT_EQ(sonyOutcome(**before.run()), own);
        EXPECT_EQ(sonyOutcome(**after.run()), own);
        moved = moved || own != nothing;
      }
    EXPECT_TRUE(moved) << "block " << std::hex << b.tag << " leaves nothing on any body";
  }
}

}  // namespace
}  // namespace makernotes_sony_test
