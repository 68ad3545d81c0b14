#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using kmo::test::LoaderFixture;
using kmo::test::LsbBitWriter;
using kmo::test::MsbBitWriter;

using kmo::test::values;

using kmo::test::lsb_rows;

TEST(Nikon14bit, MosaicRowsRoundTrip) {
  const int w = 20, h = 3;  // 35 bytes of values, rows of 48
  const auto v = values(w * h, 14, 1);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.file(lsb_rows(v, w, 14, 48));
  ASSERT_EQ(fx.run(&Corvid::nikon_14bit_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
}

TEST(Nikon14bit, ThreeColourRowsFillChannelsZeroToTwo) {
  const int w = 8, h = 2;  // 8 pixels x 3 values: 42 bytes, rows of 48
  const auto v = values(w * 3 * h, 14, 2);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.pattern(0, 3);
  fx.file(lsb_rows(v, w * 3, 14, 48));
  ASSERT_EQ(fx.run(&Corvid::nikon_14bit_load_raw), CORVID_SUCCESS);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++)
      for (int k = 0; k < 3; k++) EXPECT_EQ(fx.pixel(r, c)[k], v[(r * w + c) * 3 + k]);
}

TEST(Nikon14bit, AShortRowDecodesNoPartialGroup) {
  // Six bytes of the only row: no complete group, and the short read is
  // reported (at the end of the data).
  LoaderFixture fx;
  fx.geometry(4, 1);
  fx.file({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(fx.run(&Corvid::nikon_14bit_load_raw), CORVID_IO_ERROR);
  EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
}

TEST(NikonPaddedPacked, RowsOfTheGivenLength) {
  const int w = 1334, h = 2;  // 2001 bytes of values in rows of 2016
  const auto v = values(w * h, 12, 3);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.flags(2016);
  fx.file(lsb_rows(v, w, 12, 2016));
  ASSERT_EQ(fx.run(&Corvid::nikon_load_padded_packed_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
}

TEST(NikonPaddedPacked, RowLengthOutside2000To64000DecodesNothingAndSaysSo) {
  for (unsigned len : {1999u, 64001u}) {
    LoaderFixture fx;
    fx.geometry(8, 2);
    fx.flags(len);
    fx.file(std::vector<uint8_t>(70000, 0));
    EXPECT_EQ(fx.run(&Corvid::nikon_load_padded_packed_raw), CORVID_IO_ERROR);
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  }
}

TEST(NikonPaddedPacked, ARowLongerThanItsStoredBytesIsClearedNotOverread) {
  // 2000 stored bytes hold 666 pairs; columns past them are zero.
  const int w = 1400;
  LoaderFixture fx;
  fx.geometry(w, 1);
  fx.flags(2000);
  fx.file(std::vector<uint8_t>(2000, 0xFF));
  ASSERT_EQ(fx.run(&Corvid::nikon_load_padded_packed_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw(0, 1331), 0xFFF);
  EXPECT_EQ(fx.raw(0, 1332), 0);
  EXPECT_EQ(fx.raw(0, w - 1), 0);
}

// Striped data: sample_bits values MSB first from little-endian 32-bit words.
std::vector<uint8_t> striped_rows(const std::vector<uint16_t>& v, int w, int bits) {
  MsbBitWriter out;
  const int reread = (w * bits) % 8;
  // Each row after the first starts `reread` bits before the previous end;
  // write rows so that those bits are the new row's first bits.
  std::vector<int> stream;
  for (size_t r = 0; r * w < v.size(); r++) {
    std::vector<int> row_bits;
    for (int c = 0; c < w; c++)
      for (int b = bits - 1; b >= 0; b--) row_bits.push_back((v[r * w + c] >> b) & 1);
    if (r > 0 && reread) {
      for (int i = 0; i < reread; i++)
        if (stream[stream.size() - reread + i] != row_bits[i]) throw std::runtime_error("overlap");
      row_bits.erase(row_bits.begin(), row_bits.begin() + reread);
    }
    stream.insert(stream.end(), row_bits.begin(), row_bits.end());
  }
  for (int b : stream) out.put((uint32_t)b, 1);
  out.flush(false);
  std::vector<uint8_t> bytes = out.bytes();
  while (bytes.size() % 4) bytes.push_back(0);
  for (size_t i = 0; i < bytes.size(); i += 4) std::reverse(bytes.begin() + i, bytes.begin() + i + 4);
  return bytes;
}

void set_strips(LoaderFixture& fx, long long data_offset, int rows_per_strip,
                const std::vector<long long>& offsets) {
  Corvid& c = fx.corvid();
  c.unpacker_data.ifd_count = 1;
  c.ifds[0].offset = data_offset;
  c.ifds[0].rows_per_strip = rows_per_strip;
  c.ifds[0].strip_offsets = static_cast<long long*>(c.malloc(offsets.size() * sizeof(long long)));
  std::copy(offsets.begin(), offsets.end(), c.ifds[0].strip_offsets);
  c.ifds[0].strip_offsets_count = (int)offsets.size();
}

TEST(NikonStripedPacked, StripsAreReadInOrder) {
  // Two strips of two rows, 12-bit, widths a multiple of 8 samples.
  const int w = 8, h = 4;
  const auto v = values(w * h, 12, 4);
  std::vector<uint16_t> first(v.begin(), v.begin() + 2 * w), second(v.begin() + 2 * w, v.end());
  const auto s1 = striped_rows(first, w, 12), s2 = striped_rows(second, w, 12);
  std::vector<uint8_t> file(100, 0xEE);
  file.insert(file.end(), s2.begin(), s2.end());  // second strip first in the file
  const long long at1 = (long long)file.size();
  file.insert(file.end(), s1.begin(), s1.end());
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.sample_bits(12);
  fx.file(file, at1);
  set_strips(fx, at1, 2, {at1, 100});
  ASSERT_EQ(fx.run(&Corvid::nikon_load_striped_packed_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
}

TEST(NikonStripedPacked, RowsRereadTheirOddBits) {
  // 3 samples of 14 bits: 42 bits per row, the next row starts 2 bits back.
  const int w = 3, h = 3;
  auto v = values(w * h, 14, 5);
  for (int r = 1; r < h; r++) v[r * w] = (uint16_t)((v[r * w] & 0x0FFF) | ((v[r * w - 1] & 3) << 12));
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.sample_bits(14);
  fx.file(striped_rows(v, w, 14), 0);
  set_strips(fx, 0, 16, {0});
  ASSERT_EQ(fx.run(&Corvid::nikon_load_striped_packed_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
}

TEST(NikonStripedPacked, MissingDirectoryAndStripsAreErrors) {
  LoaderFixture fx;
  fx.geometry(8, 4);
  fx.sample_bits(12);
  fx.file(std::vector<uint8_t>(64, 0), 0);
  EXPECT_EQ(fx.run(&Corvid::nikon_load_striped_packed_raw), CORVID_DATA_ERROR);
  EXPECT_EQ(fx.kind(), CORVID_EXC_BAD_RAW_DATA);

  // Strips that end before the image: the rest is cleared and reported.
  LoaderFixture fx2;
  fx2.geometry(8, 4);
  fx2.sample_bits(8);
  std::vector<uint8_t> file(64, 0x77);
  file.resize(200, 0x11);
  fx2.file(file, 0);
  set_strips(fx2, 0, 2, {0});
  ASSERT_EQ(fx2.run(&Corvid::nikon_load_striped_packed_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx2.data_errors(), 1);
  EXPECT_EQ(fx2.raw(1, 7), 0x77);
  EXPECT_EQ(fx2.raw(2, 0), 0);
}

// Small raw: per two pixels Y0 Y1 Cb Cr, 12-bit little-endian.
std::vector<uint8_t> sraw_rows(const std::vector<uint16_t>& yccc, int w, int h) {
  return lsb_rows(yccc, (size_t)w * 2, 12, (size_t)w * 3);
  (void)h;
}

TEST(NikonSraw, NeutralOddChromaAndInterpolation) {
  const int w = 4, h = 1;
  // pairs: (Y0, Y1, Cb, Cr)
  const std::vector<uint16_t> v = {100, 200, 1000, 3000, 300, 400, 2000, 1000};
  struct Case {
    unsigned specials;
    unsigned short odd_cb[2];
  } cases[] = {{0x80, {2048, 2048}}, {0x40, {1500, 2000}}};
  for (const auto& c : cases) {
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.pattern(0, 3);
    fx.corvid().imgdata.options.specials = c.specials;
    fx.file(sraw_rows(v, w, h));
    ASSERT_EQ(fx.run(&Corvid::nikon_load_sraw), CORVID_SUCCESS);
    EXPECT_EQ(fx.pixel(0, 0)[0], 100);
    EXPECT_EQ(fx.pixel(0, 0)[1], 1000);
    EXPECT_EQ(fx.pixel(0, 1)[0], 200);
    EXPECT_EQ(fx.pixel(0, 1)[1], c.odd_cb[0]);
    EXPECT_EQ(fx.pixel(0, 3)[1], c.odd_cb[1]);  // last pair copies its even pixel
    EXPECT_EQ(fx.corvid().imgdata.color.maximum, 4095u);
  }
}

TEST(NikonSraw, ConvertsToRgbThroughTheCurve) {
  const int w = 2, h = 1;
  // A bright pixel converts as grey; a dark one keeps its chroma.
  const std::vector<uint16_t> v = {2500, 500, 2816, 2816};
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.pattern(0, 3);
  for (int i = 0; i < 65536; i++) fx.corvid().imgdata.color.curve[i] = (unsigned short)(i * 2);
  fx.file(sraw_rows(v, w, h));
  ASSERT_EQ(fx.run(&Corvid::nikon_load_sraw), CORVID_SUCCESS);
  const uint16_t* grey = fx.pixel(0, 0);
  EXPECT_EQ(grey[0], grey[1]);
  EXPECT_EQ(grey[1], grey[2]);
  EXPECT_EQ(grey[0], 2 * (int)(2500 / 2549.f * 3072.f));
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 16383u);
}

}  // namespace
