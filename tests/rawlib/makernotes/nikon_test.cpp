// The Nikon maker note and its enciphered blocks, on notes built in memory.
#include "rawlib/makernotes/nikon_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_nikon_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

// Each note is laid out at this file offset, and parse() or a direct seek then starts from it. The
// two must agree, or the parser would start in the lead bytes.
constexpr long long kLead = 16;

using kmo::test::cat;

// A headerless little-endian note of the given entries, run through the
// dispatcher under make "NIKON CORPORATION".
struct NikonNote {
  NoteBuilder b{true};
  // Returns the note itself so that entries can be chained. They are added in call order, and
  // several tests below depend on that order.
  NikonNote& add(uint16_t tag, uint16_t type, std::vector<uint8_t> value) {
    // The entry's count is derived from the value's length: type 3 counts units of two bytes, type
    // 4 units of four, anything else bytes. The four-byte shutter count {0x12, 0x34, 0x56, 0x78}
    // of type 4 therefore has count 1.
    const uint32_t unit = type == 3 ? 2 : type == 4 ? 4 : 1;
    // Braced initialisers are evaluated from left to right, so the size is read before the value
    // is moved into the entry.
    b.entry({tag, type, (uint32_t)value.size() / unit, std::move(value)});
    return *this;
  }
  // Parses the entries gathered so far and hands back the run that owns the results, so the caller
  // must keep it while reading them. Without an error pointer a nonzero return fails the test;
  // with one, the code goes to the caller to judge.
  std::unique_ptr<NoteRun> run(const std::string& model, int* error = nullptr) {
    auto r = std::make_unique<NoteRun>(placeNote(b, kLead, 0), "NIKON CORPORATION", model);
    const int e = r->parse(kLead, 0);
    if (error)
      *error = e;
    else
      EXPECT_EQ(e, 0);
    return r;
  }
};

// Applying the cipher twice with the same keys gives back the input. The tests below rely on this:
// they encipher their plain blocks by calling nikon_decipher on them.
TEST(NikonCipher, DecipheringTwiceRestoresTheBlock) {
  std::vector<uint8_t> block(600);
  // As 7 is odd, each run of 256 positions takes all 256 byte values once, so the block has no
  // long constant stretch.
  for (size_t i = 0; i < block.size(); i++) block[i] = (uint8_t)(i * 7 + 3);
  const std::vector<uint8_t> plain = block;
  nikon_decipher(block.data(), (unsigned)block.size(), 0x12, 0xE5);
  // Without this check a cipher that did nothing would pass the comparison at the end.
  EXPECT_NE(block, plain);
  nikon_decipher(block.data(), (unsigned)block.size(), 0x12, 0xE5);
  EXPECT_EQ(block, plain);
}

// A colour-balance entry of a version, its 324-byte block enciphered with
// the keys the serial text and shutter count must give.
std::vector<uint8_t> colorBalance(const char* version, int at, unsigned char serial_key,
                                  unsigned char shutter_key) {
  std::vector<uint8_t> block(324, 0);
  // Four different levels, so that the expected multipliers also show in which order they were
  // read.
  const auto levels = u16s(true, {11, 22, 33, 44});
  // The offset counts from the start of the plain block, so the levels must go in before the block
  // is enciphered.
  std::copy(levels.begin(), levels.end(), block.begin() + at);
  nikon_decipher(block.data(), 324, serial_key, shutter_key);
  std::vector<uint8_t> value = bytesOf(version);
  // Apart from 0205, the versions used here have 280 clear bytes between the version and the
  // enciphered block: 4 + 280 + 324 = 608 bytes in all, against 4 + 324 = 328 for 0205.
  if (strcmp(version, "0205")) value.resize(value.size() + 280, 0);
  return cat(value, block);
}

TEST(NikonColorBalance, SerialTextAndShutterCountKeyTheBlock) {
  struct Case {
    const char* what;
    const char* model;
    const char* serial;
    const char* version;
    int at;  // where the levels stand in the block
    // A serial of digits gives its low byte: 3000261 & 0xFF is 197. A serial with a letter in it
    // gives a fixed key instead, 34 for the D50 and 96 for the other body.
    unsigned char serial_key;
    // At offsets 6 and 14 the stored 11, 22, 33, 44 are R, G, G2, B, hence {11, 22, 44, 33} here.
    // At offset 10 they are G, R, B, G2, hence {22, 11, 33, 44}.
    std::vector<float> want;  // R, G, B, G2
  };
  // The key is the exclusive-or of the shutter count's four bytes: 0x12 ^ 0x34 = 0x26, then 0x70,
  // then 0x08.
  const unsigned char shutter_key = 0x12 ^ 0x34 ^ 0x56 ^ 0x78;
  const std::vector<Case> cases = {
      {"D50 with a letter", "NIKON D50", "12A4", "0204", 6, 34, {11, 22, 44, 33}},
      {"other body with a letter", "NIKON D70", "12A4", "0204", 6, 96, {11, 22, 44, 33}},
      {"digits only", "NIKON D50", "3000261", "0204", 6, 3000261 & 0xFF, {11, 22, 44, 33}},
      {"odd offset", "NIKON D3", "1", "0209", 10, 1, {22, 11, 33, 44}},
      {"no skip", "NIKON D3", "1", "0205", 14, 1, {11, 22, 44, 33}},
  };
  for (const Case& c : cases) {
    // The block is keyed by the shutter count that follows it in the note, so the levels come out
    // right only if deciphering waits until tag 0x00A7 is known.
    NikonNote n;
    n.add(0x001D, 2, cat(bytesOf(c.serial), {0}))
        .add(0x0097, 7, colorBalance(c.version, c.at, c.serial_key, shutter_key))
        .add(0x00A7, 4, {0x12, 0x34, 0x56, 0x78});
    auto r = n.run(c.model);
    const float* m = (*r)->imgdata.color.camera_multipliers;
    EXPECT_EQ(std::vector<float>(m, m + 4), c.want) << c.what;
    EXPECT_EQ((*r)->imgdata.makernotes.nikon.key, shutter_key);
  }
}

TEST(NikonColorBalance, NrwBlocksFillTheirPresetsAndSkipRecordsWithAZero) {
  // Version 0100: 5086 bytes, the as-shot record, then presets.
  std::vector<uint8_t> v100 =
      cat(std::vector<uint8_t>{'N', 'R', 'W', ' ', '0', '1', '0', '0', 0, 0}, std::vector<uint8_t>(5086, 0));
  // A record is four consecutive 32-bit numbers standing for R, G, G2, B. R and B come out
  // doubled: rec(100) holds 100, 101, 102, 103 and reads as R 200, G 101, B 206, G2 102.
  auto rec = [](uint32_t a) { return u32s(true, {a, a + 1, a + 2, a + 3}); };
  // This as-shot record starts at byte 10 + 5086 = 5096 of the block.
  v100 = cat(v100, rec(100));
  // Each preset's values begin at its row number times 1000, so a record read into the wrong row
  // shows at once.
  for (uint32_t a : {1u, 10u}) v100 = cat(v100, rec(a * 1000));
  // Sixteen zero bytes are the length of one record, so the reader has to step over a whole record
  // here and again after row 4.
  v100.resize(v100.size() + 16, 0);
  for (uint32_t a : {3u, 14u, 4u}) v100 = cat(v100, rec(a * 1000));
  v100.resize(v100.size() + 16, 0);
  v100 = cat(v100, u32s(true, {83000, 0, 1, 1}));  // a zero: preset 83 unchanged
  // Row 82 comes after the record with a zero, which shows that a rejected record still moves the
  // reading position on by its 16 bytes.
  v100 = cat(v100, rec(82000));
  NikonNote n;
  n.add(0x0014, 7, v100);
  auto r = n.run("COOLPIX P7000");
  const corvid_colordata_t& c = (*r)->imgdata.color;
  EXPECT_EQ(std::vector<float>(c.camera_multipliers, c.camera_multipliers + 4),
            (std::vector<float>{200, 101, 206, 102}));
  for (int row : {1, 10, 3, 14, 4, 82}) {
    // For row 3 this wants {6000, 3001, 6006, 3002}: red and blue doubled, the greens as stored.
    const int a = row * 1000;
    EXPECT_EQ(std::vector<int>(c.wb_presets[row], c.wb_presets[row] + 4),
              (std::vector<int>{2 * a, a + 1, 2 * (a + 3), a + 2}))
        << row;
  }
  EXPECT_EQ(c.wb_presets[83][0], 0);
  // This version's block leaves the common black level at zero, unlike the one below.
  EXPECT_EQ(c.black, 0u);

  // Other versions: the black level, then skipped records.
  std::vector<uint8_t> v200 = cat(bytesOf(std::string("NRW 0200\0\0", 10)), std::vector<uint8_t>(22, 0));
  // The black level is a 16-bit value at byte 10 + 22 = 32. The as-shot record follows at 34 + 22
  // = 56.
  v200 = cat(v200, u16s(true, {150}));
  v200.resize(v200.size() + 22, 0);
  v200 = cat(v200, rec(100));
  // In this layout four bytes precede each preset record, so the records are 20 bytes apart rather
  // than 16.
  for (uint32_t row : {1u, 10u, 11u, 3u, 14u, 13u, 12u, 67u})
    v200 = cat(cat(v200, {0, 0, 0, 0}), rec(row * 1000));
  // Twenty bytes make one record with its four leading bytes, so one position is skipped before
  // rows 83 and 82.
  v200.resize(v200.size() + 20, 0);
  for (uint32_t row : {83u, 82u}) v200 = cat(cat(v200, {0, 0, 0, 0}), rec(row * 1000));
  NikonNote o;
  o.add(0x0014, 7, v200);
  auto s = o.run("COOLPIX P7000");
  const corvid_colordata_t& d = (*s)->imgdata.color;
  EXPECT_EQ(d.black, 150u);
  EXPECT_FLOAT_EQ(d.camera_multipliers[0], 200);
  // The second slot holds a green, which is not doubled, so it equals the stored number.
  for (int row : {1, 10, 11, 3, 14, 13, 12, 67, 83, 82})
    EXPECT_EQ(d.wb_presets[row][1], row * 1000 + 1) << row;
}

// NRW blocks of the later versions: multipliers already known from tag
// 0x000C are kept (the as-shot record is passed over, the presets stand
// where they stand otherwise); a block of 332 bytes holds only preset 82,
// 200 bytes on.
TEST(NikonColorBalance, NrwBlocksKeepKnownMultipliersAndShortBlocksHoldOnePreset) {
  auto rec = [](uint32_t a) { return u32s(true, {a, a + 1, a + 2, a + 3}); };
  std::vector<uint8_t> head = cat(std::vector<uint8_t>{'N', 'R', 'W', ' ', '0', '2', '0', '0', 0, 0},
                                  std::vector<uint8_t>(22, 0));
  head = cat(head, u16s(true, {150}));
  head.resize(head.size() + 22, 0);
  head = cat(head, rec(100));  // the as-shot record
  std::vector<uint8_t> full = head;
  for (uint32_t row : {1u, 10u, 11u, 3u, 14u, 13u, 12u, 67u}) full = cat(cat(full, {0, 0, 0, 0}), rec(row * 1000));
  full.resize(full.size() + 20, 0);
  for (uint32_t row : {83u, 82u}) full = cat(cat(full, {0, 0, 0, 0}), rec(row * 1000));
  std::vector<uint8_t> short_block = head;
  // The head is 72 bytes, so the record of preset 82 starts at 72 + 200 + 4 = 276. It starts at
  // 276 in the full block too (72 + 160 + 20 + 20 + 4), so what sets the short form apart is its
  // total length of 332.
  short_block.resize(short_block.size() + 200, 0);
  short_block = cat(cat(short_block, {0, 0, 0, 0}), rec(82000));
  short_block.resize(332, 0);
  struct Case {
    const char* name;
    bool known;
    // A reference to one of the two blocks above, which must therefore outlive the table of cases.
    const std::vector<uint8_t>& block;
    std::vector<float> multipliers;
    std::vector<int> presets;  // rows holding their record
  };
  const Case cases[] = {
      {"as shot", false, full, {200, 101, 206, 102}, {1, 10, 3, 67, 83, 82}},
      {"known", true, full, {2, 1, 1.5f, 1}, {1, 10, 3, 67, 83, 82}},
      {"332 bytes", false, short_block, {200, 101, 206, 102}, {82}},
      {"332 bytes, known", true, short_block, {2, 1, 1.5f, 1}, {82}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    NikonNote n;
    // The rationals 4/2, 3/2, 2/2 and 1/1 are stored R, B, G, G2 and give the multipliers {2, 1,
    // 1.5, 1}. The entry is put in before the block so that they are known when the block is read.
    // The count of 4 is passed directly, because add() would count a type 5 value in bytes.
    if (k.known) n.b.entry({0x000C, 5, 4, u32s(true, {4, 2, 3, 2, 2, 2, 1, 1})});  // four rationals
    n.add(0x0014, 7, k.block);
    auto r = n.run("COOLPIX P7000");
    const corvid_colordata_t& c = (*r)->imgdata.color;
    EXPECT_EQ(c.black, 150u);
    EXPECT_EQ(std::vector<float>(c.camera_multipliers, c.camera_multipliers + 4), k.multipliers);
    for (int row : {1, 10, 3, 67, 83, 82}) {
      // Rows that the block does not hold must stay at zero, so the short block is also checked
      // for stray writes.
      const bool held = std::find(k.presets.begin(), k.presets.end(), row) != k.presets.end();
      EXPECT_EQ(c.wb_presets[row][1], held ? row * 1000 + 1 : 0) << row;
    }
  }
}

TEST(NikonColorBalance, CoolpixBlockWithoutShadeForTheE8700) {
  std::vector<uint8_t> block(2560, 0);
  auto put = [&](size_t at, std::vector<uint16_t> v) {
    // The block's numbers are big-endian although the note around it is little-endian, so the
    // reader must not use the note's byte order here.
    const auto b = u16s(false, v);
    std::copy(b.begin(), b.end(), block.begin() + (long)at);
  };
  // The as-shot red and blue are in units of 1/256: 512 gives 2 and 384 gives 1.5.
  put(1248, {512, 384});
  put(1252, {600, 601});  // Camera Auto
  put(1284, {700, 701});  // Tungsten after Daylight and 24 bytes
  put(1380, {900, 901});  // Shade after Flash and 24 bytes
  for (const char* model : {"E8700", "E5700"}) {
    NikonNote n;
    n.add(0x0014, 7, block);
    auto r = n.run(model);
    const corvid_colordata_t& c = (*r)->imgdata.color;
    EXPECT_FLOAT_EQ(c.camera_multipliers[0], 2);
    EXPECT_FLOAT_EQ(c.camera_multipliers[2], 1.5);
    EXPECT_EQ(c.wb_presets[82][0], 600);
    EXPECT_EQ(c.wb_presets[82][2], 601);
    EXPECT_EQ(c.wb_presets[3][0], 700);
    // strcmp is nonzero when the names differ, so the E5700 is expected to have the shade preset
    // and the E8700 to leave it at zero.
    EXPECT_EQ(c.wb_presets[11][0], strcmp(model, "E8700") ? 900 : 0) << model;
  }
}

// Tag 0x001B: the high-speed crop's sizes and corners, and the aspect
// (and for some modes the format) its mode gives.
TEST(NikonEntries, HighSpeedCropGivesSensorSizeCornersAndTheModesAspect) {
  struct Case {
    uint16_t mode;
    // Width over height times 1000, cut to a whole number: 16:9 gives 1777 and 5:4 gives 1250. A
    // mode that is not known gives 1.
    unsigned short aspect;
    int format;  // -1: the body's own stays
  } cases[] = {{0, 1500, -1}, {3, 1250, -1}, {6, 1777, -1}, {11, 1500, 2},
               {12, 1500, 1}, {17, 1000, -1}, {5, 1, -1}};
  // The body's own format, as a mode the table does not know leaves it.
  NikonNote unknown;
  unknown.add(0x001B, 3, u16s(true, {5, 6048, 4024, 4000, 3000, 1024, 512}));
  // The run is a temporary that lives to the end of this statement, so the format is copied out
  // before the run is destroyed.
  const int body_format = (*unknown.run("NIKON Z 8"))->imgdata.lens.makernotes.camera_format;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    NikonNote n;
    // mode, full width, full height, crop width, crop height, left, top
    n.add(0x001B, 3, u16s(true, {k.mode, 6048, 4024, 4000, 3000, 1024, 512}));
    auto r = n.run("NIKON Z 8");
    const corvid_data_t& d = (*r)->imgdata;
    const corvid_nikon_makernotes_t& nk = d.makernotes.nikon;
    EXPECT_EQ(nk.high_speed_crop_format, k.mode);
    EXPECT_EQ(nk.sensor_width, 6048);
    EXPECT_EQ(nk.sensor_height, 4024);
    EXPECT_EQ(nk.sensor_high_speed_crop.l, 1024);
    EXPECT_EQ(nk.sensor_high_speed_crop.t, 512);
    // The right and bottom edges are the last pixels inside the crop, hence the minus one: 5023
    // and 3511.
    EXPECT_EQ(nk.sensor_high_speed_crop.r, 1024 + 4000 - 1);
    EXPECT_EQ(nk.sensor_high_speed_crop.b, 512 + 3000 - 1);
    EXPECT_EQ(d.sizes.raw_aspect, k.aspect);
    EXPECT_EQ(d.lens.makernotes.camera_format, k.format >= 0 ? k.format : body_format);
  }
  // Mode 12 is expected to set format 1. If the body's own format were 1 as well, that case would
  // prove nothing.
  EXPECT_NE(body_format, 1);
}

// Tag 0x003B: the multiple-exposure white balance, four rationals stored
// R, B, G, G; it touches nothing of the black levels that follow it.
TEST(NikonEntries, MultipleExposureWhiteBalanceIsReadInItsOrderAndAlone) {
  NikonNote n;
  n.add(0x003B, 5, u32s(true, {3, 2, 5, 4, 7, 8, 9, 16}));
  // Values of a tag no reader takes, stored right behind.
  n.add(0x00FE, 3, u16s(true, {700, 700, 700, 700}));
  auto r = n.run("NIKON D850");
  const corvid_data_t& d = (*r)->imgdata;
  const double* wb = d.makernotes.nikon.me_wb;
  // The stored 3/2, 5/4, 7/8 and 9/16 come out as R 1.5, G 0.875, B 1.25, G2 0.5625. These are
  // exact binary fractions, so they can be compared without a tolerance.
  EXPECT_EQ(std::vector<double>(wb, wb + 4), (std::vector<double>{1.5, 0.875, 1.25, 0.5625}));
  // The 700s placed behind the entry would show up here if its values were followed by a read of
  // black levels.
  EXPECT_EQ(d.color.black, 0u);
  EXPECT_EQ(std::vector<unsigned>(d.color.black_table, d.color.black_table + 4), (std::vector<unsigned>{0, 0, 0, 0}));
}

TEST(NikonEntries, BlackLevelsFoldTheirMinimumIntoTheCommonBlack) {
  NikonNote n;
  n.add(0x003D, 3, u16s(true, {600, 602, 601, 603}));
  auto r = n.run("NIKON D850");
  const corvid_colordata_t& c = (*r)->imgdata.color;
  EXPECT_EQ(c.black, 600u);
  // The smallest level, 600, moves to the common black and the table keeps what is left. The last
  // two stored values change places: 603 lands in slot 2 as 3 and 601 in slot 3 as 1.
  EXPECT_EQ(std::vector<unsigned>(c.black_table, c.black_table + 4), (std::vector<unsigned>{0, 2, 3, 1}));
}

TEST(NikonLensData, LensTypeBitsGivePrefixSuffixAndMounts) {
  struct Case {
    unsigned char type;
    const char* prefix;
    const char* suffix;
    const char* adapter;
    unsigned short lens_format, lens_mount, body_format, body_mount;
  };
  for (const Case& c : std::vector<Case>{{0x80, "AF-P", "", "", 0, 27, 0, 27},
                                         {0x0E, "AF", "G VR", "", 0, 27, 0, 27},
                                         {0x30, "AF", "", "FT-1", 5, 27, 5, 26}}) {
    NoteRun r({});
    // processNikonLensData takes the features from the lens type already in the record, so the
    // type has to be set before the call. Within a note it comes from tag 0x0083.
    r->imgdata.lens.nikon.lens_type = c.type;
    std::vector<uint8_t> block(15, 0);
    r->processNikonLensData(block.data(), 15);
    const corvid_makernotes_lens_t& L = r->imgdata.lens.makernotes;
    EXPECT_STREQ(L.lens_features_pre, c.prefix);
    EXPECT_STREQ(L.lens_features_suf, c.suffix);
    EXPECT_STREQ(L.adapter, c.adapter);
    EXPECT_EQ(L.lens_format, c.lens_format) << int(c.type);
    EXPECT_EQ(L.lens_mount, c.lens_mount) << int(c.type);
    EXPECT_EQ(L.camera_format, c.body_format) << int(c.type);
    EXPECT_EQ(L.camera_mount, c.body_mount) << int(c.type);
    // Type 0x30 goes in with this bit set. Once the adapter has been recognised the bit must be
    // gone from the stored type.
    EXPECT_EQ(r->imgdata.lens.nikon.lens_type & 0x20, 0);
  }
}

TEST(NikonLensData, ZMountBlockTakesItsIdFromOffset44) {
  NoteRun r({}, "NIKON CORPORATION", "NIKON Z 6");
  // The method is called without parse(), so the byte order for its two-byte fields has to be set
  // by hand.
  r->unpacker_data.byte_order = 0x4949;
  // Filling the block with one value makes its first 17 bytes alike, which is what marks a Z-mount
  // record. The high bytes at 45 and 57 must then be cleared, or the ID would read as 0x070B
  // instead of 11.
  std::vector<uint8_t> block(58, 7);
  block[44] = 11;
  block[45] = 0;
  block[50] = 0x00;  // 384 x 2: f/2
  block[51] = 0x03;
  block[56] = 50;
  block[57] = 0;
  r->processNikonLensData(block.data(), 58);
  const corvid_makernotes_lens_t& L = r->imgdata.lens.makernotes;
  EXPECT_EQ(L.lens_mount, 28);
  EXPECT_EQ(L.camera_mount, 28);
  EXPECT_EQ(L.lens_id, 11u);
  EXPECT_EQ(L.lens_format, 1);
  EXPECT_FLOAT_EQ(L.max_ap_cur_focal, 2);
  EXPECT_FLOAT_EQ(L.cur_focal, 50);
}

// A Z-mount record (its first 17 bytes alike) names a DX lens by its ID;
// a record whose 17th byte differs is an F-mount lens's.
TEST(NikonLensData, ZMountLensFormatByIdAndTheBytesThatMakeTheRecordZMount) {
  const struct {
    unsigned short id;
    int format;
  } ids[] = {{11, 1}, {12, 1}, {26, 1}, {41, 1}, {43, 1}, {53251, 1}, {13, 2}, {42, 2}, {53250, 2}};
  for (const auto& k : ids) {
    SCOPED_TRACE(k.id);
    NoteRun r({}, "NIKON CORPORATION", "NIKON Z 50");
    r->unpacker_data.byte_order = 0x4949;
    std::vector<uint8_t> block(58, 7);
    block[44] = uint8_t(k.id);
    // The ID is stored low byte first: 53251 is 0xD003, so 0x03 goes to byte 44 and 0xD0 to byte
    // 45.
    block[45] = uint8_t(k.id >> 8);
    r->processNikonLensData(block.data(), 58);
    EXPECT_EQ(r->imgdata.lens.makernotes.lens_id, k.id);
    EXPECT_EQ(r->imgdata.lens.makernotes.lens_format, k.format);
  }
  // Bytes 1 and 16 lie within the first 17 and turn the record into an F-mount one (27). Byte 17
  // is the first one outside, so changing it leaves the mount at 28.
  for (const size_t differing : {1, 16, 17}) {
    SCOPED_TRACE(differing);
    NoteRun r({}, "NIKON CORPORATION", "NIKON Z 50");
    r->unpacker_data.byte_order = 0x4949;
    std::vector<uint8_t> block(58, 7);
    block[differing] = 9;
    r->processNikonLensData(block.data(), 58);
    EXPECT_EQ(r->imgdata.lens.makernotes.lens_mount, differing <= 16 ? 27 : 28);
  }
}

TEST(NikonLensData, PlainBlockFillsTheLensRecordAtTheShutterCount) {
  // Version 0101: 15 bytes, the ID at 7 (from the D70 sample).
  const std::vector<uint8_t> data = {0x14, 0x2c, 0x07, 0x00, 0xf1, 0x5f, 0x2d, 0x7f,
                                     0x40, 0x2d, 0x5c, 0x2c, 0x34, 0x84, 0x2c};
  NikonNote n;
  n.add(0x0083, 1, {6})
      .add(0x0098, 7, cat(bytesOf("0101"), cat(std::vector<uint8_t>(20, 0xEE), {})))  // replaced
      .add(0x0098, 7, cat(bytesOf("0101"), data))
      .add(0x00A7, 4, {1, 0, 0, 0});
  auto r = n.run("NIKON D70");
  const corvid_lens_info_t& lens = (*r)->imgdata.lens;
  EXPECT_EQ(lens.nikon.lens_id_number, 127);
  EXPECT_EQ(lens.nikon.lens_fstops, 64);
  EXPECT_EQ(lens.nikon.mcu_version, 0x84);
  // The focal lengths are 5 x 2^(byte/24): 0x2D is 45 and gives 18.34, 0x5C is 92 and gives 71.27.
  // The apertures are 2^(byte/24): 0x2C gives 3.56 and 0x34 gives 4.49.
  EXPECT_NEAR(lens.makernotes.min_focal, 18.3400808640934, 1e-4);
  EXPECT_NEAR(lens.makernotes.max_focal, 71.2718974512271, 1e-4);
  EXPECT_NEAR(lens.makernotes.max_ap_min_focal, 3.56359487256136, 1e-5);
  EXPECT_NEAR(lens.makernotes.max_ap_max_focal, 4.48984819323749, 1e-5);
  // The seven bytes from offset 7 to 13, with the lens type 6 of tag 0x0083 as the lowest byte.
  EXPECT_EQ(lens.makernotes.lens_id, 0x7f402d5c2c348406ULL);
  // No tracked allocation may be left after parsing, neither for the block that was replaced nor
  // for the one that was used.
  EXPECT_EQ((*r)->tracked_allocation_count(), 0);
}

TEST(NikonShotInfo, OrientationOfVersion0208IsMappedAndTheBlockReleased) {
  std::vector<uint8_t> shot(600, 0);
  shot[590] = 2;  // index 2: code 6
  // The first four bytes stay outside the cipher because the version must be readable before any
  // key is applied. The keys are 5 from the serial and 0 from the shutter count.
  nikon_decipher(shot.data() + 4, (unsigned)shot.size() - 4, 5, 0);
  std::copy_n("0208", 4, shot.begin());
  NikonNote n;
  n.add(0x001D, 2, bytesOf("5\0"))
      .add(0x0091, 7, shot)
      .add(0x0091, 7, shot)  // a second block replaces the first
      .add(0x00A7, 4, {0, 0, 0, 0});
  auto r = n.run("NIKON D3");
  EXPECT_EQ((*r)->imgdata.makernotes.nikon.shot_info_version, 208u);
  EXPECT_EQ((*r)->imgdata.makernotes.nikon.shot_orientation, 6);
  EXPECT_EQ((*r)->tracked_allocation_count(), 0);
}

TEST(NikonCaptureData, TooManyRecordsAreCorruptData) {
  std::vector<uint8_t> value(22, 0);
  // Each pass appends 22 bytes (a tag, 14 bytes and the number 4) with no payload after them. The
  // 1030 records and the 22 bytes ahead of them make 22682 bytes.
  for (int i = 0; i < 1030; i++) {
    value = cat(value, u32s(true, {0x12345678}));
    value.resize(value.size() + 14, 0);
    value = cat(value, u32s(true, {4}));
  }
  NikonNote n;
  n.add(0x0E01, 7, value);
  int error = 0;
  auto r = n.run("NIKON D3", &error);
  EXPECT_EQ(error, CORVID_EXC_CORRUPT_DATA);
  // The note's byte order has to be in force again even when the entry is refused partway.
  EXPECT_EQ((*r)->unpacker_data.byte_order, 0x4949);
}

TEST(NikonNote, ModernHeaderOfAnotherVersionIsNotRead) {
  NoteBuilder b(false);
  // The explicit length of 10 keeps the zero bytes, at which a plain C string would end.
  b.header(cat(bytesOf(std::string("Nikon\0\1\0\0\0", 10)), bytesOf("MM")));
  b.entry({0x0002, 3, 2, u16s(false, {0, 400})});
  NoteRun r(placeNote(b, kLead, kLead + 10), "NIKON CORPORATION", "NIKON D1");
  EXPECT_EQ(r.parse(kLead, 0, 0x4949), 0);
  EXPECT_TRUE(r.seen().empty());
  // The refused header says big-endian (MM), yet the order passed to parse() must still be in
  // force.
  EXPECT_EQ(r->unpacker_data.byte_order, 0x4949);
}

}  // namespace
}  // namespace makernotes_nikon_test

namespace makernotes_nikon_test {
namespace {

// A note's entries reach the callback with the parent's tag in their upper
// half; only the entries of the note itself (no parent) are read into the
// maker's fields, so a sub-directory's entries never land on the note's own.
TEST(NikonNote, ParentTagGoesAboveEveryEntrysTagAndKeepsItsEntriesOutOfTheFields) {
  NikonNote n;
  n.add(0x0002, 3, u16s(true, {0, 400})).add(0x001E, 3, u16s(true, {2, 0}));
  n.add(0x0022, 3, u16s(true, {5, 0}));
  for (unsigned parent : {0u, 0x3u, 0x2001u}) {
    NoteRun r(placeNote(n.b, kLead, 0), "NIKON CORPORATION", "NIKON D850");
    // parseNikonMakernote is called directly here because parse() has no argument for the parent,
    // so the byte order and the file position must be set first.
    r->unpacker_data.byte_order = 0x4949;
    r->internal_data.input->seek(kLead, SEEK_SET);
    // The starting values are saved before the call. For a nonzero parent the fields are compared
    // with them, so the test does not depend on what the defaults are.
    const float iso = r->imgdata.exposure.iso_speed;
    const auto space = r->imgdata.makernotes.common.color_space;
    const auto lighting = r->imgdata.makernotes.nikon.active_d_lighting;
    r->parseNikonMakernote(0, (int)parent, 0);
    // An ASSERT and not an EXPECT, because the loop below indexes three elements.
    ASSERT_EQ(r.seen().size(), 3u) << parent;
    const unsigned tags[] = {0x0002, 0x001E, 0x0022};
    // The shift binds tighter than the bitwise or, so parent 0x2001 and tag 0x0002 are expected as
    // 0x20010002.
    for (size_t i = 0; i < 3; i++) EXPECT_EQ(r.seen()[i].tag, tags[i] | parent << 16) << parent;
    const bool own = parent == 0;
    EXPECT_EQ(r->imgdata.exposure.iso_speed, own ? 400.0f : iso) << parent;
    EXPECT_EQ(r->imgdata.makernotes.common.color_space, own ? 2 : space)
        << parent;
    EXPECT_EQ(r->imgdata.makernotes.nikon.active_d_lighting, own ? 5 : lighting)
        << parent;
  }
}

}  // namespace
}  // namespace makernotes_nikon_test
