#include "rawlib/decoders/bit_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/scratch.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using kmo::test::HuffmanDefinition;
using kmo::test::HuffmanWriter;
using kmo::test::LoaderFixture;
using kmo::test::MsbBitWriter;

struct Reader {
  LoaderFixture fx;
  explicit Reader(std::vector<uint8_t> bytes, bool stuffing = false) {
    fx.file(std::move(bytes));
    fx.attach();
    fx.corvid().unpacker_data.ff_stuffing = stuffing;
    fx.corvid().getbithuff(-1, nullptr);
  }
  unsigned bits(int n) { return fx.corvid().getbithuff(n, nullptr); }
  const corvid_bitreader_state_t& state() { return fx.corvid().decoder_scratch->getbits; }
};

TEST(GetBitHuff, ReadsMostSignificantBitFirst) {
  MsbBitWriter w;
  const int widths[] = {1, 7, 12, 25, 3, 16, 9};
  const unsigned values[] = {1, 0x55, 0xABC, 0x1234567, 5, 0xFFFF, 0x101};
  for (int i = 0; i < 7; i++) w.put(values[i], widths[i]);
  w.flush(false);
  Reader r(w.bytes());
  for (int i = 0; i < 7; i++) EXPECT_EQ(r.bits(widths[i]), values[i]) << i;
  EXPECT_EQ(r.fx.corvid().unpacker_data.data_error_count, 0);
}

TEST(GetBitHuff, OutOfRangeCountsReturnZeroAndKeepTheState) {
  Reader r({0xA5, 0x5A, 0xFF, 0x00});
  EXPECT_EQ(r.bits(4), 0xAu);
  const auto before = r.state();
  EXPECT_EQ(r.bits(26), 0u);
  EXPECT_EQ(r.bits(0), 0u);
  // A count of 0 with a table does not consult it.
  EXPECT_EQ(r.fx.corvid().getbithuff(0, nullptr), 0u);
  EXPECT_EQ(r.state().bits_left, before.bits_left);
  EXPECT_EQ(r.state().bit_buffer, before.bit_buffer);
  EXPECT_EQ(r.bits(8), 0x55u);
}

TEST(GetBitHuff, StuffedFFAndMarkers) {
  Reader r({0xFF, 0x00, 0x12, 0xFF, 0xD9, 0x34}, true);
  EXPECT_EQ(r.bits(8), 0xFFu);
  EXPECT_EQ(r.bits(8), 0x12u);
  // The marker stops the reader: zero bits follow, the first over-read is a
  // counted data error (the stream is not at its end).
  EXPECT_EQ(r.bits(8), 0u);
  EXPECT_EQ(r.state().marker_stop, 1);
  EXPECT_EQ(r.fx.corvid().unpacker_data.data_error_count, 1);
  EXPECT_EQ(r.bits(8), 0u);
  EXPECT_EQ(r.fx.corvid().unpacker_data.data_error_count, 1);
  // A reset starts again at the stream position (after the marker).
  r.fx.corvid().getbithuff(-1, nullptr);
  EXPECT_EQ(r.bits(8), 0x34u);
}

TEST(GetBitHuff, OverReadAtTheEndOfTheStreamIsEndOfData) {
  Reader r({0xC3});
  EXPECT_EQ(r.bits(4), 0xCu);
  EXPECT_EQ(r.bits(3), 1u);
  try {
    r.bits(2);
    FAIL() << "no error";
  } catch (Corvid_exceptions e) {
    EXPECT_EQ(e, CORVID_EXC_END_OF_DATA);
  }
}

TEST(MakeDecoder, CanonicalTablesFromCountDefinitions) {
  LoaderFixture fx;
  Corvid& c = fx.corvid();
  const unsigned char none[16] = {};
  unsigned short* t = c.make_decoder(none);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 0);
  c.free(t);

  const unsigned char one[17] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
  const unsigned char* p = one;
  t = c.make_decoder_ref(&p);
  EXPECT_EQ(p, one + 17);
  EXPECT_EQ(t[0], 1);
  EXPECT_EQ(t[1], 0x0105);
  EXPECT_EQ(t[2], 0);
  c.free(t);

  // Over-full counts never write past the table.
  const unsigned char over[16 + 6] = {3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  t = c.make_decoder(over);
  EXPECT_EQ(t[0], 2);
  EXPECT_EQ(t[1], 0x0101);
  EXPECT_EQ(t[3], 0x0102);
  EXPECT_EQ(t[4], 0x0102);  // the later codes find no room left
  c.free(t);

  // A definition whose symbols reach past the given end is refused.
  p = one;
  EXPECT_EQ(c.make_decoder_ref(&p, one + 16), nullptr);
  EXPECT_EQ(p, one);
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(MakeDecoder, SymbolsDecodeWithTheirCodeLengths) {
  HuffmanDefinition d;
  d.counts = {0, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  d.symbols = {7, 3, 11, 0, 200};
  HuffmanWriter w(d);
  MsbBitWriter out;
  const int seq[] = {200, 7, 0, 11, 3, 3, 200};
  for (int s : seq) w.put(out, s);
  out.put(0xA, 4);
  out.flush(false);
  Reader r(out.bytes());
  const auto bytes = d.bytes();
  unsigned short* t = r.fx.corvid().make_decoder(bytes.data());
  for (int s : seq) EXPECT_EQ(r.fx.corvid().getbithuff(t[0], t + 1), (unsigned)s);
  EXPECT_EQ(r.bits(4), 0xAu);
}

TEST(UnitBits, LittleEndianUnitsReadFromTheTop) {
  // Units of 16 bits: bytes 34 12 form the word 0x1234, read from its top bit down.
  LoaderFixture fx;
  fx.file({0x34, 0x12, 0x78, 0x56});
  fx.attach();
  corvid_bits::unit_bits<corvid_bits::stream_units> b16({fx.corvid().internal_data.input, 2, true});
  EXPECT_EQ(b16.take(4), 0x1u);
  EXPECT_EQ(b16.take(12), 0x234u);
  EXPECT_EQ(b16.take(8), 0x56u);
  EXPECT_FALSE(b16.past_end());
  // Past the end the buffer fills with zeros.
  EXPECT_EQ(b16.take(16), 0x7800u);
  EXPECT_TRUE(b16.past_end());
}

TEST(Ph1BitHuff, ReadsAcrossWordsInFileByteOrderAndKeepsItsOwnState) {
  // Big-endian words 0x12345678 0x9ABCDEF0; the little-endian file reverses
  // each word's bytes and must give the same bits.
  for (const bool little : {false, true}) {
    std::vector<uint8_t> bytes = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    if (little) {
      std::reverse(bytes.begin(), bytes.begin() + 4);
      std::reverse(bytes.begin() + 4, bytes.end());
    }
    LoaderFixture fx;
    fx.file(bytes);
    fx.attach();
    Corvid& c = fx.corvid();
    c.unpacker_data.byte_order = little ? 0x4949 : 0x4D4D;
    c.ph1_bithuff(-1, nullptr);
    EXPECT_EQ(c.ph1_bithuff(0, nullptr), 0);
    EXPECT_EQ(c.ph1_bithuff(4, nullptr), 0x1);
    EXPECT_EQ(c.ph1_bithuff(24, nullptr), 0x234567);
    // 4 bits left in the buffer; 12 more need the second word.
    EXPECT_EQ(c.ph1_bithuff(12, nullptr), 0x89A);
    EXPECT_EQ(c.decoder_scratch->ph1_bit_count, 24);
    EXPECT_EQ(c.decoder_scratch->getbits.bits_left, 0);
    // A table entry gives the symbol and consumes only its code length.
    std::vector<unsigned short> table(256);
    table[0xBC] = 3 << 8 | 42;
    EXPECT_EQ(c.ph1_bithuff(8, table.data()), 42);
    EXPECT_EQ(c.ph1_bithuff(5, nullptr), 0x1C);  // 0xBC's low 5 bits
    c.ph1_bithuff(-1, nullptr);
    EXPECT_EQ(c.decoder_scratch->ph1_bit_count, 0);
  }
}

}  // namespace
