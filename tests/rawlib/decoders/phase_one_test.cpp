/*
 * Checks the Phase One raw loaders of Corvid by encoding known pixel values into small file
 * images, decoding them and comparing the result pixel by pixel. Each loader test sets geometry,
 * byte order, format and offsets on a LoaderFixture, hands it the bytes with the offset where
 * image data starts, then runs one loader by member pointer. The S row decoder is also called
 * directly on packed words. Broken input is covered too: a bad row or black table must leave zeros
 * and count as a data error, while an unusable strip table or layout must end in the corrupt-data
 * exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/phase_one_s.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/phase_one_writers.h"

namespace {

using kmo::test::ByteSink;
using kmo::test::LoaderFixture;

// Smooth runs broken by jumps, so that every code length gets used.
std::vector<uint16_t> test_values(size_t n, unsigned limit, unsigned seed) {
  // The sequence depends only on the arguments, so a failure repeats exactly. A non-jump step adds
  // between -31 and +32; adding limit before the modulo keeps the unsigned sum from going below
  // zero, so x = 0 with a step of -31 and a limit of 16384 becomes 16353. Every result is below
  // limit.
  std::vector<uint16_t> v(n);
  unsigned x = limit / 2;
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1664525u + 1013904223u;
    const unsigned r = seed >> 8;
    if (r % 11 == 0)
      x = r % limit;
    else
      x = (x + (r % 64) - 31 + limit) % limit;
    v[i] = (uint16_t)x;
  }
  return v;
}

// Writes the words in whatever byte order the sink was constructed with.
void words16(ByteSink& out, const std::vector<uint16_t>& v) {
  for (uint16_t x : v) out.u16(x);
}

// Returns a reference, so assignments through it change the fixture's own metadata before the
// loader runs.
corvid_phase_one_data_t& ph1(LoaderFixture& fx) { return fx.corvid().imgdata.color.phase_one_data; }

// ---- plain words ----

TEST(PhaseOneLoadRaw, UnscramblesEveryFormatInBothByteOrders) {
  for (bool little : {true, false})
    for (int format : {0, 1, 2}) {
      const int w = 9, h = 4;
      const auto v = test_values(w * h, 65536, 7 + format);
      // The two scramble keys are the first two words of the file, which is why key_off is 0
      // below, and the pixels start at 16. Keys and pixels share one byte order, so the fixture
      // must be told the same one.
      ByteSink file(little);
      file.u16(0x1234);
      file.u16(0xBEEF);
      file.pad_to(16);
      words16(file, kmo::test::p1_scramble(v, format, 0x1234, 0xBEEF));
      LoaderFixture fx;
      fx.geometry(w, h);
      fx.little_endian(little);
      ph1(fx).format = format;
      ph1(fx).key_off = 0;
      fx.file(file.bytes, 16);
      ASSERT_EQ(fx.run(&Corvid::phase_one_load_raw), CORVID_SUCCESS) << format;
      EXPECT_EQ(fx.raw_rows(h, w), v) << "format " << format << " little " << little;
    }
}

// Only black_col is given here, yet both tables must come back allocated, with the row table all
// zero.
TEST(PhaseOneLoadRaw, OneBlackTableAllocatesBothAndAnOutsideTableStaysZero) {
  const int w = 4, h = 3;
  ByteSink file(true);
  file.pad_to(16);
  words16(file, std::vector<uint16_t>(w * h, 100));
  const size_t cols_at = file.size();
  for (int r = 0; r < h; r++) {
    // One pair per row: 1 and -1, 2 and -2, 3 and -3. The negative half is stored as a 16-bit
    // two's complement word, so reading back -3 for row 2 shows that entries are treated as
    // signed.
    file.u16((uint16_t)(r + 1));
    file.u16((uint16_t)-(r + 1));
  }
  for (bool outside : {false, true}) {
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.little_endian(true);
    // The valid table begins at 16 + 12 * 2 = 40 and the file is 52 bytes long, so 1 << 20 is far
    // outside it. That must cost one data error, not the whole load.
    ph1(fx).black_col = outside ? 1 << 20 : (int)cols_at;
    fx.file(file.bytes, 16);
    ASSERT_EQ(fx.run(&Corvid::phase_one_load_raw), CORVID_SUCCESS);
    const corvid_raw_buffers_t& R = fx.corvid().imgdata.raw;
    ASSERT_NE(R.phase_one_col_black, nullptr);
    ASSERT_NE(R.phase_one_row_black, nullptr);
    // The OR is zero only when both halves of the pair are zero.
    for (int c = 0; c < w; c++) EXPECT_EQ(R.phase_one_row_black[c][0] | R.phase_one_row_black[c][1], 0);
    EXPECT_EQ(R.phase_one_col_black[2][0], outside ? 0 : 3);
    EXPECT_EQ(R.phase_one_col_black[2][1], outside ? 0 : -3);
    EXPECT_EQ(fx.data_errors(), outside ? 1 : 0);
  }
}

// ---- compressed ----

void run_compressed(int format, int w, int h, bool little) {
  SCOPED_TRACE(testing::Message() << "format " << format << " width " << w << " little " << little);
  const auto v = test_values((size_t)w * h, 65536, 3 + w);
  const kmo::test::P1Compressed enc = kmo::test::p1_encode_c(v, w, h, little);
  ByteSink file(little);
  // The strip table sits at offset 0 with one 32-bit entry per row. Entries count from the start
  // of the image data at 64, not from the start of the file.
  for (uint32_t o : enc.row_offsets) file.u32(o);
  file.pad_to(64);
  file.bytes.insert(file.bytes.end(), enc.data.begin(), enc.data.end());
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.little_endian(little);
  ph1(fx).format = format;
  ph1(fx).t_black = 200;
  fx.corvid().unpacker_data.strip_table_offset = 0;
  fx.file(file.bytes, 64);
  ASSERT_EQ(fx.run(&Corvid::phase_one_load_raw_c), CORVID_SUCCESS);
  EXPECT_EQ(fx.data_errors(), 0);
  // 65332 is 65532 less the t_black of 200 set above.
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 65332u);
  for (int i = 0; i < w * h; i++) {
    unsigned x = v[i];
    // Format 5 squares values below 256 before the scaling by 4: 100 gives 10000 / 3.969 + 0.5,
    // cut to 2520, and so 10080 in the image. At 255 the result is 16383, which still fits 16 bits
    // once multiplied by 4.
    if (format == 5 && x < 256) x = (unsigned)(int)((float)(x * x) / 3.969f + 0.5f);
    // Format 8 keeps the full 16-bit value. The others keep the low 16 bits of four times the
    // value, so 20000 becomes 80000 - 65536 = 14464.
    const unsigned expect = format == 8 ? x : (x * 4) & 0xFFFF;
    ASSERT_EQ(fx.raw(i / w, i % w), expect) << "pixel " << i;
  }
}

TEST(PhaseOneLoadRawC, RoundTripsEveryFormatAndWidthsNotAMultipleOfEight) {
  // Width 21 is two groups of eight plus five left-over columns. Format 2 runs big-endian and the
  // other three little-endian.
  for (int format : {1, 2, 5, 8}) run_compressed(format, 21, 4, format != 2);
  run_compressed(1, 5, 3, true);  // narrower than one group: raw 16-bit values
  run_compressed(8, 64, 2, false);
}

// A row whose strip offset lies past the file's end is one data error and
// stays zero; the rows around it decode.
TEST(PhaseOneLoadRawC, RowOutsideTheFileStaysZero) {
  const int w = 8, h = 3;
  const auto v = test_values((size_t)w * h, 65536, 11);
  const kmo::test::P1Compressed enc = kmo::test::p1_encode_c(v, w, h, true);
  ByteSink file(true);
  for (int row = 0; row < h; row++) file.u32(row == 1 ? 1u << 24 : enc.row_offsets[row]);
  file.pad_to(64);
  file.bytes.insert(file.bytes.end(), enc.data.begin(), enc.data.end());
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.little_endian(true);
  // Format 8 stores values unscaled, so the good rows can be compared with v directly.
  ph1(fx).format = 8;
  fx.corvid().unpacker_data.strip_table_offset = 0;
  fx.file(file.bytes, 64);
  ASSERT_EQ(fx.run(&Corvid::phase_one_load_raw_c), CORVID_SUCCESS);
  EXPECT_EQ(fx.data_errors(), 1);
  for (int i = 0; i < w * h; i++) EXPECT_EQ(fx.raw(i / w, i % w), i / w == 1 ? 0u : v[i]) << "pixel " << i;
}

TEST(PhaseOneLoadRawC, FormatSixAndAMissingStripTableAreCorrupt) {
  LoaderFixture fx;
  fx.geometry(8, 2);
  // Format 6 is the one the S loader tests use, and this loader has to refuse it.
  ph1(fx).format = 6;
  fx.file(std::vector<uint8_t>(64, 0), 16);
  EXPECT_NE(fx.run(&Corvid::phase_one_load_raw_c), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  ph1(fx).format = 1;
  // Two rows need the bytes from 60 up to 68, but the file ends at 64, so only the first entry can
  // be read.
  fx.corvid().unpacker_data.strip_table_offset = 60;  // 8 bytes of table past the end
  fx.file(std::vector<uint8_t>(64, 0), 16);
  EXPECT_NE(fx.run(&Corvid::phase_one_load_raw_c), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
}

// ---- S format ----

TEST(DecodeSType, RowsRoundTripIncludingNarrowRows) {
  for (int width : {19, 64, 5, 1}) {
    const auto row = test_values(width, 16384, 11 + width);
    std::vector<uint8_t> bytes = kmo::test::p1_encode_s_row(row);
    // The zero padding means that the division by 4 below, which drops up to three trailing bytes,
    // can never drop encoded data.
    bytes.resize(bytes.size() + 16, 0);
    std::vector<unsigned> words(bytes.size() / 4);
    // Packs the bytes as little-endian words whatever the host order. The cast on the top byte
    // keeps a value of 128 or more from being shifted into the sign bit of an int.
    for (size_t i = 0; i < words.size(); i++)
      words[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | (unsigned)bytes[4 * i + 3] << 24;
    std::vector<unsigned short> out(width);
    decode_S_type(width, words.data(), out.data());
    // Inputs are below 16384, so four times the value is at most 65532 and fits the 16-bit output.
    for (int i = 0; i < width; i++) ASSERT_EQ(out[i], row[i] * 4) << "width " << width << " pixel " << i;
  }
}

// An S-format file with the pixels it should decode to, before the scaling by 4. data_size counts
// the strips alone, without the 64 bytes ahead of them.
struct SFile {
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> values;
  long long data_size;
};

// Rows stored in the order given, the strip table at 16, data at 64.
SFile s_file(int w, int h, const std::vector<int>& order) {
  SFile f;
  f.values = test_values((size_t)w * h, 16384, 5);
  std::vector<std::vector<uint8_t>> rows(h);
  for (int r = 0; r < h; r++)
    rows[r] = kmo::test::p1_encode_s_row(std::vector<uint16_t>(f.values.begin() + r * w, f.values.begin() + (r + 1) * w));
  std::vector<uint32_t> offset(h);
  std::vector<uint8_t> data;
  for (int r : order) {
    // The table is indexed by row while the data follows order. With {2, 0, 3, 1}, row 2 gets
    // offset 0 and row 0 starts where row 2's bytes end, so offsets do not rise with the row
    // number.
    offset[r] = (uint32_t)data.size();
    data.insert(data.end(), rows[r].begin(), rows[r].end());
  }
  // Big-endian, and s_fixture sets no byte order, so these files rely on the fixture's default.
  // Between 16 and 64 the table has room for 12 rows.
  ByteSink file(false);
  file.pad_to(16);
  for (uint32_t o : offset) file.u32(o);
  file.pad_to(64);
  file.bytes.insert(file.bytes.end(), data.begin(), data.end());
  f.bytes = file.bytes;
  f.data_size = (long long)data.size();
  return f;
}

// Resets format, table offset, data size and file together, so calling it again on a used fixture
// undoes earlier changes to them.
LoaderFixture& s_fixture(LoaderFixture& fx, int w, int h, const SFile& f) {
  fx.geometry(w, h);
  ph1(fx).format = 6;
  fx.corvid().unpacker_data.strip_table_offset = 16;
  fx.corvid().unpacker_data.data_size = f.data_size;
  fx.file(f.bytes, 64);
  return fx;
}

TEST(PhaseOneLoadRawS, StripsOutOfRowOrderAndNarrowRowsRoundTrip) {
  struct Case {
    int w, h;
    std::vector<int> order;
  } cases[] = {{19, 4, {2, 0, 3, 1}}, {6, 3, {1, 2, 0}}};
  for (const Case& c : cases) {
    const SFile f = s_file(c.w, c.h, c.order);
    LoaderFixture fx;
    s_fixture(fx, c.w, c.h, f);
    ASSERT_EQ(fx.run(&Corvid::phase_one_load_raw_s), CORVID_SUCCESS);
    for (int i = 0; i < c.w * c.h; i++) ASSERT_EQ(fx.raw(i / c.w, i % c.w), f.values[i] * 4) << i;
    EXPECT_EQ(fx.data_errors(), 0);
  }
}

// Every IIQ loader reads the column and row black tables the file names,
// appended here after its image data.
TEST(PhaseOneBlackTables, EveryLoaderReadsBothTables) {
  const int w = 8, h = 4;
  auto append_tables = [&](std::vector<uint8_t>& bytes, bool little, LoaderFixture& fx) {
    ByteSink t(little);
    t.bytes = bytes;
    // The size before writing is the file offset of the table. For the first loader the pixels end
    // at 80, so the column table, one pair per row, starts there and the row table, one pair per
    // column, at 96. The four value ranges do not overlap, so swapped tables or swapped halves
    // would be noticed.
    ph1(fx).black_col = (int)t.size();
    for (int r = 0; r < h; r++) t.u16((uint16_t)(r + 1)), t.u16((uint16_t)(10 + r));
    ph1(fx).black_row = (int)t.size();
    for (int c = 0; c < w; c++) t.u16((uint16_t)(20 + c)), t.u16((uint16_t)(30 + c));
    bytes = t.bytes;
  };
  for (int loader = 0; loader < 3; loader++) {
    SCOPED_TRACE(loader);
    LoaderFixture fx;
    std::vector<uint8_t> bytes;
    long long data_at = 0;
    const bool little = loader != 2;
    if (loader == 0) {
      ByteSink file(true);
      file.pad_to(16);
      words16(file, std::vector<uint16_t>(w * h, 100));
      bytes = file.bytes;
      data_at = 16;
      fx.geometry(w, h);
      fx.little_endian(true);
    } else if (loader == 1) {
      const kmo::test::P1Compressed enc = kmo::test::p1_encode_c(test_values(w * h, 65536, 4), w, h, true);
      ByteSink file(true);
      for (uint32_t o : enc.row_offsets) file.u32(o);
      file.pad_to(64);
      file.bytes.insert(file.bytes.end(), enc.data.begin(), enc.data.end());
      bytes = file.bytes;
      data_at = 64;
      fx.geometry(w, h);
      fx.little_endian(true);
      ph1(fx).format = 1;
      fx.corvid().unpacker_data.strip_table_offset = 0;
    } else {
      const SFile f = s_file(w, h, {0, 1, 2, 3});
      s_fixture(fx, w, h, f);
      bytes = f.bytes;
      data_at = 64;
    }
    append_tables(bytes, little, fx);
    // Must follow append_tables, which lengthens bytes. For the S loader this replaces the file
    // given by s_fixture, while data_size still covers only the strips, so the tables are not
    // taken as part of the last one.
    fx.file(bytes, data_at);
    void (Corvid::*const loaders[])() = {&Corvid::phase_one_load_raw, &Corvid::phase_one_load_raw_c,
                                         &Corvid::phase_one_load_raw_s};
    ASSERT_EQ(fx.run(loaders[loader]), CORVID_SUCCESS);
    const corvid_raw_buffers_t& R = fx.corvid().imgdata.raw;
    ASSERT_NE(R.phase_one_col_black, nullptr);
    ASSERT_NE(R.phase_one_row_black, nullptr);
    for (int r = 0; r < h; r++) {
      EXPECT_EQ(R.phase_one_col_black[r][0], r + 1);
      EXPECT_EQ(R.phase_one_col_black[r][1], 10 + r);
    }
    for (int c = 0; c < w; c++) {
      EXPECT_EQ(R.phase_one_row_black[c][0], 20 + c);
      EXPECT_EQ(R.phase_one_row_black[c][1], 30 + c);
    }
  }
}

TEST(PhaseOneLoadRawS, StripPastTheEndAndEqualOffsetsDecodeNothing) {
  const int w = 19, h = 3;
  SFile f = s_file(w, h, {0, 1, 2});
  // Row 1 points far past the data; row 0 shares row 2's offset, so the
  // bytes belong to row 2 alone.
  f.bytes[16 + 4] = 0x7F;
  // Table entries are four bytes each from 16, so this copies row 2's entry at 24 over row 0's at
  // 16. The 0x7F above lands on the high byte of row 1's big-endian entry.
  for (int i = 0; i < 4; i++) f.bytes[16 + i] = f.bytes[16 + 8 + i];
  LoaderFixture fx;
  s_fixture(fx, w, h, f);
  ASSERT_EQ(fx.run(&Corvid::phase_one_load_raw_s), CORVID_SUCCESS);
  // The exact number of errors is left open; what matters is that the loss is reported and row 2
  // survives.
  EXPECT_GT(fx.data_errors(), 0);
  for (int c = 0; c < w; c++) {
    EXPECT_EQ(fx.raw(0, c), 0);
    EXPECT_EQ(fx.raw(1, c), 0);
    EXPECT_EQ(fx.raw(2, c), f.values[2 * w + c] * 4);
  }
}

TEST(PhaseOneLoadRawS, MissingTablesAndOverlongStripsAreCorrupt) {
  const SFile f = s_file(8, 2, {0, 1});
  LoaderFixture fx;
  s_fixture(fx, 8, 2, f);
  fx.corvid().unpacker_data.data_size = 1000;  // the last strip ends far away
  EXPECT_NE(fx.run(&Corvid::phase_one_load_raw_s), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  // Puts back the true data_size; the 1000 left from the first half would otherwise cause the
  // exception by itself and hide the case tested next.
  s_fixture(fx, 8, 2, f);
  fx.file(f.bytes, 0);  // a data offset of 0 means no data
  EXPECT_NE(fx.run(&Corvid::phase_one_load_raw_s), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
}

}  // namespace
