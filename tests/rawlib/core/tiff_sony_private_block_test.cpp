// The Sony private block a TIFF directory names by its offset, length and
// key entries: read from its place in the file, deciphered with the key and
// read as an SR2 directory whose offsets count from the file's start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/rawlib/sony_writers.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace rawlib_tiff_sony_private_block_test {
namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;

void put16(std::vector<uint8_t>& o, unsigned v) { o.push_back(uint8_t(v)), o.push_back(uint8_t(v >> 8)); }
void put32(std::vector<uint8_t>& o, unsigned v) { put16(o, v & 0xFFFF), put16(o, v >> 16); }

// An SR2 directory at file offset `at`: the black levels, four shorts
// stored after the entry.
std::vector<uint8_t> sr2Directory(unsigned at) {
  std::vector<uint8_t> d;
  put16(d, 1);
  put16(d, 0x7300), put16(d, 3), put32(d, 4), put32(d, at + 2 + 12 + 4);
  put32(d, 0);
  for (unsigned v : {512u, 516u, 520u, 524u}) put16(d, v);
  d.resize(48, 0);  // whole words
  return d;
}

struct Case {
  const char* what;
  uint32_t key;      // the key the file names; the block is enciphered with 0x1234567
  int64_t length;    // the length the file names; -1: the block's
  int64_t at_shift;  // added to the offset the file names
  bool read;         // whether the levels are the block's
};

std::vector<uint8_t> fileWith(const Case& k) {
  // The directory's size does not depend on the values of its entries: the
  // block goes after it, at the size a first build gives.
  auto build = [&](uint32_t at, uint32_t length) {
    TiffBuilder tb;
    TiffBuilder::Ifd& d = tb.addIfd();
    d.addText(271, "SONY");
    d.add(0x7200, TiffBuilder::LONG, {int64_t(at) + k.at_shift});
    d.add(0x7201, TiffBuilder::LONG, {length});
    d.add(0x7221, TiffBuilder::LONG, {k.key});
    return tb.build();
  };
  const uint32_t at = uint32_t(build(0, 0).size() + 16);
  std::vector<uint8_t> block = sr2Directory(at);
  kmo::test::sony_xor(block, 0x1234567);
  std::vector<uint8_t> file = build(at, k.length < 0 ? uint32_t(block.size()) : uint32_t(k.length));
  file.resize(at, 0xEE);
  file.insert(file.end(), block.begin(), block.end());
  return file;
}

TEST(TiffSonyPrivateBlock, ReadFromItsPlaceDecipheredWithItsKey) {
  const Case cases[] = {
      {"the block as named", 0x1234567, -1, 0, true},
      {"another key", 0x1234568, -1, 0, false},
      {"no length", 0x1234567, 0, 0, false},
      {"a length past the largest block", 0x1234567, 0x7FFFFFFF, 0, false},
      {"named four bytes later", 0x1234567, -1, 4, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ParsedTiff p(fileWith(k));
    EXPECT_EQ(p.error, 0);
    const corvid_colordata_t& C = p->imgdata.color;
    const std::vector<unsigned> black(C.black_table, C.black_table + 4);
    if (k.read) {
      EXPECT_EQ(black, (std::vector<unsigned>{512, 516, 520, 524}));
    } else {
      EXPECT_NE(black, (std::vector<unsigned>{512, 516, 520, 524}));
    }
  }
}

}  // namespace
}  // namespace rawlib_tiff_sony_private_block_test
