// The colour-filter word the current bridge hands over, for DNG mosaics of
// every filter colour at every place of the pattern and of every pattern
// size the word can hold or must refuse: each colour lands on its index
// (red 0, green 1, blue 2, the fourth 3, the complementary colours in the
// places of the primaries), two bits a cell, 2 columns by 8 rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rawlib/rawspeed/rawspeed_bridges.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace rawspeed_filter_word_test {

namespace {

using kmo::test::TiffBuilder;

// A 48 x 32 mosaic DNG of the pattern given row by row, `rows` x `cols`.
std::vector<uint8_t> mosaicDng(int rows, int cols, const std::vector<uint8_t>& pattern) {
  const uint32_t width = 48, height = 32;
  std::vector<uint8_t> pixels;
  for (uint32_t i = 0; i < width * height; i++) {
    const uint16_t v = uint16_t(100 + i % 977);
    pixels.push_back(uint8_t(v)), pixels.push_back(uint8_t(v >> 8));
  }
  TiffBuilder tb(true);
  auto& ifd = tb.addIfd();
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.setImage(width, height, 16, 1, 32803, std::move(pixels));
  ifd.addText(271, "Kelmora");
  ifd.addText(272, "Filter Word");
  ifd.add(274, TiffBuilder::SHORT, {1});
  ifd.add(284, TiffBuilder::SHORT, {1});
  ifd.add(33421, TiffBuilder::SHORT, {uint32_t(rows), uint32_t(cols)});
  ifd.addBytes(33422, TiffBuilder::BYTE, pattern);
  ifd.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
  ifd.addText(50708, "Kelmora Filter Word");
  ifd.add(50717, TiffBuilder::LONG, {4095});
  ifd.add(50721, TiffBuilder::SRATIONAL, {1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1});
  ifd.add(50778, TiffBuilder::SHORT, {21});
  return tb.build();
}

// The index the word gives a DNG filter colour (0 red, 1 green, 2 blue,
// 3 cyan, 4 magenta, 5 yellow, 6 white).
uint32_t indexOf(uint8_t dngColour) {
  static const uint32_t index[7] = {0, 1, 2, 2, 1, 3, 3};
  return index[dngColour];
}

// The word of a pattern the word can hold: column c of row r (the pattern
// repeated) at bits 4 r + 2 c.
uint32_t wordOf(int rows, int cols, const std::vector<uint8_t>& pattern) {
  uint32_t word = 0;
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 2; c++) word |= indexOf(pattern[size_t((r % rows) * cols + c % cols)]) << (4 * r + 2 * c);
  return word;
}

struct Decoded {
  int status;
  uint32_t filters;
  uint16_t width, height, cpp, bpp;
};

Decoded decode(rawspeed3_handle_t h, const std::vector<uint8_t>& file) {
  rawspeed3_ret_t r;
  const int status = rawspeed3_decodefile(h, &r, file.data(), file.size(), 1);
  return {status, r.filters, r.width, r.height, r.cpp, r.bpp};
}

TEST(RawspeedFilterWord, EveryColourAtEveryPlaceOfTheTwoByTwoPattern) {
  rawspeed3_handle_t h = rawspeed3_initdefault();
  ASSERT_NE(h, nullptr);
  const std::vector<uint8_t> rggb = {0, 1, 1, 2};
  for (size_t place = 0; place < 4; place++)
    for (uint8_t colour = 0; colour < 7; colour++) {
      std::vector<uint8_t> pattern = rggb;
      pattern[place] = colour;
      SCOPED_TRACE(testing::Message() << "colour " << int(colour) << " at " << place);
      const Decoded d = decode(h, mosaicDng(2, 2, pattern));
      ASSERT_EQ(d.status, rawspeed3_ok);
      EXPECT_EQ(d.width, 48);
      EXPECT_EQ(d.height, 32);
      EXPECT_EQ(d.cpp, 1);
      EXPECT_EQ(d.bpp, 2);
      EXPECT_EQ(d.filters, wordOf(2, 2, pattern));
    }
  // Two words written out, so the shared reckoning is not the only oracle.
  EXPECT_EQ(decode(h, mosaicDng(2, 2, rggb)).filters, 0x94949494u);
  EXPECT_EQ(decode(h, mosaicDng(2, 2, {1, 0, 2, 1})).filters, 0x61616161u);
  rawspeed3_close(h);
}

// Patterns of 2 columns by 1, 2, 4 or 8 rows (and one column, repeated)
// fill the word; 6 x 6 gives 9; others, which it cannot hold, give 1.
TEST(RawspeedFilterWord, PatternSizesTheWordHoldsOrRefuses) {
  rawspeed3_handle_t h = rawspeed3_initdefault();
  ASSERT_NE(h, nullptr);
  struct Case {
    int rows, cols;
    uint32_t want;  // 0: the reckoned word
  };
  const Case cases[] = {{1, 2, 0}, {2, 1, 0}, {4, 2, 0}, {8, 2, 0}, {2, 2, 0},
                        {3, 2, 1}, {6, 2, 1}, {2, 4, 1}, {2, 3, 1}, {6, 6, 9}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.rows << " x " << k.cols);
    std::vector<uint8_t> pattern(size_t(k.rows * k.cols));
    for (size_t i = 0; i < pattern.size(); i++) pattern[i] = uint8_t((i * 5 + i / 2) % 7);
    const Decoded d = decode(h, mosaicDng(k.rows, k.cols, pattern));
    ASSERT_EQ(d.status, rawspeed3_ok);
    EXPECT_EQ(d.filters, k.want ? k.want : wordOf(k.rows, k.cols, pattern));
  }
  rawspeed3_close(h);
}

}  // namespace

}  // namespace rawspeed_filter_word_test
