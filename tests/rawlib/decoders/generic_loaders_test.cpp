#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/cpu_features.h"
#include "rawlib/decoders/packed_rows.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using kmo::test::LoaderFixture;
using kmo::test::MsbBitWriter;

std::vector<uint16_t> values(size_t n, int bits, unsigned seed = 1) {
  std::vector<uint16_t> v(n);
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1664525u + 1013904223u;
    v[i] = (uint16_t)((seed >> 8) & ((1u << bits) - 1));
  }
  return v;
}

std::vector<uint8_t> words(const std::vector<uint16_t>& v, bool little) {
  std::vector<uint8_t> out;
  for (uint16_t x : v) {
    out.push_back(little ? (uint8_t)x : (uint8_t)(x >> 8));
    out.push_back(little ? (uint8_t)(x >> 8) : (uint8_t)x);
  }
  return out;
}

// ---- unpacked ----

TEST(UnpackedLoadRaw, ReadsWordsInFileOrderAndShifts) {
  for (bool little : {false, true}) {
    const auto v = values(12 * 5, 14, little ? 3 : 4);
    std::vector<uint16_t> stored(v.size());
    std::transform(v.begin(), v.end(), stored.begin(), [](uint16_t x) { return (uint16_t)(x << 2); });
    LoaderFixture fx;
    fx.geometry(12, 5);
    fx.little_endian(little);
    fx.flags(2);
    fx.corvid().imgdata.color.maximum = 16383;
    fx.file(words(stored, little));
    ASSERT_EQ(fx.run(&Corvid::unpacked_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.raw_rows(5, 12), v);
    EXPECT_EQ(fx.data_errors(), 0);
  }
}

// The visible area: rows 2 to 5, columns 1 to 8 of a raw area of 10 x 7.
// A second value in the row, at `also` (none when negative), counts only
// where it is visible too.
TEST(UnpackedLoadRaw, OutOfRangeValuesCountOnlyInTheVisibleArea) {
  struct Case {
    unsigned maximum;
    int row;
    int errors;
    int col = 4, also = -1;
  } cases[] = {{4095, 3, 1},
               {4096, 3, 1},
               {4095, 0, 0} /* top margin */,
               {65535, 3, 0},
               {4095, 5, 1},
               {4095, 6, 0} /* below the visible rows */,
               {4095, 3, 1, 8},
               {4095, 3, 0, 9} /* right of the visible columns */,
               {4095, 3, 0, 0} /* left margin */,
               {4095, 3, 1, 4, 9},
               {4095, 3, 1, 4, 0},
               {4095, 3, 2, 1, 8}};
  for (const auto& c : cases) {
    std::vector<uint16_t> v(10 * 7, 100);
    v[c.row * 10 + c.col] = 4096;
    if (c.also >= 0) v[c.row * 10 + c.also] = 4096;
    LoaderFixture fx;
    fx.geometry(10, 7, 8, 4, 2, 1);
    fx.corvid().imgdata.color.maximum = c.maximum;
    fx.file(words(v, false));
    ASSERT_EQ(fx.run(&Corvid::unpacked_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.data_errors(), c.errors)
        << c.maximum << " row " << c.row << " col " << c.col << " and " << c.also;
    EXPECT_EQ(fx.raw(c.row, c.col), 4096);
  }
}

// ---- packed ----

// A bit stream of samples, MSB first, in refill units of unit_bytes whose
// bytes are stored lowest first.
std::vector<uint8_t> packed_rows(const std::vector<std::vector<uint16_t>>& rows, int bits,
                                 int unit_bytes, int pad_bits_per_row) {
  MsbBitWriter w;
  for (const auto& row : rows) {
    for (uint16_t x : row) w.put(x, bits);
    w.put(0, pad_bits_per_row);
  }
  w.flush(false);
  std::vector<uint8_t> b = w.bytes();
  while (b.size() % unit_bytes) b.push_back(0);
  for (size_t i = 0; i < b.size(); i += unit_bytes) std::reverse(b.begin() + i, b.begin() + i + unit_bytes);
  return b;
}

std::vector<std::vector<uint16_t>> split_rows(const std::vector<uint16_t>& v, int width) {
  std::vector<std::vector<uint16_t>> rows;
  for (size_t i = 0; i < v.size(); i += width) rows.emplace_back(v.begin() + i, v.begin() + i + width);
  return rows;
}

TEST(PackedLoadRaw, RoundTripsWidthsAndRefillUnits) {
  struct Case {
    int bits, fill_flag, unit;
  } cases[] = {{12, 0x00, 1}, {12, 0x08, 2}, {14, 0x18, 4}, {10, 0x10, 3}, {16, 0x08, 2}, {7, 0, 1}};
  for (const auto& c : cases) {
    const int w = 16, h = 6;
    const auto v = values(w * h, c.bits, c.bits);
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.sample_bits(c.bits);
    fx.flags(c.fill_flag);
    fx.file(packed_rows(split_rows(v, w), c.bits, c.unit, 0));
    ASSERT_EQ(fx.run(&Corvid::packed_load_raw), CORVID_SUCCESS) << c.bits;
    EXPECT_EQ(fx.raw_rows(h, w), v) << c.bits << " bits, unit " << c.unit;
    EXPECT_EQ(fx.data_errors(), 0);
  }
}

TEST(PackedLoadRaw, RowPaddingInterlaceAndColumnSwap) {
  // 12-bit rows of 7 samples are 10.5 -> 10 bytes; flag bit 7 pads each odd
  // byte count by one: bwide 10 stays 10. With 9 samples: 13 -> 14 bytes.
  const int w = 9, h = 5;
  const auto v = values(w * h, 12, 77);
  auto rows = split_rows(v, w);
  // Stored: even rows first, then odd rows.
  std::vector<std::vector<uint16_t>> stored;
  for (int r = 0; r < h; r += 2) stored.push_back(rows[r]);
  for (int r = 1; r < h; r += 2) stored.push_back(rows[r]);
  // Swapped column pairs (the odd last column stays).
  for (auto& row : stored)
    for (int c = 0; c + 1 < w; c += 2) std::swap(row[c], row[c + 1]);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.sample_bits(12);
  fx.flags(0x80 | 0x40 | 0x02);
  // Each row: 108 bits = 13.5 bytes -> bwide 13, padded to 14: 4 pad bits
  // minus the half byte the reader takes back.
  fx.file(packed_rows(stored, 12, 1, 112 - 108));
  ASSERT_EQ(fx.run(&Corvid::packed_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
}

TEST(PackedLoadRaw, CheckBytesAfterEveryTenSamples) {
  // Flag bit 0: one byte after samples 9, 19, ...; a non-zero one inside
  // the visible area is a data error.
  const int w = 20, h = 2;
  const auto v = values(w * h, 8, 5);
  std::vector<uint8_t> file;
  for (int i = 0; i < w * h; i++) {
    file.push_back((uint8_t)v[i]);
    if (i % 10 == 9) file.push_back(i == 19 ? 0x55 : 0);
  }
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.sample_bits(8);
  fx.flags(1);
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::packed_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
  EXPECT_EQ(fx.data_errors(), 1);
}

TEST(PackedLoadRaw, SecondHalfStartsAtItsOwnPosition) {
  // Flag bits 1 and 2, compression 0: the odd rows start at half the file
  // size rounded down to a multiple of 4.
  const int w = 4, h = 4;
  const auto v = values(w * h, 8, 9);
  std::vector<uint8_t> file(10001, 0xEE);
  for (int i = 0; i < 2 * w; i++) file[i] = (uint8_t)v[(i / w) * 2 * w + i % w];        // rows 0, 2
  for (int i = 0; i < 2 * w; i++) file[5000 + i] = (uint8_t)v[((i / w) * 2 + 1) * w + i % w];  // rows 1, 3
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.sample_bits(8);
  fx.flags(0x06);
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::packed_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);

  // Compression non-zero: data_offset + rbwide x half rounded up to 2048.
  std::vector<uint8_t> file2(10 + 2048 + 2 * w, 0xEE);
  for (int i = 0; i < 2 * w; i++) file2[10 + i] = (uint8_t)v[(i / w) * 2 * w + i % w];
  for (int i = 0; i < 2 * w; i++) file2[10 + 2048 + i] = (uint8_t)v[((i / w) * 2 + 1) * w + i % w];
  LoaderFixture fx2;
  fx2.geometry(w, h);
  fx2.sample_bits(8);
  fx2.flags(0x06);
  fx2.corvid().unpacker_data.compression = 1;
  fx2.file(file2, 10);
  ASSERT_EQ(fx2.run(&Corvid::packed_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx2.raw_rows(h, w), v);
}

TEST(PackedRows, TwelveBitVectorLoopMatchesThePlainOne) {
  if (!corvid_has_avx2()) GTEST_SKIP() << "no AVX2 on this processor";
  // Counts around the 16-sample step, odd ones included; random bytes.
  std::vector<uint8_t> bytes(1600 + 8);
  unsigned seed = 17;
  for (uint8_t& b : bytes) b = (uint8_t)((seed = seed * 1664525u + 1013904223u) >> 24);
  for (unsigned count : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u, 1066u}) {
    std::vector<uint16_t> plain(count + 1, 0xBEEF), vector(count + 1, 0xBEEF);
    corvid_unpack_12_plain(bytes.data(), plain.data(), count);
    corvid_unpack_12_avx2(bytes.data(), vector.data(), count);
    EXPECT_EQ(vector, plain) << count;
  }
}

// Every width cuts its samples out of their bits in order and writes just
// the samples asked for: a count that ends inside a byte, and one past
// the first whole 64-bit word.
TEST(PackedRows, EveryWidthUnpacksItsSamplesAndNoMore) {
  for (int bits = 1; bits <= 16; bits++)
    for (unsigned count : {7u, 67u}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, " << count << " samples");
      const std::vector<uint16_t> v = kmo::test::values(count, bits, 40u + (unsigned)bits);
      kmo::test::MsbBitWriter w;
      for (uint16_t x : v) w.put(x, bits);
      w.flush(false);
      std::vector<uint8_t> bytes = w.bytes();
      EXPECT_EQ(bytes.size(), corvid_packed_row_bytes(count, bits));
      bytes.resize(bytes.size() + 8, 0xFF);
      std::vector<uint16_t> out(count + 1, 0xBEEF);
      corvid_unpack_msb_row(bytes.data(), out.data(), count, bits);
      EXPECT_TRUE(std::equal(v.begin(), v.end(), out.begin()));
      EXPECT_EQ(out[count], 0xBEEF);
    }
}

TEST(PackedLoadRaw, ImpossibleSampleWidthIsCorrupt) {
  for (int bits : {0, 33}) {
    LoaderFixture fx;
    fx.geometry(4, 2);
    fx.sample_bits(bits);
    fx.file(std::vector<uint8_t>(64, 1));
    EXPECT_EQ(fx.run(&Corvid::packed_load_raw), CORVID_IO_ERROR);
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  }
}

// ---- 8-bit ----

TEST(EightBitLoadRaw, MapsBytesThroughTheCurveAndSetsTheWhiteLevel) {
  const int w = 7, h = 3;
  std::vector<uint8_t> file(w * h);
  for (size_t i = 0; i < file.size(); i++) file[i] = (uint8_t)(i * 11);
  LoaderFixture fx;
  fx.geometry(w, h);
  for (int i = 0; i < 256; i++) fx.corvid().imgdata.color.curve[i] = (unsigned short)(i * i);
  fx.corvid().imgdata.color.maximum = 5;
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::eight_bit_load_raw), CORVID_SUCCESS);
  for (int i = 0; i < w * h; i++) EXPECT_EQ(fx.raw(i / w, i % w), file[i] * file[i]);
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 255u * 255u);
}

TEST(GenericLoaders, EmptyRawAreaIsNotSuccess) {
  for (auto loader : {&Corvid::unpacked_load_raw, &Corvid::packed_load_raw, &Corvid::eight_bit_load_raw}) {
    LoaderFixture fx;
    fx.geometry(8, 0, 8, 4);
    fx.sample_bits(12);
    fx.file(std::vector<uint8_t>(200, 0));
    EXPECT_EQ(fx.run(loader), CORVID_IO_ERROR);
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  }
}

}  // namespace
