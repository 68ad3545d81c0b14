#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::Identified;
using kmo::test::TiffBuilder;

// IFD0 of a DNG holding a 16-bit mosaic of width x height.
TiffBuilder::Ifd& dngRaw(TiffBuilder::Ifd& ifd, uint32_t width, uint32_t height) {
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.setImage(width, height, 16, 1, 32803, std::vector<uint8_t>(size_t(width) * height * 2, 0));
  ifd.add(33421, TiffBuilder::SHORT, {2, 2});
  ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  return ifd;
}

void dngHeader(TiffBuilder::Ifd& ifd) {
  ifd.addText(271, "Kelmora");
  ifd.addText(272, "Fixture");
  ifd.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
}

std::vector<int64_t> matrix(double scale) {
  std::vector<int64_t> v;
  const double m[9] = {0.9, -0.3, -0.1, -0.4, 1.2, 0.2, -0.1, 0.2, 0.6};
  for (double x : m) {
    v.push_back((int64_t)(x * scale * 10000));
    v.push_back(10000);
  }
  return v;
}

TEST(DngFields, ActiveAreaDefaultCropAndWhiteLevel) {
  TiffBuilder tb(true);
  auto& ifd = dngRaw(tb.addIfd(), 64, 48);
  dngHeader(ifd);
  ifd.add(50829, TiffBuilder::SHORT, {2, 4, 46, 60});  // ActiveArea: top, left, bottom, right
  ifd.add(50719, TiffBuilder::LONG, {2, 2});           // DefaultCropOrigin
  ifd.add(50720, TiffBuilder::LONG, {50, 40});         // DefaultCropSize
  ifd.add(50717, TiffBuilder::LONG, {4000});           // WhiteLevel
  Identified f(tb.build());
  ASSERT_EQ(f.error, 0);
  const corvid_image_sizes_t& S = f->imgdata.sizes;
  EXPECT_EQ(S.width, 56);
  EXPECT_EQ(S.height, 44);
  EXPECT_EQ(S.top_margin, 2);
  EXPECT_EQ(S.left_margin, 4);
  EXPECT_EQ(S.raw_inset_crops[0].left, 6);
  EXPECT_EQ(S.raw_inset_crops[0].top, 4);
  EXPECT_EQ(S.raw_inset_crops[0].width, 50);
  EXPECT_EQ(S.raw_inset_crops[0].height, 40);
  EXPECT_EQ(S.raw_inset_crops[1].left, 0xFFFF);
  EXPECT_EQ(f->imgdata.color.maximum, 4000u);
  EXPECT_STREQ(f.decoder(), "packed_dng_load_raw()");
}

// The linearisation table of a raw image in directory zero is its curve,
// though a later directory held a table of its own.
TEST(DngFields, LinearisationTableOfTheFirstDirectoryIsTheCurve) {
  TiffBuilder tb(true);
  auto& ifd = dngRaw(tb.addIfd(), 64, 48);
  dngHeader(ifd);
  ifd.add(50712, TiffBuilder::SHORT, {0, 300, 700, 1500, 4000});
  auto& preview = tb.addIfd();
  preview.add(254, TiffBuilder::LONG, {1});
  preview.add(50712, TiffBuilder::SHORT, {0, 9, 19, 29, 39, 49});
  Identified f(tb.build());
  ASSERT_EQ(f.error, 0);
  const unsigned short* curve = f->imgdata.color.curve;
  EXPECT_EQ(curve[1], 300);
  EXPECT_EQ(curve[3], 1500);
  EXPECT_EQ(curve[4], 4000);
  EXPECT_EQ(curve[100], 4000);
}

TEST(DngFields, UserCropAndCropsThatLeaveTheFrame) {
  TiffBuilder tb(true);
  auto& ifd = dngRaw(tb.addIfd(), 64, 48);
  dngHeader(ifd);
  ifd.add(50719, TiffBuilder::LONG, {4, 4});
  ifd.add(50720, TiffBuilder::LONG, {40, 40});
  ifd.add(51125, TiffBuilder::RATIONAL, {1, 4, 1, 4, 3, 4, 3, 4});  // user crop: quarter borders
  Identified f(tb.build());
  const corvid_raw_inset_crop_t& c1 = f->imgdata.sizes.raw_inset_crops[1];
  EXPECT_EQ(c1.left, 14);
  EXPECT_EQ(c1.top, 14);
  EXPECT_EQ(c1.width, 20);
  EXPECT_EQ(c1.height, 20);

  TiffBuilder whole(true);
  auto& w = dngRaw(whole.addIfd(), 64, 48);
  dngHeader(w);
  w.add(50719, TiffBuilder::LONG, {4, 4});
  w.add(50720, TiffBuilder::LONG, {40, 40});
  w.add(51125, TiffBuilder::RATIONAL, {0, 1, 0, 1, 1, 1, 1, 1});  // the whole default crop
  Identified g(whole.build());
  EXPECT_EQ(g->imgdata.sizes.raw_inset_crops[0].width, 40);
  EXPECT_EQ(g->imgdata.sizes.raw_inset_crops[1].left, 0xFFFF);

  TiffBuilder outside(true);
  auto& o = dngRaw(outside.addIfd(), 64, 48);
  dngHeader(o);
  o.add(50719, TiffBuilder::LONG, {20, 0});
  o.add(50720, TiffBuilder::LONG, {60, 40});  // 20 + 60 passes the frame
  Identified h(outside.build());
  EXPECT_EQ(h->imgdata.sizes.raw_inset_crops[0].left, 0xFFFF);
}

// A default crop must end inside the frame: one that reaches its last
// column or row is dropped, one a pixel shorter kept; an empty one is
// dropped. A user crop is kept only when it is smaller than the default
// crop across and down and not empty.
TEST(DngFields, DefaultAndUserCropsAtTheEdgesOfTheirFrames) {
  const struct {
    const char* what;
    int64_t x, y, w, h;
    std::vector<int64_t> user;  // top, left, bottom, right as ratios; none when empty
    bool crop, user_crop;
  } cases[] = {
      {"a pixel short of the last column", 4, 4, 59, 40, {}, true, false},
      {"up to the last column", 4, 4, 60, 40, {}, false, false},
      {"a pixel short of the last row", 4, 4, 40, 43, {}, true, false},
      {"up to the last row", 4, 4, 40, 44, {}, false, false},
      {"no width", 4, 4, 0, 40, {}, false, false},
      {"no height", 4, 4, 40, 0, {}, false, false},
      {"a user crop of a quarter each side", 4, 4, 40, 40, {1, 4, 1, 4, 3, 4, 3, 4}, true, true},
      {"a user crop of the whole height", 4, 4, 40, 40, {0, 1, 1, 4, 1, 1, 3, 4}, true, false},
      {"a user crop of the whole width", 4, 4, 40, 40, {1, 4, 0, 1, 3, 4, 1, 1}, true, false},
      {"an empty user crop", 4, 4, 40, 40, {1, 2, 1, 2, 1, 2, 1, 2}, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    TiffBuilder tb(true);
    auto& ifd = dngRaw(tb.addIfd(), 64, 48);
    dngHeader(ifd);
    ifd.add(50719, TiffBuilder::LONG, {k.x, k.y});
    ifd.add(50720, TiffBuilder::LONG, {k.w, k.h});
    if (!k.user.empty()) ifd.add(51125, TiffBuilder::RATIONAL, k.user);
    Identified f(tb.build());
    ASSERT_EQ(f.error, 0);
    const corvid_raw_inset_crop_t& c0 = f->imgdata.sizes.raw_inset_crops[0];
    const corvid_raw_inset_crop_t& c1 = f->imgdata.sizes.raw_inset_crops[1];
    EXPECT_EQ(c0.left, k.crop ? 4 : 0xFFFF);
    EXPECT_EQ(c0.width, k.crop ? k.w : 0);
    EXPECT_EQ(c0.height, k.crop ? k.h : 0);
    EXPECT_EQ(c1.left, k.user_crop ? 14 : 0xFFFF);
    EXPECT_EQ(c1.width, k.user_crop ? 20 : 0);
  }
}

// The S2Pro, S3Pro and S5Pro keep their own crop: their DNGs' default crop
// is not taken.
TEST(DngFields, DefaultCropOfTheFujifilmProBodiesIsNotTaken) {
  const struct {
    const char* model;
    bool crop;
  } cases[] = {{"FinePix S2Pro", false}, {"FinePix S3Pro", false}, {"FinePix S5Pro", false}, {"X-T3", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    TiffBuilder tb(true);
    auto& ifd = dngRaw(tb.addIfd(), 64, 48);
    ifd.addText(271, "FUJIFILM");
    ifd.addText(272, k.model);
    ifd.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
    ifd.add(50719, TiffBuilder::LONG, {4, 4});
    ifd.add(50720, TiffBuilder::LONG, {40, 40});
    Identified f(tb.build());
    ASSERT_EQ(f.error, 0);
    EXPECT_EQ(f->imgdata.sizes.raw_inset_crops[0].width, k.crop ? 40 : 0);
  }
}

// Colour data only in IFD0; the raw image in a sub-directory. Each extra
// entry (AnalogBalance, CameraCalibration2) is added when given.
std::vector<uint8_t> colourInIfd0(int illuminant1, int illuminant2, const std::vector<int64_t>& analog = {},
                                  const std::vector<int64_t>& calibration2 = {}) {
  TiffBuilder tb(true);
  auto& ifd0 = tb.addIfd();
  ifd0.add(254, TiffBuilder::LONG, {1});
  ifd0.setImage(8, 8, 8, 3, 2, std::vector<uint8_t>(192, 0));
  dngHeader(ifd0);
  ifd0.add(50778, TiffBuilder::SHORT, {illuminant1});
  ifd0.add(50779, TiffBuilder::SHORT, {illuminant2});
  ifd0.add(50721, TiffBuilder::SRATIONAL, matrix(1.0));
  ifd0.add(50722, TiffBuilder::SRATIONAL, matrix(0.5));
  ifd0.add(50728, TiffBuilder::RATIONAL, {1, 2, 1, 1, 4, 5});  // AsShotNeutral
  ifd0.add(50717, TiffBuilder::LONG, {4000});
  if (!analog.empty()) ifd0.add(50727, TiffBuilder::RATIONAL, analog);
  if (!calibration2.empty()) ifd0.add(50724, TiffBuilder::SRATIONAL, calibration2);
  TiffBuilder::Ifd raw;
  dngRaw(raw, 64, 48);
  ifd0.addChildren(330, {raw});
  return tb.build();
}

TEST(DngFields, ValuesOfIfd0ServeARawImageInASubDirectory) {
  Identified f(colourInIfd0(17, 21));
  ASSERT_EQ(f.error, 0);
  const corvid_colordata_t& C = f->imgdata.color;
  EXPECT_EQ(f->imgdata.sizes.raw_width, 64);
  EXPECT_EQ(C.maximum, 4000u);
  EXPECT_FLOAT_EQ(C.camera_multipliers[0], 2.0f);
  EXPECT_FLOAT_EQ(C.camera_multipliers[1], 1.0f);
  EXPECT_FLOAT_EQ(C.camera_multipliers[2], 1.25f);
  EXPECT_EQ(C.dng_color[0].illuminant, 17);
  EXPECT_EQ(C.dng_color[1].illuminant, 21);
  EXPECT_NE(C.camera_matrix[0][0], 0.0f);  // built for D65 (the second slot)
  EXPECT_NEAR(C.dng_color[1].color_matrix[0][0], 0.45f, 1e-4);

  Identified none(colourInIfd0(17, 2));  // no preferred illuminant: no matrix here
  EXPECT_EQ(none->imgdata.color.camera_matrix[0][0], 0.0f);
}

// The analog balance and the chosen illuminant's calibration scale the
// camera's channels before the colour matrix: a channel scaled by k sums to
// k times as much, and its white-balance multiplier is 1 / k of the plain
// one, while the matrix (rows normalised) stays the same.
TEST(DngFields, AnalogBalanceAndCalibrationScaleTheChannelsOfTheMatrix) {
  Identified plain(colourInIfd0(17, 21));
  Identified balanced(colourInIfd0(17, 21, {2, 1, 1, 1, 1, 1}));
  Identified calibrated(colourInIfd0(17, 21, {}, {1, 1, 0, 1, 0, 1, 0, 1, 1, 2, 0, 1, 0, 1, 0, 1, 1, 1}));
  for (Identified* f : {&plain, &balanced, &calibrated}) ASSERT_EQ(f->error, 0);
  const float* p = plain->imgdata.color.pre_multipliers;
  const float* b = balanced->imgdata.color.pre_multipliers;
  const float* c = calibrated->imgdata.color.pre_multipliers;
  ASSERT_GT(p[0], 0.f);
  EXPECT_NEAR(b[0], p[0] / 2, 1e-5 * p[0]);
  EXPECT_NEAR(b[1], p[1], 1e-5 * p[1]);
  EXPECT_NEAR(b[2], p[2], 1e-5 * p[2]);
  EXPECT_NEAR(c[0], p[0], 1e-5 * p[0]);
  EXPECT_NEAR(c[1], p[1] * 2, 1e-5 * p[1]);
  EXPECT_NEAR(c[2], p[2], 1e-5 * p[2]);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      EXPECT_NEAR(balanced->imgdata.color.camera_matrix[i][j], plain->imgdata.color.camera_matrix[i][j], 1e-4);
      EXPECT_NEAR(calibrated->imgdata.color.camera_matrix[i][j], plain->imgdata.color.camera_matrix[i][j], 1e-4);
    }
}

TEST(DngFields, LinearResponseLimitGivesTheLinearMaxima) {
  TiffBuilder tb(true);
  auto& ifd = dngRaw(tb.addIfd(), 64, 48);
  dngHeader(ifd);
  ifd.add(50714, TiffBuilder::LONG, {512});       // BlackLevel
  ifd.add(50717, TiffBuilder::LONG, {16383});     // WhiteLevel
  ifd.add(50734, TiffBuilder::RATIONAL, {1, 1});  // LinearResponseLimit 1.0
  Identified f(tb.build());
  const corvid_colordata_t& C = f->imgdata.color;
  EXPECT_EQ(C.black, 512u);
  for (int c = 0; c < 4; c++) EXPECT_EQ(C.linear_maximum[c], 16383u) << c;

  TiffBuilder half(true);
  auto& h = dngRaw(half.addIfd(), 64, 48);
  dngHeader(h);
  h.add(50714, TiffBuilder::LONG, {1000});
  h.add(50717, TiffBuilder::LONG, {9000});
  h.add(50734, TiffBuilder::RATIONAL, {1, 2});
  Identified g(half.build());
  EXPECT_EQ(g->imgdata.color.linear_maximum[0], 5000u);
}

TEST(DngFields, LossyDngsAlwaysEndAtFullScale) {
  TiffBuilder tb(true);
  auto& ifd = tb.addIfd();
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.setImage(64, 48, 8, 3, 34892, std::vector<uint8_t>(64 * 48 * 3, 0));
  ifd.add(259, TiffBuilder::SHORT, {34892});
  dngHeader(ifd);
  ifd.add(50717, TiffBuilder::LONG, {255});
  Identified f(tb.build());
  ASSERT_EQ(f.error, 0);
  EXPECT_STREQ(f.decoder(), "lossy_dng_load_raw()");
  EXPECT_EQ(f->imgdata.color.maximum, 0xFFFFu);
  EXPECT_EQ(f->imgdata.color.dng_levels.white[0], 0xFFFF);
}

TEST(DngFields, TwoSampleBlackPatternFoldsByShotWithinTheTable) {
  // Reached by hand: one black value per sample of a two-sample frame.
  Corvid c(2);
  c.recycle();
  int* bp = c.imgdata.color.dng_levels.black_pattern;
  bp[4] = bp[5] = 1;
  bp[0] = 100;
  bp[1] = 200;
  bp[4103] = 2;
  c.unpacker_data.raw_samples = 2;
  c.imgdata.options.shot_select = 1;
  c.dng_fold_black();
  EXPECT_EQ(c.imgdata.color.black, 200u);
  EXPECT_EQ(c.imgdata.color.black_table[4], 0u);

  EXPECT_EQ(bp[0], 0);
  EXPECT_EQ(bp[1], 0);

  // A shot number far past the table reads the first sample, never past it.
  bp[4] = bp[5] = 1;
  bp[0] = 100;
  bp[1] = 200;
  c.imgdata.options.shot_select = 5000000;
  c.dng_fold_black();
  EXPECT_EQ(c.imgdata.color.black, 100u);
  // So does the first shot number past the two samples.
  bp[4] = bp[5] = 1;
  bp[0] = 100;
  bp[1] = 200;
  c.imgdata.options.shot_select = 2;
  c.dng_fold_black();
  EXPECT_EQ(c.imgdata.color.black, 100u);

  // Two values per cell of a 2 x 2 pattern: means per colour of the shot.
  memset(bp, 0, sizeof(int) * 4104);
  bp[4] = bp[5] = 2;
  bp[4103] = 8;
  const int values[8] = {10, 11, 20, 21, 30, 31, 40, 41};  // cell by cell, two shots each
  memcpy(bp + 6, values, sizeof values);
  c.imgdata.identity.filters = 0x94949494;  // R G / G B
  c.imgdata.identity.colors = 3;
  c.imgdata.options.shot_select = 0;
  c.dng_fold_black();
  EXPECT_EQ(c.imgdata.color.black_table[0], 10u);  // red
  EXPECT_EQ(c.imgdata.color.black_table[1], 20u);  // first green
  EXPECT_EQ(c.imgdata.color.black_table[2], 40u);  // blue
  EXPECT_EQ(c.imgdata.color.black_table[3], 30u);  // second green
  EXPECT_EQ(c.imgdata.color.black_table[4], 0u);
}

// Two colour matrices of different shapes (not one a multiple of the other).
const double kShapeA[9] = {0.9, -0.3, -0.1, -0.4, 1.2, 0.2, -0.1, 0.2, 0.6};
const double kShapeB[9] = {1.3, -0.6, 0.1, -0.2, 0.9, 0.4, 0.1, -0.3, 1.1};

std::vector<int64_t> rationals(const double (&m)[9]) {
  std::vector<int64_t> v;
  for (double x : m) v.push_back((int64_t)(x * 10000)), v.push_back(10000);
  return v;
}

// The colour entries of one directory: both illuminants and both matrices,
// each left out when given as -1 or null.
void colourEntries(TiffBuilder::Ifd& ifd, int illuminant1, int illuminant2, const double (*m1)[9],
                   const double (*m2)[9]) {
  if (illuminant1 >= 0) ifd.add(50778, TiffBuilder::SHORT, {illuminant1});
  if (illuminant2 >= 0) ifd.add(50779, TiffBuilder::SHORT, {illuminant2});
  if (m1) ifd.add(50721, TiffBuilder::SRATIONAL, rationals(*m1));
  if (m2) ifd.add(50722, TiffBuilder::SRATIONAL, rationals(*m2));
}

// Directory 0 with a preview and the colour entries given; the raw image in
// a sub-directory with the entries `raw` adds.
std::vector<uint8_t> colourFile(const std::function<void(TiffBuilder::Ifd&)>& ifd0_colour,
                                const std::function<void(TiffBuilder::Ifd&)>& raw_colour = {}) {
  TiffBuilder tb(true);
  auto& ifd0 = tb.addIfd();
  ifd0.add(254, TiffBuilder::LONG, {1});
  ifd0.setImage(8, 8, 8, 3, 2, std::vector<uint8_t>(192, 0));
  dngHeader(ifd0);
  ifd0_colour(ifd0);
  TiffBuilder::Ifd raw;
  dngRaw(raw, 64, 48);
  if (raw_colour) raw_colour(raw);
  ifd0.addChildren(330, {raw});
  return tb.build();
}

void expectSameMatrix(Corvid& got, Corvid& want) {
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(got.imgdata.color.pre_multipliers[i], want.imgdata.color.pre_multipliers[i], 1e-5) << i;
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(got.imgdata.color.camera_matrix[i][j], want.imgdata.color.camera_matrix[i][j], 1e-5) << i << j;
  }
}

// The camera matrix comes from the slot of D65 (21) when either illuminant
// is D65, the first slot winning; else from the first slot whose
// illuminant is daylight (1), fluorescent light (4), D55 (20), D75 (22) or
// D50 (23); with neither, or with an illuminant missing, no matrix is built.
TEST(DngFields, TheCameraMatrixComesFromTheSlotOfThePreferredIlluminant) {
  auto both = [](int i1, int i2) {
    return colourFile([=](TiffBuilder::Ifd& d) { colourEntries(d, i1, i2, &kShapeA, &kShapeB); });
  };
  Identified slot_a(colourFile([](TiffBuilder::Ifd& d) { colourEntries(d, 21, 21, &kShapeA, &kShapeA); }));
  Identified slot_b(colourFile([](TiffBuilder::Ifd& d) { colourEntries(d, 21, 21, &kShapeB, &kShapeB); }));
  ASSERT_EQ(slot_a.error, 0);
  ASSERT_NE(slot_a->imgdata.color.camera_matrix[0][0], 0.f);
  ASSERT_GT(std::fabs(slot_a->imgdata.color.camera_matrix[0][0] - slot_b->imgdata.color.camera_matrix[0][0]), 0.01f);
  const struct {
    int i1, i2;
    char slot;  // 'A' the first, 'B' the second, 0 none
  } cases[] = {{21, 21, 'A'}, {21, 17, 'A'}, {17, 21, 'B'}, {21, 1, 'A'}, {1, 21, 'B'},  {23, 21, 'B'},
               {1, 17, 'A'},  {4, 17, 'A'},  {20, 17, 'A'}, {22, 17, 'A'}, {23, 17, 'A'}, {17, 1, 'B'},
               {17, 4, 'B'},  {17, 20, 'B'}, {17, 22, 'B'}, {17, 23, 'B'}, {1, 23, 'A'},  {23, 1, 'A'},
               {2, 3, 0},     {3, 17, 0},    {17, 5, 0},    {19, 24, 0},   {24, 19, 0},   {0, 21, 0},
               {21, 0, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "illuminants " << k.i1 << " and " << k.i2);
    Identified f(both(k.i1, k.i2));
    ASSERT_EQ(f.error, 0);
    if (!k.slot) {
      EXPECT_EQ(f->imgdata.color.camera_matrix[0][0], 0.f);
      continue;
    }
    expectSameMatrix(*f, k.slot == 'A' ? *slot_a : *slot_b);
  }
}

// Each colour value comes from the raw directory when it has it, else from
// directory 0; the matrix is built only when the illuminants and both
// matrices come from one directory.
TEST(DngFields, TheCameraMatrixComesFromOneDirectoryTheRawOneFirst) {
  Identified slot_b(colourFile([](TiffBuilder::Ifd& d) { colourEntries(d, 21, 21, &kShapeB, &kShapeB); }));
  const struct {
    const char* what;
    int ifd0[2], raw[2];  // illuminants, -1 left out
    bool ifd0_matrices, raw_matrices;
    bool built;
  } cases[] = {
      {"all in the raw directory, which wins", {21, 21}, {21, 21}, true, true, true},
      {"all in the raw directory alone", {-1, -1}, {21, 21}, false, true, true},
      {"illuminants in the raw directory, matrices in directory 0", {21, 21}, {21, 21}, true, false, false},
      {"matrices in the raw directory, illuminants in directory 0", {21, 21}, {-1, -1}, false, true, false},
      {"the second illuminant from the other directory", {21, 21}, {21, -1}, false, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Identified f(colourFile(
        [&](TiffBuilder::Ifd& d) {
          colourEntries(d, k.ifd0[0], k.ifd0[1], k.ifd0_matrices ? &kShapeA : nullptr,
                        k.ifd0_matrices ? &kShapeA : nullptr);
        },
        [&](TiffBuilder::Ifd& d) {
          colourEntries(d, k.raw[0], k.raw[1], k.raw_matrices ? &kShapeB : nullptr,
                        k.raw_matrices ? &kShapeB : nullptr);
        }));
    ASSERT_EQ(f.error, 0);
    if (k.built)
      expectSameMatrix(*f, *slot_b);
    else
      EXPECT_EQ(f->imgdata.color.camera_matrix[0][0], 0.f);
  }
  // The option that keeps the library's own matrix builds none from the file.
  Identified kept(colourFile([](TiffBuilder::Ifd& d) { colourEntries(d, 21, 21, &kShapeA, &kShapeA); }),
                  [](Corvid& c) { c.imgdata.options.options |= 0x40; });
  EXPECT_EQ(kept->imgdata.color.camera_matrix[0][0], 0.f);
}

// The linear maxima: the black (the level, the mean of the channels' values
// and the mean of the pattern's cells, at most 4096 of them) plus the
// linear-response limit's share of the range above it, for each channel
// there is (at most four; the fourth takes the second's when there are
// three). A limit is taken from the raw directory, else directory 0, and
// kept; the maxima only for a limit above 0.1 and at most 1.
TEST(DngFields, LinearMaximaFromTheLimitOverEveryPartOfTheBlack) {
  struct Case {
    const char* what;
    int colours;
    unsigned channels[4];
    unsigned rows, cols, cell;  // pattern size and the value of every cell
    float raw_limit, ifd0_limit;  // 0: not in that directory
    unsigned want[4];
    float want_limit;
  } cases[] = {
      {"three channels", 3, {10, 20, 30, 900}, 0, 0, 0, 0.5f, 0, {610, 610, 610, 610}, 0.5f},
      {"four channels", 4, {10, 20, 30, 40}, 0, 0, 0, 0.5f, 0, {612, 612, 612, 612}, 0.5f},
      {"one channel", 1, {10, 900, 900, 900}, 0, 0, 0, 0.5f, 0, {605, 0, 0, 0}, 0.5f},
      {"no colours count as one", 0, {10, 900, 900, 900}, 0, 0, 0, 0.5f, 0, {605, 0, 0, 0}, 0.5f},
      {"five colours count as four", 5, {10, 20, 30, 40}, 0, 0, 0, 0.5f, 0, {612, 612, 612, 612}, 0.5f},
      {"and the pattern's cells", 4, {10, 20, 30, 40}, 2, 3, 30, 0.5f, 0, {627, 627, 627, 627}, 0.5f},
      {"the limit of 1", 3, {0, 0, 0, 0}, 0, 0, 0, 1.f, 0, {1100, 1100, 1100, 1100}, 1.f},
      {"a limit just above 0.1", 3, {0, 0, 0, 0}, 0, 0, 0, 0.1001f, 0, {200, 200, 200, 200}, 0.1001f},
      {"the limit of 0.1 gives no maxima", 3, {0, 0, 0, 0}, 0, 0, 0, 0.1f, 0, {0, 0, 0, 0}, 0.1f},
      {"a limit above 1 gives none", 3, {0, 0, 0, 0}, 0, 0, 0, 1.001f, 0, {0, 0, 0, 0}, 1.001f},
      {"the raw directory's limit first", 3, {0, 0, 0, 0}, 0, 0, 0, 0.5f, 0.25f, {600, 600, 600, 600}, 0.5f},
      {"else directory 0's", 3, {0, 0, 0, 0}, 0, 0, 0, 0, 0.25f, {350, 350, 350, 350}, 0.25f},
      {"without either, nothing", 3, {0, 0, 0, 0}, 0, 0, 0, 0, 0, {0, 0, 0, 0}, -1.f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Corvid c(2);
    c.recycle();
    corvid_colordata_t& C = c.imgdata.color;
    c.imgdata.identity.colors = k.colours;
    C.black = 100;
    C.maximum = 1100;
    C.dng_levels.linear_response_limit = -1.f;
    for (int i = 0; i < 4; i++) C.black_table[i] = k.channels[i];
    C.black_table[4] = k.rows, C.black_table[5] = k.cols;
    for (unsigned i = 0; i < k.rows * k.cols; i++) C.black_table[6 + i] = k.cell;
    const int raw = 2;
    if (k.raw_limit > 0) {
      c.ifds[raw].dng_levels.parsed |= 0x4000;
      c.ifds[raw].dng_levels.linear_response_limit = k.raw_limit;
    }
    if (k.ifd0_limit > 0) {
      c.ifds[0].dng_levels.parsed |= 0x4000;
      c.ifds[0].dng_levels.linear_response_limit = k.ifd0_limit;
    }
    c.dng_linear_maximum(raw);
    for (int i = 0; i < 4; i++) EXPECT_EQ(C.linear_maximum[i], k.want[i]) << i;
    EXPECT_FLOAT_EQ(C.dng_levels.linear_response_limit, k.want_limit);
  }
  // A pattern of more than 4096 cells counts its first 4096.
  Corvid c(2);
  c.recycle();
  corvid_colordata_t& C = c.imgdata.color;
  c.imgdata.identity.colors = 3;
  C.maximum = 1100;
  c.ifds[0].dng_levels.parsed |= 0x4000;
  c.ifds[0].dng_levels.linear_response_limit = 0.5f;
  C.black_table[4] = 4097, C.black_table[5] = 1;
  for (int i = 0; i < 4096; i++) C.black_table[6 + i] = 100;
  C.black_table[6 + 4096] = 100 + 4097 * 20;  // the cell past the first 4096
  c.dng_linear_maximum(0);
  EXPECT_EQ(C.linear_maximum[0], 600u);
}

// The colour and level records the file's values end in: each value from
// the raw directory when it has it, else from directory 0; the white level
// without an entry is the top of the raw samples' bits.
TEST(DngFields, RecordsTakeEachValueFromTheRawDirectoryElseDirectoryZero) {
  auto values = [](TiffBuilder::Ifd& d, int64_t scale) {
    std::vector<int64_t> m;
    for (int i = 0; i < 9; i++) m.push_back(i % 4 == 0 ? scale : 0), m.push_back(10);
    d.add(50721, TiffBuilder::SRATIONAL, m).add(50722, TiffBuilder::SRATIONAL, m);  // colour matrices
    d.add(50723, TiffBuilder::SRATIONAL, m).add(50724, TiffBuilder::SRATIONAL, m);  // calibrations
    d.add(50964, TiffBuilder::SRATIONAL, m).add(50965, TiffBuilder::SRATIONAL, m);  // forward matrices
    d.add(50778, TiffBuilder::SHORT, {scale}).add(50779, TiffBuilder::SHORT, {scale + 1});
    d.add(50727, TiffBuilder::RATIONAL, {scale, 10, 10, 10, 10, 10});  // analog balance
    d.add(50728, TiffBuilder::RATIONAL, {10, scale, 10, 10, 10, 10});  // as-shot neutral
    d.add(50730, TiffBuilder::SRATIONAL, {-scale, 10});                // baseline exposure
    d.add(50714, TiffBuilder::LONG, {scale * 10});                     // black level
    d.add(50717, TiffBuilder::LONG, {scale * 100});                    // white level
  };
  struct Case {
    const char* what;
    bool ifd0, raw;
    int64_t want;  // the scale of the values taken, 0 none
  } cases[] = {
      {"only directory 0", true, false, 3},
      {"both: the raw directory's", true, true, 5},
      {"only the raw directory", false, true, 5},
      {"neither", false, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Identified f(colourFile([&](TiffBuilder::Ifd& d) { if (k.ifd0) values(d, 3); },
                            [&](TiffBuilder::Ifd& d) { if (k.raw) values(d, 5); }));
    ASSERT_EQ(f.error, 0);
    const corvid_colordata_t& C = f->imgdata.color;
    const double s = k.want / 10.0;
    for (int slot = 0; slot < 2; slot++) {
      SCOPED_TRACE(slot);
      EXPECT_NEAR(C.dng_color[slot].color_matrix[0][0], s, 1e-6);
      EXPECT_NEAR(C.dng_color[slot].calibration[1][1], s, 1e-6);
      EXPECT_NEAR(C.dng_color[slot].forward_matrix[2][2], s, 1e-6);
      EXPECT_EQ(C.dng_color[slot].parsed, k.want ? 0xF : 0);
      if (k.want) EXPECT_EQ(C.dng_color[slot].illuminant, k.want + slot);
    }
    if (!k.want) {
      EXPECT_FLOAT_EQ(C.dng_levels.analog_balance[0], 1.f);
      EXPECT_EQ(C.maximum, 65535u);  // 16-bit samples
      EXPECT_EQ(C.black, 0u);
      continue;
    }
    EXPECT_NEAR(C.dng_levels.analog_balance[0], s, 1e-6);
    EXPECT_NEAR(C.dng_levels.as_shot_neutral[0], 1 / s, 1e-5);
    EXPECT_NEAR(C.camera_multipliers[0], s, 1e-5);
    EXPECT_NEAR(C.dng_levels.baseline_exposure, -s, 1e-6);
    EXPECT_EQ(C.black, (unsigned)k.want * 10);
    EXPECT_EQ(C.maximum, (unsigned)k.want * 100);
  }
}

// Each colour value is looked for on its own: with the forward matrices and
// illuminants in the raw directory and the colour matrices and calibrations
// only in directory 0, each comes from the directory that holds it.
TEST(DngFields, EachColourValueComesFromTheDirectoryThatHoldsIt) {
  auto matrix = [](int64_t scale) {
    std::vector<int64_t> m;
    for (int i = 0; i < 9; i++) m.push_back(i % 4 == 0 ? scale : 0), m.push_back(10);
    return m;
  };
  Identified f(colourFile(
      [&](TiffBuilder::Ifd& d) {
        d.add(50721, TiffBuilder::SRATIONAL, matrix(3)).add(50722, TiffBuilder::SRATIONAL, matrix(3));
        d.add(50723, TiffBuilder::SRATIONAL, matrix(4)).add(50724, TiffBuilder::SRATIONAL, matrix(4));
      },
      [&](TiffBuilder::Ifd& d) {
        d.add(50964, TiffBuilder::SRATIONAL, matrix(5)).add(50965, TiffBuilder::SRATIONAL, matrix(5));
        d.add(50778, TiffBuilder::SHORT, {21}).add(50779, TiffBuilder::SHORT, {17});
      }));
  ASSERT_EQ(f.error, 0);
  const corvid_colordata_t& C = f->imgdata.color;
  for (int slot = 0; slot < 2; slot++) {
    SCOPED_TRACE(slot);
    EXPECT_NEAR(C.dng_color[slot].color_matrix[1][1], 0.3, 1e-6);
    EXPECT_NEAR(C.dng_color[slot].calibration[2][2], 0.4, 1e-6);
    EXPECT_NEAR(C.dng_color[slot].forward_matrix[0][0], 0.5, 1e-6);
    EXPECT_EQ(C.dng_color[slot].illuminant, slot ? 17 : 21);
    EXPECT_EQ(C.dng_color[slot].parsed, 0xF);
  }
}

// Frames of three or four samples fold a pattern of one value per sample
// and cell into each sample's level (the mean over the cells) when the
// pattern's count matches; another count leaves the pattern as it is.
TEST(DngFields, PatternsOfThreeAndFourSampleFramesFoldIntoEachSample) {
  struct Case {
    int samples;
    long long count;
    int want[4];
    int rows_after;
  } cases[] = {
      {3, 6, {111, 121, 131, 100}, 0},
      {4, 8, {111, 121, 131, 141}, 0},
      {3, 8, {100, 100, 100, 100}, 2},  // a count of four samples in a frame of three
      {4, 6, {100, 100, 100, 100}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.samples << " samples, count " << k.count);
    Corvid c(2);
    c.recycle();
    int* bp = c.imgdata.color.dng_levels.black_pattern;
    for (int i = 0; i < 4; i++) bp[i] = 100;
    bp[4] = 2, bp[5] = 1;  // two cells
    bp[4103] = (int)k.count;
    // Cell by cell, one value per sample: means 11, 21, 31, 41.
    const int values[8] = {10, 20, 30, 40, 12, 22, 32, 42};
    for (int cell = 0; cell < 2; cell++)
      for (int s = 0; s < k.samples; s++) bp[6 + cell * k.samples + s] = values[cell * 4 + s];
    c.unpacker_data.raw_samples = k.samples;
    c.dng_fold_black();
    for (int i = 0; i < 4; i++) EXPECT_EQ(c.imgdata.color.black_table[i], (unsigned)k.want[i]) << i;
    EXPECT_EQ(c.imgdata.color.black_table[4], (unsigned)k.rows_after);
  }
}

// A neutral of four values balances the four channels of a four-colour
// mosaic.
TEST(DngFields, AsShotNeutralOfFourColoursBalancesEachOfTheFourChannels) {
  TiffBuilder tb(true);
  auto& ifd = tb.addIfd();
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.setImage(64, 48, 16, 1, 32803, std::vector<uint8_t>(64 * 48 * 2, 0));
  ifd.add(33421, TiffBuilder::SHORT, {2, 2});
  ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 3, 2});  // four colours
  dngHeader(ifd);
  ifd.add(50728, TiffBuilder::RATIONAL, {1, 2, 1, 1, 4, 5, 1, 4});  // AsShotNeutral
  ifd.add(50730, TiffBuilder::SRATIONAL, {-1, 2});                    // BaselineExposure
  Identified f(tb.build());
  ASSERT_EQ(f.error, 0);
  const corvid_colordata_t& C = f->imgdata.color;
  ASSERT_EQ(f->imgdata.identity.colors, 4);
  EXPECT_FLOAT_EQ(C.camera_multipliers[0], 2.f);
  EXPECT_FLOAT_EQ(C.camera_multipliers[1], 1.f);
  EXPECT_FLOAT_EQ(C.camera_multipliers[2], 1.25f);
  EXPECT_FLOAT_EQ(C.camera_multipliers[3], 4.f);
  EXPECT_FLOAT_EQ(C.dng_levels.baseline_exposure, -0.5f);
}

}  // namespace
