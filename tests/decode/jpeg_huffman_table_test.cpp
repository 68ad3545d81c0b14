// The Huffman tables the JPEG decoders share, against codes written here
// by the canonical rule: every code of a table decodes to its symbol from
// any bits after it, blocks read code by code and walked without their
// values end where they were written, the fast entries hold what a code
// and its extra bits say, and tables libjpeg refuses are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "decode/jpeg_huffman_table.h"
#include "tests/support/decode/jpeg_encoder.h"

namespace jpeg_huffman_table_test {

using kmo_jpeg::HuffmanTable;
using kmo_jpeg::kFastBits;

struct Code {
  int length = 0;
  uint32_t bits = 0;
  uint8_t symbol = 0;
};

JHUFF_TBL tableOf(const std::vector<int>& countsByLength, const std::vector<uint8_t>& symbols) {
  JHUFF_TBL t;
  std::memset(&t, 0, sizeof t);
  for (size_t l = 0; l < countsByLength.size() && l < 16; ++l) t.bits[l + 1] = uint8_t(countsByLength[l]);
  for (size_t i = 0; i < symbols.size() && i < 256; ++i) t.huffval[i] = symbols[i];
  return t;
}

// The codes of a table as JPEG assigns them: in order of length, each one
// more than the one before, doubled at each next length.
std::vector<Code> codesOf(const JHUFF_TBL& t) {
  std::vector<Code> codes;
  uint32_t code = 0;
  int k = 0;
  for (int l = 1; l <= 16; ++l) {
    for (int i = 0; i < t.bits[l]; ++i) codes.push_back({l, code++, t.huffval[k++]});
    code <<= 1;
  }
  return codes;
}

// One code for each length 1 to 16: the longest codes sit past the look-up.
JHUFF_TBL oneCodeEachLength(const std::vector<uint8_t>& symbols) {
  return tableOf(std::vector<int>(16, 1), symbols);
}

struct StandardTables {
  JHUFF_TBL dc[2], ac[2];
};

// libjpeg's default tables for luma and chroma.
StandardTables standardTables() {
  kmo::test::MemoryCompressor compressor(8, 8, 3, JCS_RGB);
  StandardTables s;
  for (int i = 0; i < 2; ++i) {
    s.dc[i] = *compressor.cinfo.dc_huff_tbl_ptrs[i];
    s.ac[i] = *compressor.cinfo.ac_huff_tbl_ptrs[i];
  }
  return s;
}

// Bits written first to last, most significant first, with zero bytes
// after them for the readers' eight-byte loads.
struct BitWriter {
  std::vector<uint8_t> bytes;
  uint64_t bits = 0;
  void put(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      if (bits % 8 == 0) bytes.push_back(0);
      if ((value >> i) & 1) bytes.back() |= uint8_t(0x80 >> (bits % 8));
      ++bits;
    }
  }
  std::vector<uint8_t> padded() const {
    std::vector<uint8_t> out = bytes;
    out.resize(out.size() + 64, 0);
    return out;
  }
};

// A reader of the decoders' kind: the next bits at the top of `cache`,
// `count` of them valid, top_up() leaving 56.
struct Reader {
  const std::vector<uint8_t>* bytes = nullptr;
  uint64_t fetched = 0;
  uint64_t cache = 0;
  int count = 0;

  uint64_t pos() const { return fetched - uint64_t(count); }
  void top_up() {
    const uint64_t at = pos();
    uint64_t w = 0;
    for (int i = 0; i < 64; ++i) {
      const uint64_t bit = at + uint64_t(i);
      const uint64_t byte = bit / 8;
      const int value = byte < bytes->size() ? ((*bytes)[size_t(byte)] >> (7 - bit % 8)) & 1 : 0;
      w = w << 1 | uint64_t(value);
    }
    cache = w;
    count = 56;
    fetched = at + 56;
  }
  void skip(int n) {
    cache <<= n;
    count -= n;
  }
};

Reader readerAt(const std::vector<uint8_t>& bytes, uint64_t bit = 0) {
  Reader r;
  r.bytes = &bytes;
  r.fetched = bit;
  r.top_up();
  return r;
}

// The extra bits of a value in its size class, as JPEG writes them.
std::pair<int, uint32_t> extraBitsOf(int value) {
  int s = 0;
  for (int m = value < 0 ? -value : value; m; m >>= 1) ++s;
  const uint32_t bits = value >= 0 ? uint32_t(value) : uint32_t(value + (1 << s) - 1);
  return {s, bits};
}

int randomValueOfSize(std::mt19937& random, int s) {
  if (s == 0) return 0;
  const int low = 1 << (s - 1), span = 1 << (s - 1);
  const int magnitude = low + int(random() % uint32_t(span));
  return random() % 2 ? magnitude : -magnitude;
}

TEST(JpegHuffmanTable, TablesLibjpegRefusesAreRefused) {
  std::vector<uint8_t> many(256);
  for (int i = 0; i < 256; ++i) many[size_t(i)] = uint8_t(i);
  std::vector<int> full(16, 0), overfull(16, 0);
  full[7] = 255;  // 255 codes of 8 bits and one of 9: 256 codes
  full[8] = 1;
  overfull[7] = 255;
  overfull[8] = 2;
  const struct {
    const char* what;
    JHUFF_TBL table;
    bool dc;
    bool built;
  } cases[] = {
      {"no codes", tableOf({}, {}), false, false},
      {"one code of one bit", tableOf({1}, {0}), false, true},
      {"two codes of one bit leave no prefix free", tableOf({2}, {0, 1}), false, false},
      {"one, then one of two bits", tableOf({1, 1}, {0, 1}), false, true},
      {"one, then two of two bits", tableOf({1, 2}, {0, 1, 2}), false, false},
      {"a code of every length", oneCodeEachLength(std::vector<uint8_t>(many.begin(), many.begin() + 16)), true,
       true},
      {"256 codes", tableOf(full, many), false, true},
      {"257 codes", tableOf(overfull, many), false, false},
      {"a DC size class of 15", tableOf({0, 2}, {3, 15}), true, true},
      {"a DC size class of 16", tableOf({0, 2}, {3, 16}), true, false},
      {"symbol 16 in an AC table", tableOf({0, 2}, {3, 16}), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HuffmanTable t;
    EXPECT_EQ(kmo_jpeg::buildHuffmanTable(c.table, c.dc, t), c.built);
  }
}

// Every code, followed by any bits, is its symbol; sixteen ones are no
// code of any table.
TEST(JpegHuffmanTable, EveryCodeDecodesToItsSymbolWhateverFollows) {
  const StandardTables standard = standardTables();
  const struct {
    const char* what;
    JHUFF_TBL table;
    bool dc;
  } tables[] = {
      {"luma DC", standard.dc[0], true},
      {"chroma DC", standard.dc[1], true},
      {"luma AC", standard.ac[0], false},
      {"chroma AC", standard.ac[1], false},
      {"a DC code of every length", oneCodeEachLength({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), true},
      {"an AC code of every length",
       oneCodeEachLength({0x00, 0x01, 0x11, 0xF0, 0x02, 0x21, 0x03, 0x31, 0x0A, 0x41, 0x05, 0x51, 0xF1, 0x12, 0x22,
                          0x07}),
       false},
  };
  std::mt19937 random(3);
  for (const auto& c : tables) {
    SCOPED_TRACE(c.what);
    HuffmanTable t;
    ASSERT_TRUE(kmo_jpeg::buildHuffmanTable(c.table, c.dc, t));
    for (const Code& code : codesOf(c.table)) {
      for (int trial = 0; trial < 4; ++trial) {
        const uint64_t after = (uint64_t(random()) << 32 | random()) >> code.length;
        const uint64_t w = uint64_t(code.bits) << (64 - code.length) | (trial == 0 ? 0 : after);
        ASSERT_EQ(kmo_jpeg::decodeSymbol(t, w), code.length << 8 | code.symbol)
            << "code of " << code.length << " bits for symbol " << int(code.symbol);
      }
    }
    EXPECT_EQ(kmo_jpeg::decodeSymbol(t, ~uint64_t(0)), -1);
    EXPECT_EQ(kmo_jpeg::decodeSymbol(t, uint64_t(0xFFFF) << 48), -1);
  }
}

// A written block: where its codes end, and each coefficient put.
struct WrittenBlock {
  int dc = 0;
  std::vector<std::pair<int, int>> coefficients;  // (position in coding order, value)
  uint64_t end = 0;
};

// Blocks of random codes of the tables: a DC difference, then AC codes up
// to an end of block or to the last coefficient.
std::vector<WrittenBlock> writeBlocks(const JHUFF_TBL& dcTable, const JHUFF_TBL& acTable, int count,
                                      unsigned seed, BitWriter& out) {
  std::mt19937 random(seed);
  const std::vector<Code> dcCodes = codesOf(dcTable), acCodes = codesOf(acTable);
  std::vector<WrittenBlock> blocks;
  for (int n = 0; n < count; ++n) {
    WrittenBlock b;
    const Code& dc = dcCodes[random() % dcCodes.size()];
    b.dc = randomValueOfSize(random, dc.symbol);
    out.put(dc.bits, dc.length);
    out.put(extraBitsOf(b.dc).second, dc.symbol);
    int k = 1;
    while (k < 64) {
      const Code& ac = acCodes[random() % acCodes.size()];
      const int run = ac.symbol >> 4, s = ac.symbol & 15;
      if (s == 0 && run != 15) {
        out.put(ac.bits, ac.length);
        break;
      }
      if (s == 0) {
        if (k + 16 > 63) continue;
        out.put(ac.bits, ac.length);
        k += 16;
        continue;
      }
      if (k + run > 63) continue;
      const int value = randomValueOfSize(random, s);
      out.put(ac.bits, ac.length);
      out.put(extraBitsOf(value).second, s);
      k += run;
      b.coefficients.push_back({k, value});
      ++k;
    }
    b.end = out.bits;
    blocks.push_back(b);
  }
  return blocks;
}

// Blocks read code by code give their differences and coefficients; walked
// without their values they end where they were written.
TEST(JpegHuffmanTable, BlocksReadAndWalkedEndWhereTheyWereWritten) {
  const StandardTables standard = standardTables();
  const JHUFF_TBL longDc = oneCodeEachLength({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  const JHUFF_TBL longAc = oneCodeEachLength(
      {0x00, 0x01, 0x11, 0xF0, 0x02, 0x21, 0x03, 0x31, 0x0A, 0x41, 0x05, 0x51, 0xF1, 0x12, 0x22, 0x07});
  // Small differences under the longest codes, past the look-up.
  const JHUFF_TBL longSmallDc = oneCodeEachLength({15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
  // A table without an end of block: every block runs to its last
  // coefficient.
  const JHUFF_TBL noEnd = tableOf({0, 2, 1}, {0x01, 0x13, 0xF0});
  const struct {
    const char* what;
    const JHUFF_TBL* dc;
    const JHUFF_TBL* ac;
  } pairs[] = {
      {"luma", &standard.dc[0], &standard.ac[0]},
      {"chroma", &standard.dc[1], &standard.ac[1]},
      {"codes of every length", &longDc, &longAc},
      {"small differences of long codes", &longSmallDc, &longAc},
      {"no end of block", &standard.dc[0], &noEnd},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.what);
    HuffmanTable dc, ac;
    ASSERT_TRUE(kmo_jpeg::buildHuffmanTable(*p.dc, true, dc));
    ASSERT_TRUE(kmo_jpeg::buildHuffmanTable(*p.ac, false, ac));
    BitWriter w;
    const std::vector<WrittenBlock> blocks = writeBlocks(*p.dc, *p.ac, 300, 11, w);
    const std::vector<uint8_t> bytes = w.padded();

    Reader read = readerAt(bytes), walked = readerAt(bytes);
    uint64_t start = 0;
    for (size_t n = 0; n < blocks.size(); ++n) {
      SCOPED_TRACE("block " + std::to_string(n) + " from bit " + std::to_string(start));
      const WrittenBlock& b = blocks[n];
      int diff = 12345;
      ASSERT_TRUE(kmo_jpeg::readDcDifference(dc, read, diff));
      EXPECT_EQ(diff, b.dc);
      std::vector<std::pair<int, int>> got;
      int k = 1;
      int result = 1;
      while (k < 64) {
        if (read.count < 32) read.top_up();
        result = kmo_jpeg::readAcCode(ac, read, k, [&](int at, int value) { got.push_back({at, value}); });
        if (result <= 0) break;
      }
      EXPECT_EQ(result, b.coefficients.empty() || b.coefficients.back().first < 63 ? 0 : 1);
      EXPECT_EQ(got, b.coefficients);
      ASSERT_EQ(read.pos(), b.end);

      ASSERT_TRUE(kmo_jpeg::readDcDifference(dc, walked, diff));
      EXPECT_EQ(diff, b.dc);
      ASSERT_TRUE(kmo_jpeg::walkAcCodes(ac, walked, 1));
      ASSERT_EQ(walked.pos(), b.end);
      start = b.end;
    }
  }
}

// Bits that start no code stop every reader: sixteen ones are no code of
// a table, and the readers say so.
TEST(JpegHuffmanTable, BitsThatStartNoCodeStopTheReaders) {
  const StandardTables standard = standardTables();
  HuffmanTable dc, ac;
  ASSERT_TRUE(kmo_jpeg::buildHuffmanTable(standard.dc[0], true, dc));
  ASSERT_TRUE(kmo_jpeg::buildHuffmanTable(standard.ac[0], false, ac));
  const std::vector<uint8_t> ones(80, 0xFF);
  Reader r = readerAt(ones);
  int diff = 0;
  EXPECT_FALSE(kmo_jpeg::readDcDifference(dc, r, diff));
  r = readerAt(ones);
  int k = 1;
  bool put = false;
  EXPECT_EQ(kmo_jpeg::readAcCode(ac, r, k, [&](int, int) { put = true; }), -1);
  EXPECT_FALSE(put);
  EXPECT_EQ(k, 1);
  r = readerAt(ones);
  EXPECT_FALSE(kmo_jpeg::walkAcCodes(ac, r, 1));

  // Good codes first, then the bad bits: the walk stops at them too.
  BitWriter w;
  const Code value = codesOf(standard.ac[0])[1];  // symbol 0x02: two extra bits
  ASSERT_EQ(value.symbol, 0x02);
  w.put(value.bits, value.length);
  w.put(3, 2);
  w.put(0xFFFF, 16);
  std::vector<uint8_t> bytes = w.padded();
  std::fill(bytes.begin() + long(w.bytes.size()), bytes.end(), 0xFF);
  r = readerAt(bytes);
  EXPECT_FALSE(kmo_jpeg::walkAcCodes(ac, r, 1));
}

// The AC look-up of every twelve bits, as its bits describe it: a code and
// its extra bits within the twelve give the bits used, the run, the advance
// of the position (the run and one for a value, sixteen for a run of
// sixteen, 64 for the end of the block) and the value; a code whose extra
// bits pass them gives its length and the count of its extra bits; no
// code of twelve bits or fewer gives 0. A DC look-up holds the bits used
// and the difference.
TEST(JpegHuffmanTable, LookUpsOfEveryTwelveBitsDescribeTheirCode) {
  const StandardTables standard = standardTables();
  const JHUFF_TBL longAc = oneCodeEachLength(
      {0x00, 0x01, 0x11, 0xF0, 0x02, 0x21, 0x03, 0x31, 0x0A, 0x41, 0x05, 0x51, 0xF1, 0x12, 0x22, 0x07});
  const JHUFF_TBL longDc = oneCodeEachLength({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  const struct {
    const char* what;
    JHUFF_TBL table;
    bool dc;
  } tables[] = {{"luma AC", standard.ac[0], false}, {"chroma AC", standard.ac[1], false},
                {"AC of every length", longAc, false}, {"luma DC", standard.dc[0], true},
                {"DC of every length", longDc, true}};
  for (const auto& c : tables) {
    SCOPED_TRACE(c.what);
    HuffmanTable t;
    ASSERT_TRUE(kmo_jpeg::buildHuffmanTable(c.table, c.dc, t));
    const std::vector<Code> codes = codesOf(c.table);
    int fitting = 0, passing = 0, none = 0;
    for (uint32_t bits = 0; bits < (1u << kFastBits); ++bits) {
      const Code* found = nullptr;
      for (const Code& code : codes)
        if (code.length <= kFastBits && (bits >> (kFastBits - code.length)) == code.bits) found = &code;
      const uint32_t v = t.value[bits];
      SCOPED_TRACE("bits " + std::to_string(bits));
      if (!found) {
        ++none;
        ASSERT_EQ(v, 0u);
        ASSERT_EQ(t.fast[bits], 0);
        continue;
      }
      ASSERT_EQ(t.fast[bits], found->length << 8 | found->symbol);
      const int run = found->symbol >> 4, s = found->symbol & 15;
      const int extraFrom = kFastBits - found->length;  // extra bits left inside the twelve
      if (c.dc) {
        if (found->length + found->symbol > kFastBits) {
          ++passing;
          ASSERT_EQ(v, 0u);
          continue;
        }
        ++fitting;
        const uint32_t extra = (bits & ((1u << extraFrom) - 1)) >> (extraFrom - found->symbol);
        const int diff = found->symbol
                             ? kmo_jpeg::extendBits(uint64_t(extra) << (64 - found->symbol), found->symbol)
                             : 0;
        ASSERT_EQ(v & 31, uint32_t(found->length + found->symbol));
        ASSERT_EQ(int16_t(v >> 16), diff);
        continue;
      }
      const int advance = s ? run + 1 : run == 15 ? 16 : 64;
      if (found->length + s > kFastBits) {
        ++passing;
        ASSERT_EQ(v & 15, uint32_t(found->length));
        ASSERT_TRUE(v & 16);
        ASSERT_EQ((v >> 16) & 15, uint32_t(s));
      } else {
        ++fitting;
        const uint32_t extra = s ? (bits & ((1u << extraFrom) - 1)) >> (extraFrom - s) : 0;
        const int value = s ? kmo_jpeg::extendBits(uint64_t(extra) << (64 - s), s) : 0;
        ASSERT_EQ(v & 15, uint32_t(found->length + s));
        ASSERT_FALSE(v & 16);
        ASSERT_EQ(int16_t(v >> 16), value);
      }
      ASSERT_EQ((v >> 5) & 15, uint32_t(run));
      ASSERT_EQ((v >> 9) & 127, uint32_t(advance));
    }
    EXPECT_GT(fitting, 0);
    EXPECT_GT(passing, 0);
    if (c.table.bits[16]) EXPECT_GT(none, 0);
  }
}

// Walks of hand-made twelve bits: the codes within them up to an end of
// block (64 added to its advance), up to extra bits that pass them, or up
// to a position of 64; none where no code fits.
TEST(JpegHuffmanTable, WalksCountTheCodesWithinTwelveBits) {
  // 00 end of block, 01 one extra bit, 100 sixteen zeros, 101 run 1 and one
  // extra bit, 110 ten extra bits, 1110 run 2 and one extra bit, 11110
  // five extra bits, 1111100000000000 run 3 and two extra bits.
  const JHUFF_TBL table = tableOf({0, 2, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                  {0x00, 0x01, 0xF0, 0x11, 0x0A, 0x21, 0x05, 0x32});
  // 0 sixteen zeros, 10 end of block: four runs reach 64 within the bits.
  const JHUFF_TBL shortRuns = tableOf({1, 1}, {0xF0, 0x00});
  HuffmanTable t, runs;
  ASSERT_TRUE(kmo_jpeg::buildHuffmanTable(table, false, t));
  ASSERT_TRUE(kmo_jpeg::buildHuffmanTable(shortRuns, false, runs));
  const auto walk = [](int used, int advance, int before) {
    return uint32_t(used) | uint32_t(advance) << 8 | uint32_t(before) << 24;
  };
  const struct {
    const HuffmanTable* table;
    const char* bits;
    uint32_t walk;
  } cases[] = {
      {&t, "000000000000", walk(2, 64, 0)},              // the end of the block at once
      {&t, "011000000000", walk(5, 65, 1)},              // a value, then the end
      {&t, "011011000000", walk(8, 66, 2)},              // two values, then the end
      {&t, "101100000000", walk(6, 66, 2)},              // run 1 and a value, then the end
      {&t, "100100100100", walk(12, 64, 48)},            // four runs of sixteen fill the bits
      {&t, "100100100000", walk(11, 112, 48)},           // three runs, then the end
      {&t, "110000000000", walk(13, 1, 0)},              // ten extra bits pass the twelve
      {&t, "011111100000", walk(13, 2, 1)},              // a value, then five extra bits past them
      {&t, "111011111000", walk(15, 4, 3)},              // two values, the second's extra bits past them
      {&t, "111011111100", walk(5, 3, 0)},               // then a code past the look-up
      {&t, "111110000000", uint32_t(kmo_jpeg::kNoWalk) << 24},  // no code fits
      {&runs, "000000000000", walk(4, 64, 48)},          // four runs reach 64 before the bits end
      {&runs, "001000000000", walk(4, 96, 32)},          // two runs, then the end
      {&runs, "010000000000", walk(3, 80, 16)},
      {&runs, "101010101010", walk(2, 64, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    const uint32_t bits = uint32_t(std::stoul(c.bits, nullptr, 2));
    EXPECT_EQ(c.table->walk[bits], c.walk);
  }
}

// A component's table is built once for every component that names it, DC
// and AC apart; a missing table, a number out of range or a table that does
// not build gives -1 and leaves the built tables as they were.
TEST(JpegHuffmanTable, ComponentTablesAreBuiltOnceAndMissingOnesRefused) {
  const StandardTables standard = standardTables();
  JHUFF_TBL dc0 = standard.dc[0], ac0 = standard.ac[0], ac1 = standard.ac[1];
  JHUFF_TBL bad = tableOf({2}, {0, 1});
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.dc_huff_tbl_ptrs[0] = &dc0;
  cinfo.ac_huff_tbl_ptrs[0] = &ac0;
  cinfo.ac_huff_tbl_ptrs[1] = &ac1;
  cinfo.dc_huff_tbl_ptrs[3] = &bad;
  int built[2][NUM_HUFF_TBLS];
  std::memset(built, -1, sizeof built);
  std::vector<HuffmanTable> tables;
  jpeg_component_info luma, chroma;
  std::memset(&luma, 0, sizeof luma);
  std::memset(&chroma, 0, sizeof chroma);
  chroma.ac_tbl_no = 1;

  EXPECT_EQ(kmo_jpeg::componentTable(cinfo, luma, false, built, tables), 0);
  EXPECT_EQ(kmo_jpeg::componentTable(cinfo, luma, true, built, tables), 1);
  EXPECT_EQ(kmo_jpeg::componentTable(cinfo, chroma, false, built, tables), 0);
  EXPECT_EQ(kmo_jpeg::componentTable(cinfo, chroma, true, built, tables), 2);
  EXPECT_EQ(kmo_jpeg::componentTable(cinfo, luma, true, built, tables), 1);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(built[0][0], 0);
  EXPECT_EQ(built[1][0], 1);
  EXPECT_EQ(built[1][1], 2);
  // Each holds its own table's codes.
  EXPECT_EQ(kmo_jpeg::decodeSymbol(tables[0], 0), 2 << 8 | standard.dc[0].huffval[0]);
  EXPECT_EQ(kmo_jpeg::decodeSymbol(tables[1], 0), 2 << 8 | standard.ac[0].huffval[0]);
  EXPECT_EQ(kmo_jpeg::decodeSymbol(tables[2], 0), 2 << 8 | standard.ac[1].huffval[0]);

  const struct {
    const char* what;
    int dcNo, acNo;
    bool ac;
  } refused[] = {
      {"a DC table the stream lacks", 1, 0, false},
      {"an AC table the stream lacks", 0, 2, true},
      {"a negative number", -1, 0, false},
      {"a number past the tables", 0, NUM_HUFF_TBLS, true},
      {"a table that does not build", 3, 0, false},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    jpeg_component_info info;
    std::memset(&info, 0, sizeof info);
    info.dc_tbl_no = c.dcNo;
    info.ac_tbl_no = c.acNo;
    EXPECT_EQ(kmo_jpeg::componentTable(cinfo, info, c.ac, built, tables), -1);
    EXPECT_EQ(tables.size(), 3u);
  }
  EXPECT_EQ(built[0][3], -1);
  EXPECT_EQ(built[0][1], -1);
}

}  // namespace jpeg_huffman_table_test
