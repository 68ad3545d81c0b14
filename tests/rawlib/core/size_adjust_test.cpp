#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "rawlib/corvid.h"

namespace {

// A Corvid over a raw image the test owns; the pointer is dropped before
// the object goes so that nothing frees the test's buffer.
struct RawFrame {
  Corvid c;
  std::vector<unsigned short> pixels;
  RawFrame(int raw_w, int raw_h, int w, int h, int top, int left) {
    corvid_image_sizes_t& S = c.imgdata.sizes;
    S.raw_width = raw_w;
    S.raw_height = raw_h;
    S.width = w;
    S.height = h;
    S.top_margin = top;
    S.left_margin = left;
    S.raw_pitch = raw_w * 2;
    c.imgdata.identity.filters = 0xB4B4B4B4;  // RGGB with the second green as colour 3
    pixels.assign((size_t)raw_w * raw_h, 1000);
    c.imgdata.raw.raw_image = pixels.data();
  }
  ~RawFrame() { c.imgdata.raw.raw_image = nullptr; }
  void set(int row, int col, unsigned short v) { pixels[(size_t)row * c.imgdata.sizes.raw_width + col] = v; }
};

TEST(CropMaskedPixels, CanonMasksComeFromTheLeftBorderAndTheRightArea) {
  // 20 x 8 raw, visible 12 x 4 at top 2, left 6: left mask columns 2..3,
  // right mask columns 18..19, rows 2..5.
  RawFrame f(20, 8, 12, 4, 2, 6);
  f.c.load_raw = &Corvid::canon_load_raw;
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 20; c++) {
      const int colour = f.c.plain_pattern_colour(r, c);
      f.set(r, c, (unsigned short)(100 + 10 * colour));
    }
  f.set(0, 2, 9999);  // outside the visible rows: never counted
  f.set(3, 5, 9999);  // left of the derived mask: never counted
  f.c.crop_masked_pixels();
  const int* m0 = f.c.imgdata.sizes.masked_areas[0];
  const int* m1 = f.c.imgdata.sizes.masked_areas[1];
  EXPECT_EQ(std::vector<int>(m0, m0 + 4), (std::vector<int>{2, 2, 6, 4}));
  EXPECT_EQ(std::vector<int>(m1, m1 + 4), (std::vector<int>{2, 20, 6, 20}));
  // Rectangle 1 is empty (left 20); rectangle 0 sees all four colours.
  for (int c = 0; c < 4; c++) EXPECT_EQ(f.c.imgdata.color.black_table[c], 100u + 10u * c) << c;
  EXPECT_EQ(f.c.imgdata.color.black, 0u);
}

// Which loaders derive masks of their own when the file gives none, and
// which ones: 20 x 8 raw, visible 12 x 4 at top 2, left 6.
TEST(CropMaskedPixels, DerivedMasksPerLoader) {
  using Rect = std::vector<int>;
  const Rect none{0, 0, 0, 0};
  const Rect canon0{2, 2, 6, 4}, canon1{2, 20, 6, 20};
  const Rect side0{2, 0, 6, 6}, side1{2, 18, 6, 20};
  const Rect top0{0, 0, 2, 12};
  struct Case {
    const char* name;
    Corvid::loader_fn fn;
    const char* model;
    unsigned load_flags;
    Rect m0, m1;
  } cases[] = {
      {"canon crw", &Corvid::canon_load_raw, "", 0, canon0, canon1},
      {"lossless jpeg", &Corvid::lossless_jpeg_load_raw, "", 0, canon0, canon1},
      {"crx", &Corvid::crxLoadRaw, "", 0, canon0, canon1},
      {"canon 600", &Corvid::canon_600_load_raw, "", 0, side0, side1},
      {"sony", &Corvid::sony_load_raw, "", 0, side0, side1},
      {"eight bit", &Corvid::eight_bit_load_raw, "DC40", 0, side0, side1},
      {"eight bit DC2x", &Corvid::eight_bit_load_raw, "DC25", 0, none, none},
      {"kodak 262", &Corvid::kodak_262_load_raw, "", 0, side0, side1},
      {"packed with masks", &Corvid::packed_load_raw, "", 0x20, side0, side1},
      {"packed", &Corvid::packed_load_raw, "", 0x10, none, none},
      {"nokia", &Corvid::nokia_load_raw, "", 0, top0, none},
      {"broadcom", &Corvid::broadcom_load_raw, "", 0, top0, none},
      {"unpacked", &Corvid::unpacked_load_raw, "", 0, none, none},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RawFrame f(20, 8, 12, 4, 2, 6);
    f.c.load_raw = k.fn;
    strcpy(f.c.imgdata.identity.model, k.model);
    f.c.unpacker_data.load_flags = k.load_flags;
    f.c.crop_masked_pixels();
    const int* m0 = f.c.imgdata.sizes.masked_areas[0];
    const int* m1 = f.c.imgdata.sizes.masked_areas[1];
    EXPECT_EQ(Rect(m0, m0 + 4), k.m0);
    EXPECT_EQ(Rect(m1, m1 + 4), k.m1);
  }
  // A mask from the file stays as it is.
  RawFrame f(20, 8, 12, 4, 2, 6);
  f.c.load_raw = &Corvid::canon_load_raw;
  int(*m)[4] = f.c.imgdata.sizes.masked_areas;
  m[0][0] = 0, m[0][1] = 0, m[0][2] = 8, m[0][3] = 1;
  f.c.crop_masked_pixels();
  EXPECT_EQ(Rect(m[0], m[0] + 4), (Rect{0, 0, 8, 1}));
  EXPECT_EQ(Rect(m[1], m[1] + 4), none);
}

TEST(CropMaskedPixels, MasksFromTheFileAndZeroAreas) {
  RawFrame f(16, 8, 12, 8, 0, 4);
  f.c.imgdata.color.black = 77;
  f.c.imgdata.color.black_table[0] = 5;
  int(*m)[4] = f.c.imgdata.sizes.masked_areas;
  m[0][0] = -3, m[0][1] = -1, m[0][2] = 100, m[0][3] = 4;  // clipped to the raw frame
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 4; c++) f.set(r, c, 0);
  f.c.crop_masked_pixels();
  EXPECT_EQ(f.c.imgdata.color.black, 77u);  // only zeros: levels unchanged
  EXPECT_EQ(f.c.imgdata.color.black_table[0], 5u);
  EXPECT_EQ(f.c.imgdata.color.black_statistics[4] + f.c.imgdata.color.black_statistics[5] +
                f.c.imgdata.color.black_statistics[6] + f.c.imgdata.color.black_statistics[7],
            32u);

  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 4; c++) f.set(r, c, 64);
  f.c.crop_masked_pixels();
  EXPECT_EQ(f.c.imgdata.color.black, 0u);
  for (int c = 0; c < 4; c++) EXPECT_EQ(f.c.imgdata.color.black_table[c], 64u);
}

TEST(CropMaskedPixels, OldCanonLevelIsFourUnderTheMaskedMeanAndNeverWraps) {
  // 16 x 4 raw, visible 12 columns from left 0: the right area 12..15 is masked.
  for (const auto& [masked, black] : {std::pair<unsigned short, unsigned>{20, 16}, {2, 0}, {4, 0}}) {
    RawFrame f(16, 4, 12, 4, 0, 0);
    f.c.load_raw = &Corvid::canon_600_load_raw;
    for (int r = 0; r < 4; r++)
      for (int c = 12; c < 16; c++) f.set(r, c, masked);
    f.c.crop_masked_pixels();
    EXPECT_EQ(f.c.imgdata.color.black, black) << masked;
  }
}

TEST(AdjustBl, UserBlacksAndPatternFold) {
  Corvid c;
  c.imgdata.output.user_black = -1;
  for (int k = 0; k < 4; k++) c.imgdata.output.user_cblack[k] = 10;
  c.adjust_bl();
  EXPECT_EQ(c.imgdata.color.black, 10u);
  for (int k = 0; k < 4; k++) EXPECT_EQ(c.imgdata.color.black_table[k], 10u);

  // A black of 0 asked for replaces the file's, and its pattern goes; a
  // channel offset of -1000000 is none asked for, one above it is.
  Corvid z;
  z.imgdata.color.black = 512;
  unsigned* zt = z.imgdata.color.black_table;
  zt[4] = zt[5] = 1, zt[6] = 40;
  z.imgdata.output.user_black = 0;
  for (int k = 0; k < 4; k++) z.imgdata.output.user_cblack[k] = -1000000;
  z.imgdata.output.user_cblack[2] = -999999;
  z.adjust_bl();
  EXPECT_EQ(zt[4], 0u);
  EXPECT_EQ(zt[5], 0u);
  EXPECT_EQ(zt[1], 0u);  // the file's pattern and black are gone
  EXPECT_EQ(zt[2], (unsigned)-999999);
  EXPECT_EQ(z.imgdata.color.black, 0u);

  // A 2 x 2 pattern over RGGB: the second green folds into channel 3.
  Corvid p;
  p.imgdata.output.user_black = -1;
  for (int k = 0; k < 4; k++) p.imgdata.output.user_cblack[k] = -1000000;
  p.imgdata.identity.filters = 0x94949494;
  unsigned* bt = p.imgdata.color.black_table;
  bt[4] = bt[5] = 2;
  bt[6] = 60, bt[7] = 61, bt[8] = 62, bt[9] = 63;
  p.adjust_bl();
  EXPECT_EQ(bt[4], 0u);
  EXPECT_EQ(p.imgdata.color.black, 60u);
  unsigned sum = 0;
  for (int k = 0; k < 4; k++) sum += bt[k];
  EXPECT_EQ(sum, 60u + 61 + 62 + 63);
}

// The other forms of the black levels: a user's common black over the
// file's, one value for an image without a mosaic, and a pattern larger
// than the mosaic's period, whose common part moves into the black.
TEST(AdjustBl, UserBlackSingleValueAndLargePatterns) {
  auto fresh = [](Corvid& c) {
    c.imgdata.output.user_black = -1;
    for (int k = 0; k < 4; k++) c.imgdata.output.user_cblack[k] = -1000000;
  };
  {
    Corvid c;
    fresh(c);
    c.imgdata.output.user_black = 77;
    c.imgdata.color.black = 500;
    unsigned* bt = c.imgdata.color.black_table;
    bt[4] = bt[5] = 1, bt[6] = 9;
    c.adjust_bl();
    EXPECT_EQ(c.imgdata.color.black, 77u);
    EXPECT_EQ(bt[4], 0u);
    for (int k = 0; k < 4; k++) EXPECT_EQ(bt[k], 77u) << k;
  }
  {
    Corvid c;
    fresh(c);
    c.imgdata.identity.filters = 0;
    c.imgdata.color.black = 3;
    unsigned* bt = c.imgdata.color.black_table;
    bt[0] = 1, bt[1] = 2, bt[2] = 3, bt[3] = 4;
    bt[4] = bt[5] = 1, bt[6] = 20;
    c.adjust_bl();
    EXPECT_EQ(bt[4], 0u);
    EXPECT_EQ(bt[5], 0u);
    EXPECT_EQ(c.imgdata.color.black, 3u + 21);
    for (int k = 0; k < 4; k++) EXPECT_EQ(bt[k], 3u + 21 + k) << k;
  }
  for (bool flat : {false, true}) {
    Corvid c;
    fresh(c);
    c.imgdata.identity.filters = 9;
    c.imgdata.color.black = 10;
    unsigned* bt = c.imgdata.color.black_table;
    bt[4] = bt[5] = 6;
    for (int i = 0; i < 36; i++) bt[6 + i] = 100 + (flat ? 0 : (unsigned)(i % 5));
    c.adjust_bl();
    EXPECT_EQ(c.imgdata.color.black, 110u) << flat;
    for (int i = 0; i < 36; i++) ASSERT_EQ(bt[6 + i], flat ? 0u : (unsigned)(i % 5)) << i;
    EXPECT_EQ(bt[4], flat ? 0u : 6u);
    EXPECT_EQ(bt[5], flat ? 0u : 6u);
    for (int k = 0; k < 4; k++) EXPECT_EQ(bt[k], 110u) << k;
  }
}

TEST(AdjustBl, SmallRawMidpointsAndLoaderQuestions) {
  struct Loader {
    Corvid::loader_fn fn;
    int midpoint, nikon_sraw, coolscan;
  };
  for (const Loader k : {Loader{&Corvid::canon_sraw_load_raw, 8192, 0, 0}, Loader{&Corvid::sony_ycbcr_load_raw, 8192, 0, 0},
                         Loader{&Corvid::nikon_load_sraw, 2048, 1, 0}, Loader{&Corvid::nikon_coolscan_load_raw, 0, 0, 1},
                         Loader{&Corvid::unpacked_load_raw, 0, 0, 0}}) {
    Corvid c;
    c.load_raw = k.fn;
    EXPECT_EQ(c.sraw_midpoint(), k.midpoint);
    EXPECT_EQ(c.is_nikon_sraw(), k.nikon_sraw);
    EXPECT_EQ(c.is_coolscan_nef(), k.coolscan);
    EXPECT_EQ(c.is_sraw(), k.midpoint ? 1 : 0);
  }
  for (const auto& [format, jpeg] : {std::pair<int, int>{4, 1}, {3, 0}, {5, 0}}) {
    Corvid c;
    c.unpacker_data.thumb_format = format;
    EXPECT_EQ(c.is_jpeg_thumb(), jpeg) << format;
  }
}

TEST(AdjustMaximum, ThresholdOneActsAsThreeQuarters) {
  struct Case {
    float t;
    unsigned data_max, expect;
  } cases[] = {{1.0f, 3100, 3100}, {1.0f, 3000, 4000}, {0.5f, 2100, 2100}, {0.0f, 3900, 4000}};
  for (const Case& k : cases) {
    Corvid c;
    c.imgdata.output.adjust_maximum_thr = k.t;
    c.imgdata.color.maximum = 4000;
    c.imgdata.color.data_maximum = k.data_max;
    EXPECT_EQ(c.adjust_maximum(), 0);
    EXPECT_EQ(c.imgdata.color.maximum, k.expect) << k.t << " " << k.data_max;
  }
}

TEST(RawInsetCrop, SmallCropFallsBackAndOversizedCropIsRefused) {
  Corvid c;
  corvid_image_sizes_t& S = c.imgdata.sizes;
  S.raw_width = 1000, S.raw_height = 800, S.width = 900, S.height = 700;
  S.raw_inset_crops[0] = {10, 20, 880, 690};
  S.raw_inset_crops[1] = {0, 0, 300, 200};  // below half the visible size
  EXPECT_EQ(c.adjust_to_raw_inset_crop(3, 0.5f), 1);
  EXPECT_EQ(S.left_margin, 10);
  EXPECT_EQ(S.top_margin, 20);
  EXPECT_EQ(S.width, 880);
  EXPECT_EQ(c.imgdata.raw.sizes.height, 690);

  S.raw_inset_crops[0] = {200, 0, 801, 500};  // 200 + 801 > raw width
  S.raw_inset_crops[1] = {0xFFFF, 0xFFFF, 500, 500};
  EXPECT_EQ(c.adjust_to_raw_inset_crop(3, 0.0f), 0);
  EXPECT_EQ(S.left_margin, 10);
}

TEST(AdjustSizesInfoOnly, OrderAspectAndFlip) {
  Corvid c;
  EXPECT_EQ(c.adjust_sizes_info_only(), CORVID_OUT_OF_ORDER_CALL);
  c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
  corvid_image_sizes_t& S = c.imgdata.sizes;
  S.image_width = 400, S.image_height = 300, S.pixel_aspect = 0.5, S.flip = 5;
  c.imgdata.output.use_fuji_rotate = 1;
  EXPECT_EQ(c.adjust_sizes_info_only(), 0);
  EXPECT_EQ(S.image_width, 600);  // height stretched to 600, then swapped
  EXPECT_EQ(S.image_height, 400);
  EXPECT_TRUE(c.imgdata.progress_flags & CORVID_PROGRESS_FLIP);

  // Each way of turning: a Fujifilm rotated sensor's diagonal (its width
  // shrunk first), a pixel aspect on either side of the band around 1
  // that is left as it is, no rotation asked for, and no swap unflipped.
  struct Case {
    const char* name;
    bool rotate;
    unsigned short fuji_width, shrink;
    double aspect;
    int flip;
    unsigned short width, height, fuji_after;
    bool flipped;
  } cases[] = {
      {"Fujifilm diagonal", true, 1000, 0, 1, 0, 1412, 4244, 999, false},
      {"Fujifilm diagonal, shrunk", true, 1000, 1, 1, 0, 707, 4949, 500, false},
      {"tall pixels", true, 0, 0, 0.9, 0, 400, 333, 0, false},
      {"within the band below", true, 0, 0, 0.996, 0, 400, 300, 0, false},
      {"within the band above", true, 0, 0, 1.004, 0, 400, 300, 0, false},
      {"wide pixels", true, 0, 0, 1.5, 0, 600, 300, 0, false},
      {"not rotated", false, 1000, 0, 1.5, 0, 400, 4000, 1000, false},
      {"turned a quarter", false, 0, 0, 1, 6, 300, 400, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Corvid t;
    t.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
    corvid_image_sizes_t& Z = t.imgdata.sizes;
    Z.image_width = 400, Z.image_height = k.fuji_width ? 4000 : 300;
    Z.pixel_aspect = k.aspect, Z.flip = (unsigned short)k.flip;
    t.internal_output_params.fuji_width = k.fuji_width;
    t.internal_output_params.shrink = k.shrink;
    t.imgdata.output.use_fuji_rotate = k.rotate;
    EXPECT_EQ(t.adjust_sizes_info_only(), 0);
    EXPECT_EQ(Z.image_width, k.width);
    EXPECT_EQ(Z.image_height, k.height);
    EXPECT_EQ(t.internal_output_params.fuji_width, k.fuji_after);
    EXPECT_EQ((t.imgdata.progress_flags & CORVID_PROGRESS_FLIP) != 0, k.flipped);
    EXPECT_TRUE(t.imgdata.progress_flags & CORVID_PROGRESS_FUJI_ROTATE);
  }
}

TEST(RemoveZeroes, ZeroSamplesTakeTheMeanOfTheirColourNeighbours) {
  Corvid c;
  c.imgdata.identity.filters = 0xB4B4B4B4;
  c.imgdata.sizes.image_width = 6, c.imgdata.sizes.image_height = 6;
  std::vector<unsigned short> px(6 * 6 * 4, 0);
  for (int r = 0; r < 6; r++)
    for (int k = 0; k < 6; k++) px[(r * 6 + k) * 4 + c.fcol(r, k)] = (unsigned short)(100 + r * 6 + k);
  px[(2 * 6 + 2) * 4 + c.fcol(2, 2)] = 0;
  c.imgdata.image = reinterpret_cast<unsigned short(*)[4]>(px.data());
  c.remove_zeroes();
  c.imgdata.image = nullptr;
  // Same-colour neighbours of (2, 2) within two: rows 0, 2, 4 x columns 0, 2, 4.
  unsigned sum = 0;
  for (int r : {0, 2, 4})
    for (int k : {0, 2, 4})
      if (r != 2 || k != 2) sum += 100 + r * 6 + k;
  EXPECT_EQ(px[(2 * 6 + 2) * 4 + c.fcol(2, 2)], sum / 8);
}

}  // namespace
