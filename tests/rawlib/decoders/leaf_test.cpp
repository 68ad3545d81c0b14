/*
 * Builds small raw files in memory, runs three loaders on them and compares the pixels that come
 * out. Each sample's value is made from its plane, row and column, so a wrong strip, offset or
 * channel shows up as a wrong number. Tests that pick one shot go through run_into, which lends
 * the loader a buffer; the others use the fixture's own run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/phase_one_writers.h"

namespace {

using kmo::test::ByteSink;
using kmo::test::LoaderFixture;

// Plane 2, row 3, column 4 gives 20304. Values stay distinct while rows and columns are below 100,
// and planes 0 to 3 fit in 16 bits.
uint16_t value_at(int plane, int row, int col) { return (uint16_t)(plane * 10000 + row * 100 + col); }

// Runs a loader straight into a caller's mosaic buffer, for shot choices
// beyond the one raw image the fixture's unpack allows.
int run_into(LoaderFixture& fx, void (Corvid::*loader)(), std::vector<uint16_t>& raw) {
  fx.attach();
  Corvid& c = fx.corvid();
  c.imgdata.raw.raw_image = raw.data();
  c.imgdata.image = nullptr;
  int kind = CORVID_EXC_NONE;
  try {
    (c.*loader)();
  } catch (Corvid_exceptions e) {
    kind = e;
  }
  // The buffer belongs to the caller's vector, so the pointer is taken back whether or not the
  // loader threw.
  c.imgdata.raw.raw_image = nullptr;
  return kind;
}

// Planes of rows in strips of `tile` rows; the strip offsets at 0.
std::vector<uint8_t> leaf_file(int planes, int w, int h, int tile) {
  // Rounds up so a short last strip counts: 5 rows in strips of 2 make 3 strips.
  const int strips_per_plane = (h + tile - 1) / tile;
  ByteSink file(false);
  file.pad_to(4 * planes * strips_per_plane);
  int strip = 0;
  for (int p = 0; p < planes; p++)
    for (int r = 0; r < h; r++) {
      // The strip index runs on across planes, so with 3 strips per plane, plane 2 starts at entry
      // 6.
      if (r % tile == 0) file.put_u32_at(4 * strip++, (uint32_t)file.size());
      for (int c = 0; c < w; c++) file.u16(value_at(p, r, c));
    }
  return file.bytes;
}

TEST(LeafHdrLoadRaw, MosaicTakesTheChosenPlaneAfterSkippingTheOthersStrips) {
  const int w = 5, h = 5, tile = 2;
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.corvid().unpacker_data.raw_samples = 3;
  fx.corvid().unpacker_data.tile_length = tile;
  fx.corvid().imgdata.options.shot_select = 2;
  fx.file(leaf_file(3, w, h, tile));
  // The fill, 61166, is above any sample in the file, so a pixel left unwritten fails the
  // comparison.
  std::vector<uint16_t> raw(w * h, 0xEEEE);
  ASSERT_EQ(run_into(fx, &Corvid::leaf_hdr_load_raw, raw), CORVID_EXC_NONE);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) ASSERT_EQ(raw[r * w + c], value_at(2, r, c));
}

TEST(LeafHdrLoadRaw, FullColourPlanesGoToTheirChannels) {
  const int w = 6, h = 4;
  LoaderFixture fx;
  fx.pattern(0, 3);
  fx.geometry(w, h, 4, 3, 1, 2);
  fx.corvid().unpacker_data.raw_samples = 3;
  fx.corvid().unpacker_data.tile_length = 3;
  fx.file(leaf_file(3, w, h, 3));
  ASSERT_EQ(fx.run(&Corvid::leaf_hdr_load_raw), CORVID_SUCCESS);
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 4; c++)
      for (int p = 0; p < 3; p++) ASSERT_EQ(fx.pixel(r, c)[p], value_at(p, r + 1, c + 2));
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 65535u);
}

TEST(LeafHdrLoadRaw, ATileLengthOfZeroIsRefused) {
  LoaderFixture fx;
  fx.geometry(4, 4);
  fx.corvid().unpacker_data.raw_samples = 1;
  fx.corvid().unpacker_data.tile_length = 0;
  // The file is built with strips of 4 because leaf_file divides by its tile length; only the
  // loader's field is zero.
  fx.file(leaf_file(1, 4, 4, 4));
  EXPECT_NE(fx.run(&Corvid::leaf_hdr_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
}

// Four shots of w x h words, their offsets at 0.
std::vector<uint8_t> sinar_file(int w, int h) {
  ByteSink file(true);
  file.pad_to(16);
  for (int s = 0; s < 4; s++) {
    file.put_u32_at(4 * s, (uint32_t)file.size());
    for (int r = 0; r < h; r++)
      for (int c = 0; c < w; c++) file.u16(value_at(s, r, c));
  }
  return file.bytes;
}

TEST(Sinar4ShotLoadRaw, OneShotByIndexClampedToTheFourOffsets) {
  const int w = 3, h = 2;
  // Selections count from one here, with 0 also giving the first shot: 3 reads plane 2, and 7 is
  // held to plane 3.
  struct Case {
    unsigned shot;
    int plane;
  } cases[] = {{0, 0}, {1, 0}, {3, 2}, {7, 3}};
  for (const Case& k : cases) {
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.little_endian(true);
    fx.corvid().imgdata.options.shot_select = k.shot;
    fx.file(sinar_file(w, h));
    std::vector<uint16_t> raw(w * h);
    ASSERT_EQ(run_into(fx, &Corvid::sinar_4shot_load_raw, raw), CORVID_EXC_NONE);
    for (int i = 0; i < w * h; i++) ASSERT_EQ(raw[i], value_at(k.plane, i / w, i % w)) << k.shot;
  }
}

TEST(Sinar4ShotLoadRaw, FourShotsFillTheFourColourImage) {
  const int w = 6, h = 6, vw = 4, vh = 4, top = 1, left = 1;
  LoaderFixture fx;
  fx.pattern(0, 3);
  fx.geometry(w, h, vw, vh, top, left);
  fx.little_endian(true);
  fx.file(sinar_file(w, h));
  ASSERT_EQ(fx.run(&Corvid::sinar_4shot_load_raw), CORVID_SUCCESS);
  std::vector<int> expect(vw * vh * 4, 0);
  for (int shot = 0; shot < 4; shot++)
    for (int row = 0; row < h; row++) {
      // Shots 2 and 3 sit one row lower. A row above the visible area wraps to a huge unsigned
      // value, so one comparison rejects both ends.
      const unsigned r = row - top - ((shot >> 1) & 1);
      if (r >= (unsigned)vh) continue;
      for (int col = 0; col < w; col++) {
        const unsigned c = col - left - (shot & 1);
        // Row and column parity choose the channel. Visible pixel (0, 0) takes channels 3, 2, 0
        // and 1 from shots 0 to 3, so the one-pixel shifts fill all four.
        if (c < (unsigned)vw) expect[(r * vw + c) * 4 + (((row & 1) * 3) ^ 1 ^ (col & 1))] = value_at(shot, row, col);
      }
    }
  for (int i = 0; i < vw * vh; i++)
    for (int k = 0; k < 4; k++) ASSERT_EQ(fx.pixel(i / vw, i % vw)[k], expect[i * 4 + k]);
  EXPECT_EQ(fx.corvid().unpacker_data.multishot_image_flag, 1);
}

TEST(FujiDbpLoadRaw, EightBandsMakeTheRows) {
  const int w = 18, h = 3, band = w / 8;  // two columns beyond the bands stay zero
  // Bands are stored one after another at full height: with a band of 2, column 5 is the second
  // column of band 2.
  ByteSink file(false);
  for (int i = 0; i < 8; i++)
    for (int r = 0; r < h; r++)
      for (int c = 0; c < band; c++) file.u16(value_at(0, r, i * band + c));
  // What follows the eight bands is not the image's.
  for (int k = 0; k < h * band; k++) file.u16(0x0ABC);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.file(file.bytes);
  ASSERT_EQ(fx.run(&Corvid::unpacked_load_raw_FujiDBP), CORVID_SUCCESS);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) ASSERT_EQ(fx.raw(r, c), c < 8 * band ? value_at(0, r, c) : 0);
  EXPECT_EQ(fx.corvid().unpacker_data.tile_width, band);
}

}  // namespace
