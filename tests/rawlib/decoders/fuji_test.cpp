// Fujifilm uncompressed loaders: 14-bit packed rows with reversed words,
// and the two-exposure rows whose second half is the other exposure.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/fuji_harness.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decoders_fuji_test {

namespace {

using kmo::test::fuji::FujiRows;

std::vector<uint16_t> values(size_t n, unsigned seed, int bits) {
  std::vector<uint16_t> v(n);
  for (uint16_t& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = (uint16_t)((seed >> 8) & ((1u << bits) - 1));
  }
  return v;
}

// One row as the camera writes it: 14-bit values four to seven bytes,
// big-endian, then every complete 4-byte word of the row reversed.
std::vector<uint8_t> packed_row(const std::vector<uint16_t>& v, size_t row_bytes) {
  std::vector<uint8_t> b;
  for (size_t i = 0; i + 4 <= v.size(); i += 4) {
    const uint16_t* a = &v[i];
    const uint8_t s[7] = {(uint8_t)(a[0] >> 6), (uint8_t)((a[0] & 63) << 2 | a[1] >> 12),
                          (uint8_t)(a[1] >> 4), (uint8_t)((a[1] & 15) << 4 | a[2] >> 10),
                          (uint8_t)(a[2] >> 2), (uint8_t)((a[2] & 3) << 6 | a[3] >> 8),
                          (uint8_t)a[3]};
    b.insert(b.end(), s, s + 7);
  }
  b.resize(row_bytes, 0);
  for (size_t w = 0; w + 4 <= row_bytes; w += 4) std::reverse(b.begin() + w, b.begin() + w + 4);
  return b;
}

TEST(Fuji14bit, PackedRowsDecodeWholeGroupsOnly) {
  struct Case {
    const char* name;
    int width;
    int decoded;  // columns a whole row fills
  };
  // 32 columns: 56-byte rows of 28-byte runs; 24: 42-byte rows of 7-byte
  // groups; 13 (odd): 22-byte rows, three groups, the last column unset.
  const Case cases[] = {{"28-byte runs", 32, 32}, {"7-byte groups", 24, 24}, {"odd width", 13, 12}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    const size_t row_bytes = 7u * t.width / 4;
    const std::vector<uint16_t> v = values((size_t)t.width * 3, 7, 14);
    std::vector<uint8_t> file;
    for (int r = 0; r < 3; r++) {
      std::vector<uint16_t> row(v.begin() + r * t.width, v.begin() + (r + 1) * t.width);
      row.resize((size_t)t.decoded);
      const std::vector<uint8_t> b = packed_row(row, row_bytes);
      file.insert(file.end(), b.begin(), b.end());
    }
    // Rows lie raw_width apart, or the pitch apart once unpack has set it.
    for (const unsigned pitch : {0u, 2u * t.width}) {
      SCOPED_TRACE(testing::Message() << "pitch " << pitch);
      FujiRows d(file, t.width, 3);
      d.c.imgdata.sizes.raw_pitch = pitch;
      d.run(&Corvid::fuji_14bit_load_raw);
      for (int r = 0; r < 3; r++)
        for (int c = 0; c < t.width; c++)
          EXPECT_EQ(d.at(r, c), c < t.decoded ? v[(size_t)r * t.width + c] : 0xABCD)
              << "row " << r << " col " << c;
    }
  }
}

TEST(Fuji14bit, ShortRowsKeepWhatTheyCannotDecode) {
  const int width = 32;
  const std::vector<uint16_t> v = values(width * 3, 9, 14);
  std::vector<uint8_t> file;
  for (int r = 0; r < 2; r++) {
    const std::vector<uint8_t> b =
        packed_row(std::vector<uint16_t>(v.begin() + r * width, v.begin() + (r + 1) * width), 56);
    file.insert(file.end(), b.begin(), b.end());
  }
  {  // the second row ends after 28 bytes: its first 16 values only
    FujiRows d(std::vector<uint8_t>(file.begin(), file.begin() + 56 + 28), width, 3);
    d.run(&Corvid::fuji_14bit_load_raw);
    for (int c = 0; c < width; c++) EXPECT_EQ(d.at(1, c), c < 16 ? v[width + c] : 0xABCD) << c;
  }
  {  // the second row holds 5 bytes: left as it was, as is the third
    FujiRows d(std::vector<uint8_t>(file.begin(), file.begin() + 56 + 5), width, 3);
    d.run(&Corvid::fuji_14bit_load_raw);
    for (int c = 0; c < width; c++) {
      EXPECT_EQ(d.at(0, c), v[c]);
      EXPECT_EQ(d.at(1, c), 0xABCD);
      EXPECT_EQ(d.at(2, c), 0xABCD);
    }
  }
}

TEST(FujiTwoExposure, RowsTakeTheHalfOfTheChosenShot) {
  const int width = 6, height = 3;
  const std::vector<uint16_t> v = values(2 * width * height, 11, 16);
  std::vector<uint8_t> file;
  for (uint16_t x : v) file.push_back((uint8_t)x), file.push_back((uint8_t)(x >> 8));
  file.insert(file.end(), 2 * width, 0);  // the file goes on after the last record
  struct Case {
    const char* name;
    unsigned raw_count, shot;
    long long offset;
    int half;
  };
  // The second shot's data offset stands half a record on; the loader
  // steps back to the record's start.
  const Case cases[] = {{"first shot", 2, 0, 0, 0},
                        {"second shot", 2, 1, 2 * width, 1},
                        {"a shot asked of a single image", 1, 1, 0, 0}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    FujiRows d(file, width, height);
    d.c.imgdata.identity.raw_count = t.raw_count;
    d.c.imgdata.options.shot_select = t.shot;
    EXPECT_EQ(d.run(&Corvid::unpacked_load_raw_fuji_f700s20, t.offset), CORVID_EXC_NONE);
    for (int r = 0; r < height; r++)
      for (int c = 0; c < width; c++) EXPECT_EQ(d.at(r, c), v[(size_t)r * 2 * width + t.half * width + c]);
    EXPECT_EQ(d.c.unpacker_data.data_error_count, 0);
  }
}

TEST(FujiTwoExposure, AFileCutInsideARecordEndsWithEndOfData) {
  const int width = 4;
  FujiRows d(std::vector<uint8_t>(2 * 2 * width + 6, 0x11), width, 2);  // a record and 3 values
  EXPECT_EQ(d.run(&Corvid::unpacked_load_raw_fuji_f700s20), CORVID_EXC_END_OF_DATA);
}

}  // namespace
}  // namespace decoders_fuji_test
