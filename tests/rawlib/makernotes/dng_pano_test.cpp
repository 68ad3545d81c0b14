// The Pano block of DNG private data: presets of tags 19 and 39, the
// multishot value, records cut by the block's end, the block's limits, and
// the caller's byte order after the block (a "MakN" chunk after a Pano
// block, and a Pano block after it, still parse).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/olympus_encoder.h"

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::u16s;
using kmo::test::u32s;

// A Pano block: big-endian length, then the mark, entry count and entries
// (headers big-endian, values in the mark's order).
struct PanoBlock {
  bool little = true;
  std::vector<uint8_t> body;
  unsigned count = 0;
  PanoBlock& entry(uint16_t tag, uint16_t type, uint32_t n, const std::vector<uint8_t>& value) {
    body = cat(cat(cat(body, u16s(false, {tag, type})), u32s(false, {n})), value);
    count++;
    return *this;
  }
  std::vector<uint8_t> bytes(int cut = 0) const {
    std::vector<uint8_t> b = cat(cat(bytesOf(little ? "II" : "MM"), u16s(false, {(uint16_t)count})), body);
    b.resize(b.size() - cut);
    return cat(u32s(false, {(uint32_t)b.size()}), b);
  }
};

// Runs the parser with the stream at the block's length.
struct PanoRun {
  std::vector<uint8_t> file;
  Corvid c;
  explicit PanoRun(const std::vector<uint8_t>& block, short caller_order = 0x4D4D) {
    file = cat(std::vector<uint8_t>(16, 0), block);
    file.resize(file.size() + 32, 0);
    c.internal_data.input = new Corvid_buffer_datastream(file.data(), file.size());
    c.internal_data.input_internal = 1;
    c.unpacker_data.byte_order = caller_order;
    c.internal_data.input->seek(16, SEEK_SET);
    c.parseAdobePanoMakernote();
  }
  const int* wb(int i) const { return c.imgdata.color.wb_presets[i]; }
};

std::vector<int> row(const int* p) { return {p[0], p[1], p[2], p[3]}; }

TEST(DngPano, PresetsAndMultishotFromTheBlock) {
  for (bool little : {true, false}) {
    PanoBlock b;
    b.little = little;
    b.entry(39, 3, 9, cat(u16s(little, {2}), u16s(little, {82, 500, 256, 400, 83, 510, 250, 410})));
    b.entry(19, 3, 10, cat(u16s(little, {3}), u16s(little, {17, 300, 600, 300, 1, 2, 18, 310, 610})));
    b.entry(0x0121, 4, 1, u32s(little, {0x12345678}));
    PanoRun r(b.bytes(), little ? 0x4D4D : 0x4949);
    EXPECT_EQ(row(r.wb(82)), (std::vector<int>{500, 256, 400, 256})) << little;
    EXPECT_EQ(row(r.wb(83)), (std::vector<int>{510, 250, 410, 250})) << little;
    EXPECT_EQ(row(r.wb(17)), (std::vector<int>{300, 256, 600, 256})) << little;
    EXPECT_EQ(row(r.wb(18)), (std::vector<int>{310, 256, 610, 256})) << little;
    EXPECT_EQ(r.c.imgdata.makernotes.panasonic.multishot, 0x12345678u) << little;
    // The caller's order survives the block's.
    EXPECT_EQ(r.c.unpacker_data.byte_order, little ? 0x4D4D : 0x4949) << little;
  }
}

TEST(DngPano, ARecordCutByTheBlocksEndSetsNoPreset) {
  for (uint16_t tag : {19, 39})
    for (int cut : {1, 2}) {
      PanoBlock b;
      const std::vector<uint16_t> rec = tag == 39 ? std::vector<uint16_t>{21, 10, 20, 30}
                                                  : std::vector<uint16_t>{21, 10, 30};
      b.entry(tag, 3, 5, cat(u16s(true, {1}), u16s(true, rec)));
      PanoRun r(b.bytes(cut));
      EXPECT_EQ(row(r.wb(21)), (std::vector<int>{0, 0, 0, 0})) << tag << " cut " << cut;
    }
}

// A preset list holds at most 256 records, and a record names a row up to
// 255: a list of 256 records fills its rows (a record naming row 256 is
// passed over, it does not wrap to row 0); one of 257 fills none.
TEST(DngPano, PresetListsAndRowsAtTheirLimits) {
  for (const uint16_t records : {256, 257}) {
    SCOPED_TRACE(records);
    std::vector<uint16_t> v = {records};
    for (uint16_t k = 0; k < records; k++) v.insert(v.end(), {uint16_t(k == 0 ? 256 : k), uint16_t(k + 1), 2, 3});
    PanoBlock b;
    b.entry(39, 3, (uint32_t)v.size(), u16s(true, v));
    PanoRun r(b.bytes());
    const bool filled = records == 256;
    EXPECT_EQ(row(r.wb(255)), filled ? (std::vector<int>{256, 2, 3, 2}) : (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(row(r.wb(1)), filled ? (std::vector<int>{2, 2, 3, 2}) : (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(row(r.wb(0)), (std::vector<int>{0, 0, 0, 0}));
    // The record of index 256 lands nowhere, not past the last row.
    const float* next = r.c.imgdata.color.wb_cct_presets[0];
    EXPECT_EQ(std::vector<float>(next, next + 5), std::vector<float>(5, 0.f));
  }
}

// A block of up to 1000 entries is walked to its last one; a larger count
// is not walked at all. An entry whose values take 10240001 bytes or more
// ends the walk before it is read.
TEST(DngPano, EntryCountAndValueSizeAtTheirLimits) {
  struct Case {
    const char* name;
    unsigned fillers;   // plain entries before the multishot entry
    uint16_t type;
    uint32_t n;
    bool read;
  } cases[] = {
      {"1000 entries", 999, 4, 1, true},
      {"1001 entries", 1000, 4, 1, false},
      {"values of 10240000 bytes", 0, 4, 2560000, true},
      {"values of 10240004 bytes", 0, 4, 2560001, false},
      {"10240000 single bytes", 0, 1, 10240000, true},
      {"10240001 single bytes", 0, 1, 10240001, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PanoBlock b;
    for (unsigned i = 0; i < k.fillers; i++) b.entry(7, 3, 1, u16s(true, {9, 0}));
    b.entry(0x0121, k.type, k.n, u32s(true, {0x1234}));
    PanoRun r(b.bytes());
    EXPECT_EQ(r.c.imgdata.makernotes.panasonic.multishot, k.read ? 0x1234u : 0u);
  }
}

TEST(DngPano, EmptyTinyAndCompactBlocks) {
  {  // "MM" with no entries: read and released, nothing set
    PanoRun r(cat(u32s(false, {8}), {'M', 'M', 0, 0, 0, 0x27, 0, 3}));
    EXPECT_EQ(r.c.tracked_allocation_count(), 0);
    EXPECT_EQ(r.c.internal_data.input->tell(), 16 + 4 + 8);
    EXPECT_EQ(row(r.wb(0)), (std::vector<int>{0, 0, 0, 0}));
  }
  {  // a length of 4 is not read at all
    PanoRun r(cat(u32s(false, {4}), bytesOf("MM\0\0")));
    EXPECT_EQ(r.c.internal_data.input->tell(), 16 + 4);
  }
  {  // tag 2 with a non-zero value at +10 makes a one-SHORT entry 10 bytes long
    PanoBlock b;
    b.entry(2, 3, 1, u16s(true, {0}));  // the next tag stands at +10
    b.entry(7, 3, 1, u16s(true, {9}));
    b.entry(39, 3, 5, cat(u16s(true, {1}), u16s(true, {4, 11, 22, 33})));
    PanoRun r(b.bytes());
    EXPECT_EQ(row(r.wb(4)), (std::vector<int>{11, 22, 33, 22}));
  }
}

// How far an entry reaches: one whose value passes four bytes spans its
// header and value; in a compact block an entry of no values is its
// header alone, in any other block its header and four bytes.
TEST(DngPano, EntriesSpanTheirValuesAndEmptyCompactEntriesTheirHeaderOnly) {
  {
    PanoBlock b;
    b.entry(7, 3, 4, u16s(true, {1, 2, 3, 4}));  // eight value bytes
    b.entry(39, 3, 5, cat(u16s(true, {1}), u16s(true, {5, 12, 23, 34})));
    PanoRun r(b.bytes());
    EXPECT_EQ(row(r.wb(5)), (std::vector<int>{12, 23, 34, 23}));
  }
  {
    PanoBlock b;
    b.entry(2, 3, 1, u16s(true, {0}));  // compact from here on
    b.entry(7, 3, 0, {});
    b.entry(39, 3, 5, cat(u16s(true, {1}), u16s(true, {6, 13, 24, 35})));
    PanoRun r(b.bytes());
    EXPECT_EQ(row(r.wb(6)), (std::vector<int>{13, 24, 35, 24}));
  }
  {
    PanoBlock b;
    b.entry(2, 4, 1, u32s(true, {0}));  // zero at +10: 12 bytes, and the block is not compact
    b.entry(7, 3, 0, {0, 0, 0, 0});     // no values, still 12 bytes
    b.entry(39, 3, 5, cat(u16s(true, {1}), u16s(true, {8, 14, 25, 36})));
    PanoRun r(b.bytes());
    EXPECT_EQ(row(r.wb(8)), (std::vector<int>{14, 25, 36, 25}));
  }
}

// Private data of an Olympus body's DNG: a little-endian Pano block, a
// "MakN" chunk with the camera's note and a second Pano block after it.
TEST(DngPano, ChunksAfterALittleEndianBlockStillParse) {
  PanoBlock first;
  first.entry(39, 3, 5, cat(u16s(true, {1}), u16s(true, {82, 500, 256, 400})));
  std::vector<uint8_t> pano1 = first.bytes();
  while ((pano1.size() + 4) % 8) {  // the walk steps 8 bytes from "Pano"
    first.entry(0x0500, 3, 1, u16s(true, {0}));
    pano1 = first.bytes();
  }
  PanoBlock second;
  second.entry(39, 3, 5, cat(u16s(true, {1}), u16s(true, {21, 700, 256, 800})));
  const std::vector<uint8_t> note = kmo::test::oly::olympus_note(
      false, true, {{0x0200, 4, 3, u32s(true, {1, 255, 2})}}, {});
  const std::vector<uint8_t> makn =
      cat(cat(cat(bytesOf("MakN"), u32s(false, {(uint32_t)note.size() + 6})), bytesOf("II")),
          cat(u32s(false, {1234}), note));
  const std::vector<uint8_t> priv = cat(
      cat(cat(cat(bytesOf(std::string("Adobe\0", 6)), bytesOf("Pano")), pano1), makn),
      cat(bytesOf("Pano"), second.bytes()));

  std::vector<uint8_t> file = cat(std::vector<uint8_t>(16, 0), priv);
  file.resize(file.size() + 64, 0);
  Corvid c;
  c.internal_data.input = new Corvid_buffer_datastream(file.data(), file.size());
  c.internal_data.input_internal = 1;
  strcpy(c.imgdata.identity.make, "OLYMPUS IMAGING CORP.");
  strcpy(c.imgdata.identity.model, "E-M1");
  // The private-data walk of the directory parser, after "Adobe\0".
  c.internal_data.input->seek(16 + 6, SEEK_SET);
  Corvid::tiff_entry_t e{0xC634, 1, (unsigned)priv.size(), 16, 0, 0};
  ASSERT_NO_THROW(c.tiff_adobe_private_chunks(e));
  EXPECT_EQ(row(c.imgdata.color.wb_presets[82]), (std::vector<int>{500, 256, 400, 256}));
  EXPECT_EQ(c.imgdata.makernotes.olympus.special_mode[1], -1);  // the note was read
  EXPECT_EQ(row(c.imgdata.color.wb_presets[21]), (std::vector<int>{700, 256, 800, 256}));
}

}  // namespace
