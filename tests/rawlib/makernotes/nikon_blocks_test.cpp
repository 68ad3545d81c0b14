// The deciphered Nikon blocks: shot information of every version
// (orientation, level angles, firmware) and lens data of every length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace makernotes_nikon_blocks_test {

namespace {

using kmo::test::NoteRun;

// Writes v low byte first at b[at] to b[at + 3], the order the tests announce with byte order
// 0x4949. The vector must already reach at + 4, since indexing does not grow it.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// A level angle as stored: degrees x 10000 - 0.5, x 6.5536.
uint32_t stored_angle(double degrees) { return (uint32_t)std::llround((degrees * 10000 - 0.5) * 6.5536); }
// Gives the angle as it returns from storage, rounded to a whole unit of 1/65536 degree. For 10
// degrees the stored word is 655357, which reads back as about 10.0000042, so comparing with a
// plain 10 would miss the 1e-9 tolerance used below.
double read_back(double degrees) {
  return (std::llround((degrees * 10000 - 0.5) * 6.5536) / 6.5536 + 0.5) / 10000;
}

struct AngleSet {
  double roll, pitch, yaw;
};

// Fills twelve bytes from at, in the order roll, pitch, yaw. The checks read level_angles[0] to
// [2] in the same order.
void put_angles(std::vector<uint8_t>& b, size_t at, AngleSet a) {
  put32(b, at, stored_angle(a.roll));
  put32(b, at + 4, stored_angle(a.pitch));
  put32(b, at + 8, stored_angle(a.yaw));
}

// Builds one zeroed block per version, plants only the offsets, orientation byte and angles that
// the case names, and hands the block straight to nikon_shot_info. No directory is parsed, so the
// test sets the version and byte order itself.
TEST(NikonShotInfoBlock, VersionsPlaceOrientationAndLevelAngles) {
  struct Case {
    const char* what;
    unsigned version;
    size_t len;
    std::vector<std::pair<size_t, uint32_t>> words;  // 32-bit values
    std::vector<std::pair<size_t, uint8_t>> bytes;
    size_t angles_at;  // 0: none stored
    int orientation;   // -1: unset
    std::vector<double> want_angles;
  };
  // A pitch of 350 is above half a turn and is expected back as 350 - 360, about -10, while 10 and
  // 20 keep their size.
  const AngleSet a{10, 350, 20};
  const double r10 = read_back(10), r350 = read_back(350), r20 = read_back(20);
  // Orientation codes 1, 2 and 3 are expected as 8, 6 and 3, and code 5 passes through as 5.
  // Version 0231 holds the code in the upper four bits and turns the sign of the roll. Words are
  // offsets stored in the block: in 0239 the word 50 at 16 leads to the orientation at 76, which
  // is 50 + 26. Angles at 188 end at 188 + 12 = 200, exactly the block's length, and are expected
  // unread. For 0247 all three candidate words point at real angles, yet zeros must result.
  const std::vector<Case> cases = {
      {"0208", 208, 600, {}, {{590, 2}}, 0, 6, {0, 0, 0}},
      {"0208 of an orientation code above 3", 208, 600, {}, {{590, 5}}, 0, 5, {0, 0, 0}},
      {"0208 too short for the orientation", 208, 590, {}, {}, 0, 0, {0, 0, 0}},
      {"0231", 231, 13980, {}, {{13971, 0x10}}, 13579, 8, {-r10, r350 - 360, r20}},
      {"0231 of orientation code 3, angles of zero", 231, 13980, {}, {{13971, 0x30}}, 0, 3,
       {-0.00005, 0.00005, 0.00005}},
      {"0233", 233, 200, {{132, 140}}, {}, 140, -1, {r10, r350 - 360, r20}},
      {"0805", 805, 200, {{132, 150}}, {}, 150, -1, {r10, r350 - 360, r20}},
      {"0233 of angles past the block", 233, 200, {{132, 188}}, {}, 0, -1, {0, 0, 0}},
      {"0238 of orientation at 202", 238, 300, {{160, 170}}, {{202, 3}}, 170, 3, {r10, r350 - 360, r20}},
      {"0239 of orientation after its offset", 239, 300, {{16, 50}, {160, 200}}, {{76, 1}}, 200, 8,
       {r10, r350 - 360, r20}},
      {"0243", 243, 300, {{160, 180}}, {}, 180, -1, {r10, r350 - 360, r20}},
      {"0246", 246, 300, {{156, 190}}, {}, 190, -1, {r10, r350 - 360, r20}},
      {"0800", 800, 300, {{152, 210}}, {}, 210, -1, {r10, r350 - 360, r20}},
      {"0804", 804, 300, {{152, 220}}, {}, 220, -1, {r10, r350 - 360, r20}},
      {"0247 has none", 247, 300, {{152, 210}, {156, 210}, {160, 210}}, {}, 210, -1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> shot(c.len, 0);
    for (auto [at, v] : c.words) put32(shot, at, v);
    for (auto [at, v] : c.bytes) shot[at] = v;
    // With angles_at of 0 nothing is written. Zero words that are read still give 0.00005, from
    // the half unit, so an expected 0 proves that the angles were not read at all.
    if (c.angles_at) put_angles(shot, c.angles_at, a);
    NoteRun r({0}, "NIKON CORPORATION", "NIKON Z 8");
    r->unpacker_data.byte_order = 0x4949;
    // The version selects the layout, so it has to be set before the call.
    r->imgdata.makernotes.nikon.shot_info_version = c.version;
    // Taken before the call, because a case of orientation -1 expects the field to keep whatever
    // value a fresh run starts with.
    const unsigned short before = r->imgdata.makernotes.nikon.shot_orientation;
    r->nikon_shot_info(shot.data(), (unsigned)shot.size());
    const corvid_nikon_makernotes_t& nk = r->imgdata.makernotes.nikon;
    EXPECT_EQ(nk.shot_orientation, c.orientation < 0 ? before : c.orientation);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(nk.level_angles[i], c.want_angles[i], 1e-9) << i;
  }
}

TEST(NikonShotInfoBlock, Versions0806And0808CarryTheFirmware) {
  for (unsigned v : {806u, 808u}) {
    SCOPED_TRACE(v);
    std::vector<uint8_t> shot(40, 0);
    // Copies eleven characters without a terminator. The firmware text is the eight bytes from
    // offset 4, so XYZ must not appear in the result.
    memcpy(&shot[4], "01.10.00XYZ", 11);
    NoteRun r({0}, "NIKON CORPORATION", "NIKON Z 9");
    r->imgdata.makernotes.nikon.shot_info_version = v;
    r->nikon_shot_info(shot.data(), (unsigned)shot.size());
    EXPECT_STREQ(r->imgdata.makernotes.common.firmware, "01.10.00");
    // A second run starts with an empty firmware field, so text left by the first call cannot hide
    // a wrong result.
    NoteRun s({0}, "NIKON CORPORATION", "NIKON Z 9");
    s->imgdata.makernotes.nikon.shot_info_version = v;
    // The firmware field ends at 4 + 8 = 12 bytes, so a length of 11 is one byte short and the
    // field stays empty.
    s->nikon_shot_info(shot.data(), 11);  // too short
    EXPECT_STREQ(s->imgdata.makernotes.common.firmware, "");
  }
}

// Lens data: the record's place by length, its fields, and the lens
// features its type bits name.
TEST(NikonLensDataBlock, RecordsOfEachLength) {
  struct Case {
    unsigned length;
    size_t off;
  } cases[] = {{9, 2}, {15, 7}, {16, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::vector<uint8_t> block(c.length, 0);
    const uint8_t rec[8] = {0x7F, 0x40, 0x2D, 0x5C, 0x2C, 0x34, 0x84, 0x30};
    // Length 9 has room for seven record bytes from offset 2, so the eighth, the effective
    // aperture, is dropped. Lengths 15 and 16 hold all eight.
    for (size_t i = 0; i < 8 && c.off + i < c.length; i++) block[c.off + i] = rec[i];
    if (c.off >= 7) block[c.off - 1] = 0x48;  // 5 x 2^3: 40 mm
    NoteRun r({0}, "NIKON CORPORATION", "NIKON D850");
    // The lens type comes from another entry and must be set before the call, because it becomes
    // the lowest byte of lens_id, behind the first seven record bytes.
    r->imgdata.lens.nikon.lens_type = 0x06;
    r->processNikonLensData(block.data(), c.length);
    const corvid_lens_info_t& lens = r->imgdata.lens;
    EXPECT_EQ(lens.nikon.lens_id_number, 0x7F);
    EXPECT_EQ(lens.nikon.lens_fstops, 0x40);
    EXPECT_FLOAT_EQ(lens.makernotes.lens_fstops, 64 / 12.0f);
    // Focal bytes are steps of 1/24 octave above 5 mm: 0x2D is 45, giving about 18.3 mm, and 0x5C
    // is 92, giving about 71.3 mm. Aperture bytes use the same steps from f/1, so 0x2C gives about
    // f/3.6.
    EXPECT_NEAR(lens.makernotes.min_focal, 5 * std::pow(2.0, 0x2D / 24.0), 1e-4);
    EXPECT_NEAR(lens.makernotes.max_focal, 5 * std::pow(2.0, 0x5C / 24.0), 1e-4);
    EXPECT_NEAR(lens.makernotes.max_ap_min_focal, std::pow(2.0, 0x2C / 24.0), 1e-5);
    EXPECT_NEAR(lens.makernotes.max_ap_max_focal, std::pow(2.0, 0x34 / 24.0), 1e-5);
    EXPECT_EQ(lens.nikon.mcu_version, 0x84);
    EXPECT_EQ(lens.makernotes.lens_id, 0x7F402D5C2C348406ULL);
    if (c.off >= 7) {
      EXPECT_FLOAT_EQ(lens.makernotes.cur_focal, 40.f);
      if (c.off + 7 < c.length) EXPECT_NEAR(lens.nikon.effective_max_ap, std::pow(2.0, 0x30 / 24.0), 1e-5);
    } else {
      // The 9-byte block carries neither a current focal length nor an effective aperture, so 40
      // mm and f/4 must not turn up from neighbouring bytes.
      EXPECT_NE(lens.makernotes.cur_focal, 40.f);
      EXPECT_NE(lens.nikon.effective_max_ap, (float)std::pow(2.0, 0x30 / 24.0));
    }
  }
}

// A focal byte or an effective aperture byte of zero means none: the
// current values stay as they were.
TEST(NikonLensDataBlock, ZeroFocalAndApertureBytesLeaveTheCurrentValues) {
  for (unsigned length : {15u, 16u}) {
    SCOPED_TRACE(length);
    const size_t off = length == 15 ? 7 : 8;
    std::vector<uint8_t> block(length, 0);
    const uint8_t rec[7] = {0x7F, 0x40, 0x2D, 0x5C, 0x2C, 0x34, 0x84};  // the byte after them stays 0
    for (size_t i = 0; i < 7; i++) block[off + i] = rec[i];
    NoteRun r({0}, "NIKON CORPORATION", "NIKON D850");
    r->imgdata.lens.nikon.lens_type = 0x06;
    const float focal = r->imgdata.lens.makernotes.cur_focal, aperture = r->imgdata.lens.nikon.effective_max_ap;
    r->processNikonLensData(block.data(), length);
    EXPECT_EQ(r->imgdata.lens.makernotes.cur_focal, focal);
    EXPECT_EQ(r->imgdata.lens.nikon.effective_max_ap, aperture);
    // Shows that the record was really read, so the unchanged values above come from the zero
    // bytes and not from a skipped block.
    EXPECT_EQ(r->imgdata.lens.nikon.lens_id_number, 0x7F);
  }
}

TEST(NikonLensDataBlock, ManualLensesKeepRangesOfZeroUnsetAndKnownRangesStay) {
  std::vector<uint8_t> block(15, 0);
  block[7] = 1;
  // Third byte of the record that starts at 7: 0x30 is 48, so 5 x 2^(48/24) = 20 mm. The long end
  // stays zero and must leave max_focal alone.
  block[9] = 0x30;  // short end only
  NoteRun r({0}, "NIKON CORPORATION", "NIKON D850");
  r->imgdata.lens.nikon.lens_type = 0x01;
  const float max_before = r->imgdata.lens.makernotes.max_focal;
  r->processNikonLensData(block.data(), 15);
  EXPECT_FLOAT_EQ(r->imgdata.lens.makernotes.min_focal, 20.f);
  EXPECT_EQ(r->imgdata.lens.makernotes.max_focal, max_before);
  EXPECT_STREQ(r->imgdata.lens.makernotes.lens_features_pre, "MF");

  NoteRun s({0}, "NIKON CORPORATION", "NIKON D850");
  s->imgdata.lens.makernotes.min_focal = 24;
  s->imgdata.lens.makernotes.cur_focal = 35;
  // This byte would give a current focal length of 40 mm and the record a short end of 20 mm. The
  // values 35 and 24 set beforehand must win over both.
  block[6] = 0x48;
  s->processNikonLensData(block.data(), 15);
  EXPECT_FLOAT_EQ(s->imgdata.lens.makernotes.min_focal, 24.f);
  EXPECT_FLOAT_EQ(s->imgdata.lens.makernotes.cur_focal, 35.f);
}

TEST(NikonLensDataBlock, LensNamesOfTheLongRecords) {
  struct Case {
    unsigned length;
    size_t at;
  } cases[] = {{459, 390}, {590, 390}, {509, 391}, {879, 680}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // The zeros end the copied name, which has no terminator of its own, and 64 spare bytes stand
    // behind the length that is passed on.
    std::vector<uint8_t> block(c.length + 64, 0);
    memcpy(&block[c.at], "NIKKOR Z 24-70mm f/4 S", 22);
    NoteRun r({0}, "NIKON CORPORATION", "NIKON Z 6");
    // Passes the record length and not the vector's size, because the length decides where the
    // name is looked for.
    r->processNikonLensData(block.data(), c.length);
    EXPECT_STREQ(r->imgdata.lens.makernotes.lens, "NIKKOR Z 24-70mm f/4 S");
  }
}

TEST(NikonLensDataBlock, AnFLensOnAZBodyIsOnTheAdapter) {
  for (unsigned length : {58u, 108u}) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> block(length, 0);
    block[9] = 0x7F;  // an F-mount record from byte 9
    block[10] = 0x40;
    NoteRun r({0}, "NIKON CORPORATION", "NIKON Z 6");
    r->processNikonLensData(block.data(), length);
    const corvid_makernotes_lens_t& L = r->imgdata.lens.makernotes;
    // The body is expected with mount 28 and the lens with mount 27; this pairing is what names
    // the adapter.
    EXPECT_EQ(L.camera_mount, 28);
    EXPECT_EQ(L.camera_format, 2);
    EXPECT_EQ(L.lens_mount, 27);
    EXPECT_STREQ(L.adapter, "FTZ");
    EXPECT_EQ(r->imgdata.lens.nikon.lens_id_number, 0x7F);
  }
  // A DSLR of the same record length names no adapter; a crop mode of 12
  // keeps the body's format.
  std::vector<uint8_t> block(58, 0);
  block[9] = 0x7F;
  NoteRun d({0}, "NIKON CORPORATION", "NIKON D780");
  d->imgdata.makernotes.nikon.high_speed_crop_format = 12;
  d->processNikonLensData(block.data(), 58);
  EXPECT_STREQ(d->imgdata.lens.makernotes.adapter, "");
  EXPECT_EQ(d->imgdata.lens.makernotes.camera_mount, 27);
  EXPECT_EQ(d->imgdata.lens.makernotes.camera_format, 0);
}

// Bit 0x01 gives MF, 0x02 D, 0x08 VR, 0x40 E and 0x80 AF-P. In 0x81 the AF-P bit wins over MF, and
// in 0x4C the bit 0x04 adds nothing beside E. With no bit set the prefix is AF.
TEST(NikonLensDataBlock, TypeBitsNameTheFeatures) {
  struct Case {
    unsigned char type;
    const char* prefix;
    const char* suffix;
  } cases[] = {{0x41, "MF", "E"}, {0x02, "AF", "D"}, {0x0A, "AF", "D VR"}, {0x4C, "AF", "E VR"},
               {0x00, "AF", ""},  {0x81, "AF-P", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    NoteRun r({0}, "NIKON CORPORATION", "NIKON D850");
    r->imgdata.lens.nikon.lens_type = c.type;
    std::vector<uint8_t> block(20, 0);
    r->processNikonLensData(block.data(), 20);  // a length of no record
    EXPECT_STREQ(r->imgdata.lens.makernotes.lens_features_pre, c.prefix);
    EXPECT_STREQ(r->imgdata.lens.makernotes.lens_features_suf, c.suffix);
    EXPECT_EQ(r->imgdata.lens.makernotes.lens_mount, 27);
  }
}

}  // namespace
}  // namespace makernotes_nikon_blocks_test
