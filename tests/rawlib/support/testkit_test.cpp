// The fixture kit must write what it is asked to, or every test built on it
// proves nothing: its files are read back with the library's own readers.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/mutator.h"
#include "tests/support/rawlib/sparse_stream.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::Mutator;
using kmo::test::SparseDatastream;
using kmo::test::TiffBuilder;

struct Entry {
  unsigned tag, type, count;
  long long value_pos;
};

// Reads the directory chain with tiff_get: entries per directory.
std::vector<std::vector<Entry>> readDirectories(Corvid& c, Corvid_abstract_datastream& s) {
  std::vector<std::vector<Entry>> dirs;
  c.internal_data.input = &s;
  s.seek(0, SEEK_SET);
  c.unpacker_data.byte_order = (short)c.get2();
  EXPECT_EQ(c.get2(), 42);
  long long next;
  while ((next = c.get4()) != 0 && dirs.size() < 8) {
    s.seek(next, SEEK_SET);
    unsigned n = c.get2();
    dirs.emplace_back();
    for (unsigned i = 0; i < n; i++) {
      Entry e;
      long long save;
      c.tiff_get(0, &e.tag, &e.type, &e.count, &save);
      e.value_pos = s.tell();
      dirs.back().push_back(e);
      s.seek(save, SEEK_SET);
    }
  }
  return dirs;
}

TEST(TiffBuilder, WritesEntriesValuesAndStripsInEitherByteOrder) {
  for (bool little : {true, false}) {
    TiffBuilder tb(little);
    auto& ifd = tb.addIfd();
    ifd.add(282, TiffBuilder::RATIONAL, {300, 4});
    ifd.add(37386, TiffBuilder::SRATIONAL, {-1, 2});
    ifd.addText(271, "Maker");
    ifd.addReal(50730, TiffBuilder::DOUBLE, {0.25});
    ifd.setImage(4, 2, 8, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    tb.addIfd().add(254, TiffBuilder::LONG, {1});
    std::vector<uint8_t> file = tb.build();
    Corvid c(2);
    Corvid_buffer_datastream s(file.data(), file.size());
    auto dirs = readDirectories(c, s);
    ASSERT_EQ(dirs.size(), 2u);
    unsigned last_tag = 0;
    for (const Entry& e : dirs[0]) {
      EXPECT_GT(e.tag, last_tag);  // sorted
      last_tag = e.tag;
      s.seek(e.value_pos, SEEK_SET);
      switch (e.tag) {
        case 282: EXPECT_DOUBLE_EQ(c.getreal(5), 75.0); break;
        case 37386: EXPECT_DOUBLE_EQ(c.getreal(10), -0.5); break;
        case 50730: EXPECT_DOUBLE_EQ(c.getreal(12), 0.25); break;
        case 256: EXPECT_EQ(c.getint(e.type), 4u); break;
        case 271: {
          char text[8];
          c.stread(text, e.count, &s);
          EXPECT_STREQ(text, "Maker");
          break;
        }
        case 273: {
          s.seek(c.get4(), SEEK_SET);
          EXPECT_EQ(s.get_char(), 1);
          break;
        }
        case 279: EXPECT_EQ(c.get4(), 8u); break;
      }
    }
    EXPECT_EQ(dirs[1][0].tag, 254u);
    c.internal_data.input = nullptr;
  }
}

TEST(TiffBuilder, TilesGetOffsetAndCountTables) {
  TiffBuilder tb(false);
  tb.addIfd().setTiles(16, 8, {std::vector<uint8_t>(128, 5), std::vector<uint8_t>(128, 6)});
  std::vector<uint8_t> file = tb.build();
  Corvid c(2);
  Corvid_buffer_datastream s(file.data(), file.size());
  auto dirs = readDirectories(c, s);
  ASSERT_EQ(dirs.size(), 1u);
  std::set<unsigned> tags;
  for (const Entry& e : dirs[0]) {
    tags.insert(e.tag);
    if (e.tag == 324) {
      s.seek(e.value_pos, SEEK_SET);
      unsigned first = c.get4(), second = c.get4();
      s.seek(first, SEEK_SET);
      EXPECT_EQ(s.get_char(), 5);
      s.seek(second, SEEK_SET);
      EXPECT_EQ(s.get_char(), 6);
    }
  }
  EXPECT_EQ(tags, (std::set<unsigned>{322, 323, 324, 325}));
  c.internal_data.input = nullptr;
}

TEST(SparseDatastream, ReportsItsSizeAndServesPlacedBytes) {
  SparseDatastream s(5000000000LL, 0xAA);
  s.place(4999999998LL, {1, 2});
  EXPECT_EQ(s.size(), 5000000000LL);
  EXPECT_EQ(s.get_char(), 0xAA);
  s.seek(-2, SEEK_END);
  unsigned char b[4] = {};
  EXPECT_EQ(s.read(b, 1, 4), 2);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 2);
  EXPECT_TRUE(s.eof());
}

TEST(Mutator, SameSeedSameVariants) {
  std::vector<uint8_t> in(200, 0x55);
  Mutator a(7), b(7);
  for (int i = 0; i < 20; i++) {
    std::vector<uint8_t> va = a.mutate(in), vb = b.mutate(in);
    EXPECT_EQ(va, vb);
    EXPECT_LE(va.size(), in.size());
  }
  Mutator c(7);
  EXPECT_LT(c.truncate(in).size(), in.size());
  EXPECT_NE(c.flipBytes(in, 3), in);
}

}  // namespace
