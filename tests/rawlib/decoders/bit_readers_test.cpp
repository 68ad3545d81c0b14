#include "rawlib/decoders/bit_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"
#include "rawlib/decoders/scratch.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using corvid_bits::byte_span;
using corvid_bits::end_of_data;
using corvid_bits::msb_bits;
using kmo::test::HuffmanDefinition;
using kmo::test::HuffmanWriter;
using kmo::test::LoaderFixture;
using kmo::test::LsbBitWriter;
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

// A code of five symbols in codes of 2 to 4 bits, and a run of them that
// uses every length.
HuffmanDefinition fiveSymbolCode() {
  HuffmanDefinition d;
  d.counts = {0, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  d.symbols = {7, 3, 11, 0, 200};
  return d;
}
const int kFiveSymbolRun[] = {200, 7, 0, 11, 3, 3, 200};

TEST(MakeDecoder, SymbolsDecodeWithTheirCodeLengths) {
  const HuffmanDefinition d = fiveSymbolCode();
  HuffmanWriter w(d);
  MsbBitWriter out;
  const auto& seq = kFiveSymbolRun;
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

// ---- the family's readers over bytes in memory ----

// A span handed out in chunks of `chunk` bytes, so that every refill meets
// a chunk edge at a different place.
struct Chunked {
  const std::vector<uint8_t>* bytes;
  size_t chunk;
  size_t at = 0;
  static bool next(byte_span& s, void* ctx) {
    Chunked& self = *static_cast<Chunked*>(ctx);
    if (self.at >= self.bytes->size()) return false;
    const size_t n = std::min(self.chunk, self.bytes->size() - self.at);
    s.p = self.bytes->data() + self.at;
    s.end = s.p + n;
    self.at += n;
    return true;
  }
  byte_span span() {
    byte_span s;
    s.next = &Chunked::next;
    s.ctx = this;
    return s;
  }
};

struct Field {
  uint32_t value;
  int width;
};

std::vector<Field> random_fields(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::vector<Field> fields;
  for (int i = 0; i < count; i++) {
    const int w = 1 + (int)(rng() % 32);
    fields.push_back({(uint32_t)(w == 32 ? rng() : rng() & ((1u << w) - 1)), w});
  }
  return fields;
}

TEST(MsbBits, KnownPatternsReadBackAcrossEveryChunkEdge) {
  const std::vector<Field> fields = random_fields(7, 400);
  for (const bool stuffed : {false, true}) {
    MsbBitWriter w(stuffed);
    for (const Field& f : fields) w.put(f.value, f.width);
    w.flush(false);
    // Whole span, then chunks of 1 to 9 bytes (refills end at every byte
    // offset of the eight-byte load).
    for (size_t chunk = 0; chunk <= 9; chunk++) {
      SCOPED_TRACE(testing::Message() << "stuffed " << stuffed << " chunk " << chunk);
      Chunked source{&w.bytes(), chunk};
      end_of_data end;
      corvid_bits::jpeg_bytes fmt;
      fmt.stuffed = stuffed;
      msb_bits<corvid_bits::jpeg_bytes> r(
          chunk ? source.span() : byte_span(w.bytes().data(), w.bytes().size()), fmt, &end);
      for (size_t i = 0; i < fields.size(); i++) ASSERT_EQ(r.get(fields[i].width), fields[i].value) << i;
      EXPECT_FALSE(r.past_end());
      EXPECT_EQ(end.count, 0);
    }
  }
}

TEST(MsbBits, JpegMarkerEndsTheDataWithZeroBitsAndOneError) {
  // FF 00 is a data FF; FF D9 is a marker: the bytes after it are not data.
  const std::vector<uint8_t> bytes = {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD9, 0x56, 0x78};
  for (size_t chunk : {0, 1, 2, 3}) {
    SCOPED_TRACE(chunk);
    Chunked source{&bytes, chunk};
    end_of_data end;
    msb_bits<corvid_bits::jpeg_bytes> r(chunk ? source.span() : byte_span(bytes.data(), bytes.size()),
                                        corvid_bits::jpeg_bytes(), &end);
    EXPECT_EQ(r.get(8), 0x12u);
    EXPECT_EQ(r.get(12), 0xFF3u);
    EXPECT_EQ(end.count, 0);
    EXPECT_EQ(r.get(8), 0x40u);  // 4 data bits, then made-up zeros
    EXPECT_TRUE(r.past_end());
    EXPECT_TRUE(r.fmt.marker);
    EXPECT_EQ(r.fmt.marker_bytes, 2);
    EXPECT_EQ(r.get(16), 0u);
    EXPECT_EQ(end.count, 1);
  }
  // Without stuffing the same bytes are plain data.
  corvid_bits::jpeg_bytes plain;
  plain.stuffed = false;
  msb_bits<corvid_bits::jpeg_bytes> r(byte_span(bytes.data(), bytes.size()), plain);
  EXPECT_EQ(r.get(32), 0x12FF0034u);
  EXPECT_EQ(r.get(32), 0xFFD95678u);
  EXPECT_FALSE(r.past_end());
}

TEST(MsbBits, EndOfDataGivesZeroBitsAndCountsOnce) {
  const std::vector<uint8_t> bytes = {0xA5};
  end_of_data end;
  int reported = 0;
  end.report = [](void* ctx) { ++*static_cast<int*>(ctx); };
  end.ctx = &reported;
  msb_bits<corvid_bits::be_bytes> r(byte_span(bytes.data(), bytes.size()), corvid_bits::be_bytes(), &end);
  EXPECT_EQ(r.get(4), 0xAu);
  // Reading only what the data hold is not an over-read, even when a read
  // looks at the last bit.
  EXPECT_EQ(r.peek(4), 0x5u);
  EXPECT_FALSE(r.past_end());
  EXPECT_EQ(r.get(6), 0x14u);
  EXPECT_TRUE(r.past_end());
  EXPECT_EQ(r.get(32), 0u);
  EXPECT_EQ(r.get(32), 0u);
  EXPECT_EQ(end.count, 1);
  EXPECT_EQ(reported, 1);
  // A run of zeros with no one bit after it cannot end.
  msb_bits<corvid_bits::be_bytes> z(byte_span(bytes.data(), bytes.size()));
  EXPECT_EQ(z.zeros(), 0u);  // 1
  EXPECT_EQ(z.zeros(), 1u);  // 01
  EXPECT_EQ(z.zeros(), 2u);  // 001
  EXPECT_EQ(z.zeros(), 1u);  // 01 (the last bit)
  EXPECT_FALSE(z.past_end());
  EXPECT_EQ(z.zeros(), decltype(z)::kNoOne);
  EXPECT_TRUE(z.past_end());
}

TEST(MsbBits, OverReadCountsOnlyConsumedBitsPastTheEnd) {
  const std::vector<uint8_t> bytes = {0xAB, 0xCD};
  msb_bits<corvid_bits::be_bytes> r(byte_span(bytes.data(), bytes.size()));
  EXPECT_EQ(r.get(4), 0xAu);
  // A look past the end (as a table decoder's window takes) consumes none.
  EXPECT_EQ(r.peek(16), 0xBCD0u);
  EXPECT_TRUE(r.past_end());
  EXPECT_FALSE(r.over_read());
  r.skip(12);
  EXPECT_FALSE(r.over_read());
  // Repeated refills past the end keep the count of data bits left.
  EXPECT_EQ(r.peek(32), 0u);
  EXPECT_FALSE(r.over_read());
  r.skip(1);
  EXPECT_TRUE(r.over_read());
  // Two refills past the end with data bits still pending.
  const std::vector<uint8_t> eight(8, 0x5A);
  msb_bits<corvid_bits::be_bytes> q(byte_span(eight.data(), eight.size()));
  q.get(8);
  q.need(57);  // 56 data bits pending
  q.skip(8);
  q.need(57);  // 48 data bits pending
  EXPECT_FALSE(q.over_read());
  EXPECT_EQ(q.get(24), 0x5A5A5Au);
  EXPECT_EQ(q.get(24), 0x5A5A5Au);
  EXPECT_FALSE(q.over_read());
  EXPECT_EQ(q.get(1), 0u);
  EXPECT_TRUE(q.over_read());
}

TEST(MsbBits, ZerosUpToALimit) {
  // 0000 0001 | 0000 0000 | 0100 0000
  const std::vector<uint8_t> bytes = {0x01, 0x00, 0x40};
  struct Case {
    int limit;
    bool limited;
    int zeros;
    uint32_t next4;  // the four bits after the read
  };
  const Case cases[] = {
      {0, true, 0, 0x0}, {3, true, 3, 0x0}, {7, true, 7, 0x8}, {8, false, 7, 0x0}, {64, false, 7, 0x0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    msb_bits<corvid_bits::be_bytes> r(byte_span(bytes.data(), bytes.size()));
    int z = -1;
    EXPECT_EQ(r.zeros_upto(c.limit, z), c.limited);
    EXPECT_EQ(z, c.zeros);
    EXPECT_EQ(r.peek(4), c.next4);
    EXPECT_FALSE(r.past_end());
  }
  // The second one bit sits after nine more zeros; past it only zeros remain.
  msb_bits<corvid_bits::be_bytes> r(byte_span(bytes.data(), bytes.size()));
  int z = 0;
  EXPECT_FALSE(r.zeros_upto(64, z));
  EXPECT_FALSE(r.zeros_upto(64, z));
  EXPECT_EQ(z, 9);
  EXPECT_FALSE(r.past_end());
  EXPECT_TRUE(r.zeros_upto(1000, z));
  EXPECT_EQ(z, 1000);
  EXPECT_TRUE(r.past_end());
}

TEST(LsbBits, LittleEndianUnitsFromTheBottom) {
  const std::vector<Field> fields = random_fields(11, 200);
  LsbBitWriter w;
  for (const Field& f : fields) w.put(f.value, f.width);
  w.flush();
  for (const int unit : {1, 2, 4}) {
    SCOPED_TRACE(unit);
    std::vector<uint8_t> bytes = w.bytes();
    bytes.resize((bytes.size() + unit - 1) / unit * unit);
    corvid_bits::units fmt;
    fmt.bytes = unit;
    fmt.little = true;
    end_of_data end;
    corvid_bits::lsb_bits<corvid_bits::units> r(byte_span(bytes.data(), bytes.size()), fmt, &end);
    for (size_t i = 0; i < fields.size(); i++) ASSERT_EQ(r.get(fields[i].width), fields[i].value) << i;
    EXPECT_EQ(end.count, 0);
    r.get(32);
    r.get(32);
    EXPECT_TRUE(r.past_end());
    EXPECT_EQ(end.count, 1);
  }
}

TEST(MsbBits, ReversedBytesAndBigEndianUnits) {
  const std::vector<uint8_t> bytes = {0x01, 0x80, 0x12, 0x34};
  msb_bits<corvid_bits::reversed_bytes> rev(byte_span(bytes.data(), bytes.size()));
  EXPECT_EQ(rev.get(16), 0x8001u);
  EXPECT_EQ(rev.get(8), 0x48u);
  corvid_bits::units words;
  words.bytes = 2;
  words.little = true;
  msb_bits<corvid_bits::units> le(byte_span(bytes.data(), bytes.size()), words);
  EXPECT_EQ(le.get(16), 0x8001u);
  EXPECT_EQ(le.get(4), 0x3u);
  words.little = false;
  msb_bits<corvid_bits::units> be(byte_span(bytes.data(), bytes.size()), words);
  EXPECT_EQ(be.get(32), 0x01801234u);
}

// Bytes stored least significant bit first read back the fields written
// most significant first, through the eight-byte load and the byte at a
// time alike.
TEST(MsbBits, ReversedBytesReadBackAcrossEveryChunkEdge) {
  const std::vector<Field> fields = random_fields(11, 300);
  MsbBitWriter w(false);
  for (const Field& f : fields) w.put(f.value, f.width);
  w.flush(false);
  std::vector<uint8_t> stored = w.bytes();
  for (uint8_t& b : stored) b = corvid_bits::reverse_bits(b);
  for (size_t chunk = 0; chunk <= 9; chunk++) {
    SCOPED_TRACE(testing::Message() << "chunk " << chunk);
    Chunked source{&stored, chunk};
    msb_bits<corvid_bits::reversed_bytes> r(chunk ? source.span() : byte_span(stored.data(), stored.size()));
    for (size_t i = 0; i < fields.size(); i++) ASSERT_EQ(r.get(fields[i].width), fields[i].value) << i;
    EXPECT_FALSE(r.past_end());
  }
}

// Pages of 16 bytes read from the top bit of their little-endian 128-bit
// number down: the fields written most significant first come back from
// every whole page, the last one included; a page the data end inside, and
// everything after, reads as zero bits.
TEST(MsbBits, PagesReadBackWholeAndAPartPageReadsZero) {
  const std::vector<Field> fields = random_fields(23, 100);
  MsbBitWriter w(false);
  int bits = 0;
  for (const Field& f : fields) w.put(f.value, f.width), bits += f.width;
  const int pages = (bits + 127) / 128;
  for (int pad = bits; pad < pages * 128; pad++) w.put(0, 1);
  w.flush(false);
  const std::vector<uint8_t>& stream = w.bytes();
  ASSERT_EQ(stream.size(), (size_t)pages * 16);
  for (const size_t tail : {0, 8, 15}) {
    SCOPED_TRACE(testing::Message() << tail << " bytes past the last page");
    std::vector<uint8_t> stored(stream.size() + tail, 0xFF);
    for (size_t i = 0; i < stream.size(); i++) stored[i / 16 * 16 + 15 - i % 16] = stream[i];
    msb_bits<corvid_bits::page_bytes> r(byte_span(stored.data(), stored.size()));
    for (size_t i = 0; i < fields.size(); i++) ASSERT_EQ(r.get(fields[i].width), fields[i].value) << i;
    r.get(pages * 128 - bits);
    EXPECT_FALSE(r.past_end());
    EXPECT_EQ(r.get(32), 0u);
    EXPECT_TRUE(r.past_end());
  }
}

// ---- the fast session of the JPEG-style reader ----

// A stream that cannot show its bytes in place: the session reads ahead
// into its window.
class ReadingStream : public Corvid_buffer_datastream {
 public:
  using Corvid_buffer_datastream::Corvid_buffer_datastream;
  const unsigned char* bytes_in_place(long long, long long* available) override {
    *available = 0;
    return nullptr;
  }
};

struct Outcome {
  std::vector<unsigned> values;
  unsigned buffer;
  int bits_left, marker_stop, errors;
  long long position;
  int thrown = CORVID_EXC_NONE;
};

// Reads `widths` from the stream, through the session where `fast` says so
// (in groups of at most 32 bits) and the byte-at-a-time reader otherwise.
Outcome read_widths(const std::vector<uint8_t>& bytes, const std::vector<int>& widths, unsigned seed,
                    bool windowed) {
  LoaderFixture fx;
  fx.file(bytes);
  fx.attach();
  Corvid& c = fx.corvid();
  Corvid_abstract_datastream* const own = c.internal_data.input;
  ReadingStream reading(bytes.data(), bytes.size());
  if (windowed) c.internal_data.input = &reading;
  c.unpacker_data.ff_stuffing = 1;
  c.getbithuff(-1, nullptr);
  std::mt19937 rng(seed);
  Outcome o;
  size_t i = 0;
  try {
    while (i < widths.size()) {
      if (seed && rng() % 3 != 0) {
        corvid_bit_session s(c);
        if (s.open()) {
          while (i < widths.size() && s.ready(32)) {
            corvid_fast_bits b = s.take();
            int used = 0;
            while (i < widths.size() && used + widths[i] <= 32) {
              used += widths[i];
              o.values.push_back(b.bits(widths[i++]));
            }
            s.give(b);
            if (rng() % 4 == 0) break;
          }
        }
      }
      if (i < widths.size()) o.values.push_back(c.getbithuff(widths[i++], nullptr));
    }
  } catch (Corvid_exceptions e) {  // a read past the end of the stream
    o.thrown = e;
  }
  const corvid_bitreader_state_t& st = c.decoder_scratch->getbits;
  o.buffer = st.bit_buffer;
  o.bits_left = st.bits_left;
  o.marker_stop = st.marker_stop;
  o.errors = c.unpacker_data.data_error_count;
  o.position = c.internal_data.input->tell();
  c.internal_data.input = own;
  return o;
}

// Bit `bit` of the bytes, most significant first; zero past their end.
uint32_t bit_of(const std::vector<uint8_t>& bytes, uint64_t bit) {
  return bit / 8 < bytes.size() ? (bytes[(size_t)(bit / 8)] >> (7 - bit % 8)) & 1 : 0;
}
uint32_t bits_of(const std::vector<uint8_t>& bytes, uint64_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; i++) v = v << 1 | bit_of(bytes, at + (uint64_t)i);
  return v;
}

// The view reads every bit from any start, zeros past the end, and keeps
// its loads inside the bytes (held at their exact size, so a stray load is
// seen by the sanitizer build); its position counts the bits read.
TEST(BitView, ReadsFromAnyStartAndGivesZerosPastTheEndWithoutLoadingPastIt) {
  std::mt19937 rng(11);
  for (const size_t size : {0, 1, 7, 8, 9, 15, 16, 17, 40}) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = (uint8_t)rng();
    for (const uint64_t start : {0, 1, 7, 8, 13}) {
      if (start > 8 * size) continue;
      SCOPED_TRACE(testing::Message() << "size " << size << " start " << start);
      corvid_bits::bit_view<> v = corvid_bits::bit_view<>::at(bytes.data(), bytes.size(), start);
      uint64_t at = start;
      for (int width = 1; at < 8 * size + 96; width = width % 32 + 1) {
        if (v.count < 32) v.top_up();
        ASSERT_EQ(v.peek(width), bits_of(bytes, at, width)) << "bit " << at;
        v.skip(width);
        at += (uint64_t)width;
        ASSERT_EQ(v.pos(bytes.data()), at);
      }
    }
  }
}

// A loop takes the reader's state into a view and hands it back: the reader
// goes on with the next bits, whichever way the view keeps the bits under
// its pending ones; a view over JPEG bytes refuses eight bytes with a 0xFF.
TEST(BitView, HandsItsStateBackToTheReader) {
  const std::vector<Field> fields = random_fields(5, 300);
  MsbBitWriter w(false);
  for (const Field& f : fields) w.put(f.value, f.width);
  w.flush(false);
  const auto run = [&](auto view_type) {
    using View = decltype(view_type);
    msb_bits<corvid_bits::be_bytes> r(byte_span(w.bytes().data(), w.bytes().size()));
    size_t i = 0;
    while (i < fields.size()) {
      for (int k = 0; k < 3 && i < fields.size(); k++, i++)
        ASSERT_EQ(r.get(fields[i].width), fields[i].value) << i;
      View v = View::of(r);
      for (int k = 0; k < 5 && i < fields.size() && v.has8(); k++, i++) {
        if (v.count < 32) v.fill8();
        ASSERT_EQ(v.peek(fields[i].width), fields[i].value) << i;
        v.skip(fields[i].width);
      }
      v.close(r);
    }
    EXPECT_FALSE(r.past_end());
  };
  run(corvid_bits::bit_view<>());
  run(corvid_bits::bit_view<corvid_bits::be_load, corvid_bits::zeros_below>());

  const std::vector<uint8_t> plain = {1, 2, 3, 4, 5, 6, 7, 8, 0xFF};
  corvid_bits::bit_view<corvid_bits::jpeg_load> j{0, 0, plain.data(), plain.data() + plain.size()};
  EXPECT_TRUE(j.usable());
  j.p++;
  EXPECT_FALSE(j.usable());
}

TEST(BitSession, TakesTurnsWithTheByteAtATimeReaderWithTheSameBitsStateAndPosition) {
  std::mt19937 rng(3);
  for (int trial = 0; trial < 40; trial++) {
    SCOPED_TRACE(trial);
    MsbBitWriter w(true);
    std::vector<int> widths;
    const int n = 50 + (int)(rng() % 400);
    for (int k = 0; k < n; k++) {
      const int width = 1 + (int)(rng() % 25);
      // Many FF bytes: all-one fields.
      w.put(rng() % 3 ? (uint32_t)rng() & ((1u << width) - 1) : (1u << width) - 1, width);
      widths.push_back(width);
    }
    w.flush(true);
    // Half the trials end in a marker and more bytes, the rest at the end of
    // the stream; both are read past.
    if (trial % 2) {
      w.put_byte_raw(0xFF);
      w.put_byte_raw(0xD0 + (uint8_t)(trial % 8));
      for (int k = 0; k < 12; k++) w.put_byte_raw((uint8_t)rng());
    }
    for (int k = 0; k < 6; k++) widths.push_back(1 + (int)(rng() % 25));
    const Outcome want = read_widths(w.bytes(), widths, 0, false);
    for (const bool windowed : {false, true}) {
      const Outcome got = read_widths(w.bytes(), widths, 100 + trial, windowed);
      SCOPED_TRACE(windowed);
      EXPECT_EQ(got.values, want.values);
      EXPECT_EQ(got.buffer, want.buffer);
      EXPECT_EQ(got.bits_left, want.bits_left);
      EXPECT_EQ(got.marker_stop, want.marker_stop);
      EXPECT_EQ(got.errors, want.errors);
      EXPECT_EQ(got.position, want.position);
      EXPECT_EQ(got.thrown, want.thrown);
    }
  }
}

// A stream longer than the session's window: read from a stream that cannot
// show its bytes in place, the session fetches the next chunk and reads on
// as the byte-at-a-time reader does.
TEST(BitSession, ReadsOnPastItsWindowFromAStreamThatCannotShowItsBytes) {
  std::mt19937 rng(7);
  MsbBitWriter w(true);
  std::vector<int> widths;
  size_t bits = 0;
  while (bits < 8 * (corvid_bit_window_t::kChunk + 4096)) {
    const int width = 1 + (int)(rng() % 25);
    w.put((uint32_t)rng() & ((1u << width) - 1), width);
    widths.push_back(width);
    bits += (size_t)width;
  }
  w.flush(true);
  const Outcome want = read_widths(w.bytes(), widths, 0, false);
  const Outcome got = read_widths(w.bytes(), widths, 5, true);
  EXPECT_EQ(got.thrown, want.thrown);
  EXPECT_TRUE(got.values == want.values);
  EXPECT_EQ(got.position, want.position);
  EXPECT_EQ(got.errors, want.errors);

  // One session reads the whole stream at full speed: it stays ready past
  // the first chunk instead of leaving the rest to the slow reader.
  LoaderFixture fx;
  fx.file(w.bytes());
  fx.attach();
  Corvid& c = fx.corvid();
  Corvid_abstract_datastream* const own = c.internal_data.input;
  ReadingStream reading(w.bytes().data(), w.bytes().size());
  c.internal_data.input = &reading;
  c.unpacker_data.ff_stuffing = 1;
  c.getbithuff(-1, nullptr);
  size_t i = 0, wrong = 0;
  {
    corvid_bit_session session(c);
    ASSERT_TRUE(session.open());
    while (i < widths.size() && session.ready(32)) {
      corvid_fast_bits b = session.take();
      int used = 0;
      while (i < widths.size() && used + widths[i] <= 32) {
        used += widths[i];
        wrong += b.bits(widths[i]) != want.values[i];
        i++;
      }
      session.give(b);
    }
  }
  c.internal_data.input = own;
  EXPECT_EQ(wrong, 0u);
  EXPECT_GT(i, widths.size() - 8) << "the session stopped after " << i << " of " << widths.size() << " fields";
}

// A table with no codes (length 0) or one longer than 16 bits is not walked
// by the window table: every window goes to the plain table, whatever the
// entries behind the length hold.
TEST(PairTable, ATableWithNoCodesOrOfMoreThanSixteenBitsLeavesEveryWindowToThePlainTable) {
  struct Case {
    unsigned short length;
    unsigned short entry;  // code bits << 8 | symbol
  } cases[] = {{0, 3}, {17, 1 << 8 | 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.length);
    std::vector<unsigned short> table(1 + (1 << 17), k.entry);
    table[0] = k.length;
    corvid_pair_table pairs;
    pairs.build(table.data(), 10, [](unsigned) { return 0; }, [](unsigned, unsigned) { return 0; });
    EXPECT_EQ(pairs.L, k.length);
    ASSERT_EQ(pairs.entries.size(), size_t(1) << 10);
    EXPECT_TRUE(std::all_of(pairs.entries.begin(), pairs.entries.end(),
                            [](uint32_t e) { return e == corvid_pair_table::kSlow; }));
  }
  // A sound table of one 1-bit code fills the windows.
  std::vector<unsigned short> sound(1 + 2, 1 << 8 | 3);
  sound[0] = 1;
  corvid_pair_table pairs;
  pairs.build(sound.data(), 10, [](unsigned) { return 0; }, [](unsigned, unsigned) { return 0; });
  EXPECT_EQ(corvid_pair_table::symbol(pairs.entries[0]), 3u);
  EXPECT_EQ(corvid_pair_table::used(pairs.entries[0]), 1);
}

}  // namespace

namespace {

// The hot reader's one-symbol read gives what the plain table gives and
// takes only the code's bits; an entry longer than its table is refused
// with nothing taken, and a table of no codes gives symbol 0 for no bits.
TEST(BitSession, HotSymbolReadsTakeTheCodeLengthAndRefuseEntriesLongerThanTheirTable) {
  const HuffmanDefinition d = fiveSymbolCode();
  HuffmanWriter w(d);
  MsbBitWriter out;
  const auto& seq = kFiveSymbolRun;
  const int lengths[] = {4, 2, 4, 3, 2, 2, 4};
  for (int s : seq) w.put(out, s);
  out.put(0x5, 3);
  out.flush(false);
  std::vector<uint8_t> bytes = out.bytes();
  bytes.resize(8, 0);
  Reader r(bytes);
  const auto def = d.bytes();
  unsigned short* t = r.fx.corvid().make_decoder(def.data());
  corvid_fast_bits b;
  b.cache = corvid_bits::load_be64(bytes.data());
  b.count = 64;
  for (size_t i = 0; i < sizeof seq / sizeof seq[0]; i++) {
    SCOPED_TRACE(i);
    const int before = b.count;
    unsigned sym = 999;
    ASSERT_TRUE(b.symbol(t, sym));
    EXPECT_EQ(sym, (unsigned)seq[i]);
    EXPECT_EQ(before - b.count, lengths[i]);
  }
  EXPECT_EQ(b.bits(3), 0x5u);

  // A 2-bit table whose entry claims 3 code bits.
  const unsigned short longer[1 + 4] = {2, 1 << 8 | 9, 3 << 8 | 4, 2 << 8 | 5, 1 << 8 | 6};
  corvid_fast_bits c;
  c.cache = uint64_t(0x4) << 60;  // 01 00...: the entry of window 01
  c.count = 64;
  unsigned sym = 999;
  EXPECT_FALSE(c.symbol(longer, sym));
  EXPECT_EQ(c.count, 64);
  EXPECT_EQ(c.cache, uint64_t(0x4) << 60);
  c.cache = uint64_t(0x8) << 60;  // 10: a 2-bit entry
  ASSERT_TRUE(c.symbol(longer, sym));
  EXPECT_EQ(sym, 5u);
  EXPECT_EQ(c.count, 62);
  const unsigned short none[2] = {0, 3 << 8 | 7};
  ASSERT_TRUE(c.symbol(none, sym));
  EXPECT_EQ(sym, 0u);
  EXPECT_EQ(c.count, 62);
}

}  // namespace
