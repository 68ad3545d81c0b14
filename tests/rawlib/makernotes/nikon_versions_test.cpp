// The Nikon blocks whose layout their version fixes, one case a version:
// the lens data (its length and where its record or name stands) and the
// shot information (where its orientation, level angles and firmware stand).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/makernotes/nikon_cipher.h"
#include "tests/support/rawlib/makernote_fixture.h"

namespace makernotes_nikon_versions_test {
namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteBuilder;
using kmo::test::NoteRun;
using kmo::test::placeNote;

constexpr long long kLead = 16;

// A headerless little-endian Nikon note of versioned blocks, closed by a
// shutter count of key 0 (and, without a serial entry, serial key 0).
std::unique_ptr<NoteRun> runNote(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& blocks,
                                 const char* model) {
  NoteBuilder b(true);
  for (const auto& [tag, value] : blocks) b.entry({tag, 7, (uint32_t)value.size(), value});
  b.entry({0x00A7, 4, 1, {0, 0, 0, 0}});
  auto r = std::make_unique<NoteRun>(placeNote(b, kLead, 0), "NIKON CORPORATION", model);
  EXPECT_EQ(r->parse(kLead, 0), 0);
  return r;
}

// A block of a version: the four digits, then the data, enciphered from
// version 0201 on as the camera writes it.
std::vector<uint8_t> versioned(const char* version, std::vector<uint8_t> data, bool enciphered) {
  if (enciphered) nikon_decipher(data.data(), (unsigned)data.size(), 0, 0);
  return cat(bytesOf(version), data);
}

TEST(NikonVersions, LensDataOfEachVersionHasItsLengthAndLayout) {
  enum Kind { kRecord, kName, kZMount };
  struct Case {
    const char* version;
    unsigned length;  // bytes after the version
    Kind kind;
    unsigned at;  // where the record, the name or the Z-mount ID stands
    bool enciphered;
  } const cases[] = {
      {"0100", 9, kRecord, 2, false},    {"0101", 15, kRecord, 7, false},   {"0201", 15, kRecord, 7, true},
      {"0202", 15, kRecord, 7, true},    {"0203", 15, kRecord, 7, true},    {"0204", 16, kRecord, 8, true},
      {"0400", 459, kName, 390, true},   {"0401", 590, kName, 390, true},   {"0402", 509, kName, 391, true},
      {"0403", 879, kName, 680, true},   {"0800", 58, kZMount, 44, true},   {"0801", 58, kZMount, 44, true},
      {"0802", 108, kZMount, 44, true},
  };
  const char name[] = "NIKKOR Z 24-70mm f/4 S";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    // The version alone fixes the block's length: an entry a byte shorter
    // (the missing byte stays zero) or longer reads as one that fits. The
    // record's last byte (the MCU version of the 9-byte record, the
    // effective aperture of the others) and the Z-mount focal length's high
    // byte at 57 are read when the entry holds them (a byte the entry does
    // not hold stays zero before deciphering).
    for (int extra : {0, -1, 1}) {
      SCOPED_TRACE(extra);
      std::vector<uint8_t> data(k.length + extra, 0);
      const bool whole = extra >= 0;
      if (k.kind == kRecord) {
        data[k.at] = 0x7F;
        data[k.at + 1] = 0x40;
        if (whole) data[k.length - 1] = 0x30;
      } else if (k.kind == kName) {
        memcpy(data.data() + k.at, name, sizeof name);
      } else {
        data[k.at] = 0x34;
        data[k.at + 1] = 0x12;
        data[56] = 50;
        if (data.size() > 57) data[57] = 1;
      }
      auto r = runNote({{0x0098, versioned(k.version, data, k.enciphered)}}, "NIKON Z 6");
      const corvid_lens_info_t& L = (*r)->imgdata.lens;
      EXPECT_EQ((*r)->imgdata.makernotes.nikon.lens_data_version, (unsigned)std::stoi(k.version));
      if (k.kind == kRecord) {
        EXPECT_EQ(L.nikon.lens_id_number, 0x7F);
        EXPECT_EQ(L.nikon.lens_fstops, 0x40);
        if (k.length == 9)
          EXPECT_EQ(L.nikon.mcu_version, whole ? 0x30 : 0);
        else if (whole || !k.enciphered)
          EXPECT_FLOAT_EQ(L.nikon.effective_max_ap, whole ? 4.0f : 0.0f);
      } else if (k.kind == kName) {
        EXPECT_STREQ(L.makernotes.lens, name);
      } else {
        EXPECT_EQ(L.makernotes.lens_id, 0x1234u);
        EXPECT_EQ(L.makernotes.lens_mount, 28);
        if (data.size() > 57) EXPECT_FLOAT_EQ(L.makernotes.cur_focal, 306.0f);
      }
    }
  }
}

// A version the note does not know takes the length of the block before.
TEST(NikonVersions, AnUnknownLensDataVersionTakesTheLengthSeenBefore) {
  std::vector<uint8_t> record(16, 0);
  record[8] = 0x55;
  auto r = runNote({{0x0098, versioned("0204", std::vector<uint8_t>(16, 0), true)},
                    {0x0098, versioned("0999", record, true)}},
                   "NIKON D850");
  EXPECT_EQ((*r)->imgdata.lens.nikon.lens_id_number, 0x55);
  EXPECT_EQ((*r)->imgdata.makernotes.nikon.lens_data_version, 999u);
  // Without a block before, none is read: the lens stays as without it.
  auto alone = runNote({{0x0098, versioned("0999", record, true)}}, "NIKON D850");
  auto none = runNote({}, "NIKON D850");
  EXPECT_EQ((*alone)->imgdata.lens.nikon.lens_id_number, 0);
  EXPECT_EQ((*alone)->imgdata.lens.makernotes.lens_id, (*none)->imgdata.lens.makernotes.lens_id);
  EXPECT_STREQ((*alone)->imgdata.lens.makernotes.lens_features_pre, (*none)->imgdata.lens.makernotes.lens_features_pre);
}

// Level angles: three 32-bit values of 1/65536 degree (offset by half a
// unit) at the place the version gives, directly or through a pointer.
TEST(NikonVersions, ShotInformationOfEachVersionHasItsAnglesOrientationAndFirmware) {
  struct Case {
    const char* version;
    unsigned length;
    int pointer_at;        // -1: the angles stand at `angles`
    unsigned angles;       // 0: none
    int orientation_at;    // -1: none
    unsigned char orientation_byte;
    int want_orientation;  // -1: not set
    double roll;           // the first angle read
  } const cases[] = {
      {"0208", 700, -1, 0, 590, 2, 6, 0},
      {"0231", 14000, -1, 13579, 13971, 0x30, 3, -10},
      {"0233", 700, 132, 300, -1, 0, -1, 10},
      {"0805", 700, 132, 300, -1, 0, -1, 10},
      {"0238", 700, 160, 300, 202, 1, 8, 10},
      {"0239", 700, 160, 300, 202, 3, 3, 10},
      {"0243", 700, 160, 300, -1, 0, -1, 10},
      {"0243", 313, 160, 300, -1, 0, -1, 10},  // the angles end a byte before the block
      {"0243", 312, 160, 300, -1, 0, -1, 0},   // ... or with it: none read
      {"0246", 700, 156, 300, -1, 0, -1, 10},
      {"0800", 700, 152, 300, -1, 0, -1, 10},
      {"0804", 700, 152, 300, -1, 0, -1, 10},
      {"0801", 700, 152, 300, -1, 0, -1, 10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    std::vector<uint8_t> shot(k.length, 0);
    memcpy(shot.data(), k.version, 4);
    auto put4 = [&](unsigned at, uint32_t v) {
      for (int i = 0; i < 4; i++) shot[at + i] = (uint8_t)(v >> (8 * i));
    };
    if (k.pointer_at >= 0) put4((unsigned)k.pointer_at, k.angles);
    if (k.angles && k.angles + 12 <= k.length) {
      put4(k.angles, 655360);            // 10 degrees
      put4(k.angles + 4, 655360 * 2);    // 20
      put4(k.angles + 8, 655360 * 35);   // 350: -10
    }
    if (k.orientation_at >= 0) shot[k.orientation_at] = k.orientation_byte;
    nikon_decipher(shot.data() + 4, (unsigned)shot.size() - 4, 0, 0);
    auto r = runNote({{0x0091, shot}}, "NIKON D850");
    const corvid_nikon_makernotes_t& n = (*r)->imgdata.makernotes.nikon;
    EXPECT_EQ(n.shot_info_version, (unsigned)std::stoi(k.version));
    if (k.want_orientation >= 0) EXPECT_EQ(n.shot_orientation, k.want_orientation);
    if (k.angles && k.roll != 0) {
      EXPECT_NEAR(n.level_angles[0], k.roll, 1e-3);
      EXPECT_NEAR(n.level_angles[1], 20, 1e-3);
      EXPECT_NEAR(n.level_angles[2], -10, 1e-3);
    } else {
      EXPECT_EQ(n.level_angles[0], 0);
    }
  }
  // Versions 0238 and 0239 may point at their orientation record: the
  // orientation stands 26 bytes into it.
  {
    std::vector<uint8_t> shot(700, 0);
    memcpy(shot.data(), "0238", 4);
    shot[16] = 100;  // the record at 100
    shot[126] = 3;
    shot[202] = 1;   // where it stands without a pointer
    nikon_decipher(shot.data() + 4, (unsigned)shot.size() - 4, 0, 0);
    auto r = runNote({{0x0091, shot}}, "NIKON D850");
    EXPECT_EQ((*r)->imgdata.makernotes.nikon.shot_orientation, 3);
  }
  // Versions 0806 and 0808 carry the firmware after the version.
  for (const char* v : {"0806", "0808"}) {
    std::vector<uint8_t> shot = cat(bytesOf(v), cat(bytesOf("1.10.02X"), std::vector<uint8_t>(40, 0)));
    nikon_decipher(shot.data() + 4, (unsigned)shot.size() - 4, 0, 0);
    auto r = runNote({{0x0091, shot}}, "NIKON Z 8");
    EXPECT_STREQ((*r)->imgdata.makernotes.common.firmware, "1.10.02X") << v;
  }
}

}  // namespace
}  // namespace makernotes_nikon_versions_test
