/*
 * Checks the baseline exposure, in EV, found for a raw file from its camera, its ISO speed and its
 * maker notes. The fixture builds a neutral raw record, and each test changes the few fields its
 * rule reads. Some tests ask the built-in table; others pass a one-row table, so that the mode's
 * correction is the one unknown in the result. Raw record and EXIF table last for a whole test, so
 * values set for one check still hold in the next unless they are replaced.
 */
#include "processing/baseline_exposure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <cmath>
#include <cstring>
#include <memory>

#include "exif/exif_table.h"
#include "rawlib/corvid.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_baseline_exposure_test {

namespace {

// Gives every listed ISO the same value, so a result does not depend on which speed the lookup
// picks.
std::array<float, baselineIsoCount> all(float v) {
  std::array<float, baselineIsoCount> a;
  a.fill(v);
  return a;
}

class BaselineExposureTest : public testing::Test {
 protected:
  // Has to run before any lookup that is not given a table of its own; once for the suite is
  // enough, since the tests do not change the built-in table.
  static void SetUpTestSuite() { initBaselineExpTable(); }
  // Sets the fields the corrections read to values that switch them off. The Fujifilm shift needs
  // -999 for that, because 0 is within its valid range, and the DNG version must be 0 or the table
  // would be bypassed.
  void SetUp() override {
    raw = std::make_unique<Corvid>();
    corvid_data_t& d = raw->imgdata;
    d.identity.dng_version = 0;
    d.identity.raw_count = 1;
    d.exposure.iso_speed = 100;
    d.makernotes.common.exposure_calibration_shift = 0;
    d.makernotes.fuji.exposure_shift = -999;
    d.makernotes.canon.average_black_level = -1;
    d.makernotes.canon.specular_white_level = -1;
  }
  // Also sets the speed, back to 100 when none is given. The model is copied without a length
  // check, so it has to fit normalized_model with its terminator.
  void camera(unsigned maker, const char* model, float iso = 100) {
    raw->imgdata.identity.maker_index = maker;
    std::strcpy(raw->imgdata.identity.normalized_model, model);
    raw->imgdata.exposure.iso_speed = iso;
  }
  // The value of a one-row table of `mode` at 0.5 EV.
  float withMode(int mode) {
    // Maker 7 and "Test" match the camera set on the next line, so the lookup finds this row.
    // Since that call leaves the speed at 100, a test of another ISO cannot use withMode.
    const baseline_row_t row{7, "Test", mode, all(0.5f)};
    camera(7, "Test");
    return unroundedBaselineExp(raw.get(), exif, buildBaselineExpTable(&row, 1));
  }

  std::unique_ptr<Corvid> raw;
  EXIF_Table exif;
};

// The switch from 100 to 125 lies between 110 and 112, a little below the arithmetic middle of
// 112.5. At the upper end 450560, which is 1.1 times 409600, still becomes 409600, while 450561 is
// returned unchanged; at the lower end 28 stays and 29 becomes 32.
TEST(BaselineIso, RoundsToTheNearestListedSpeed) {
  const struct {
    int iso, rounded;
  } cases[] = {{105, 100}, {113, 125},       {110, 100},       {112, 125},   {28, 28}, {500000, 500000},
               {29, 32},   {450560, 409600}, {450561, 450561}, {1800, 2000}, {36, 35}, {3700, 4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iso);
    EXPECT_EQ(round_iso(c.iso), c.rounded);
  }
  EXPECT_EQ(round_iso(33), 32);
}

TEST_F(BaselineExposureTest, TheBuiltInRowsAnswerTheirValues) {
  const struct {
    unsigned maker;
    const char* model;
    float iso, ev;
  } cases[] = {{8, "EOS 1000D", 100, 0.25f}, {8, "EOS 1000D", 125, 0.41f},  {8, "EOS 10D", 80, -0.14f},
               {8, "EOS 10D", 6400, -0.5f},  {43, "D850", 32, -0.65f},      {43, "D850", 35, -0.52f},
               {43, "D850", 40, -0.33f},     {43, "D850", 64, 0.35f},       {63, "ILCE-7M3", 80, -0.65f},
               {63, "ILCE-7M3", 100, 0.35f}, {18, "X-T3", 800, 0.07f},      {18, "S5Pro", 100, -0.5f},
               {49, "KP", 5000, -0.5f},      {49, "KP", 6400, -0.83f},      {49, "KP", 51200, -1.5f},
               {49, "K-3", 400, -0.5f},      {24, "H6D-100c", 100, -0.25f}, {50, "IQ180", 50, 0.49f},
               {45, "E-M1", 200, 0.0f},      {24, "X1D", 100, 0.16f}};
  // Several models appear at more than one speed, which shows that the value follows the ISO: the
  // D850 goes from -0.65 at 32 to 0.35 at 64.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    camera(c.maker, c.model, c.iso);
    EXPECT_NEAR(unroundedBaselineExp(raw.get(), exif), c.ev, 1e-6);
  }
  // Fujifilm X-T2 (mode 7, no exposure shift: -0.72).
  camera(18, "X-T2", 51200);
  EXPECT_NEAR(unroundedBaselineExp(raw.get(), exif), 1.15f - 0.72f, 1e-6);
  camera(18, "X-T2", 140);
  EXPECT_NEAR(unroundedBaselineExp(raw.get(), exif), -0.19f - 0.72f, 1e-6);
  // Lower-case model keys.
  EXPECT_TRUE(baselineExpTable().value(43).contains(QStringLiteral("z f")));
}

TEST_F(BaselineExposureTest, UnknownCamerasAndUnroundedSpeeds) {
  camera(8, "EOS R99");  // Canon has no "*" row
  EXPECT_EQ(unroundedBaselineExp(raw.get(), exif), BLE_no_entry);
  // Here the maker itself is missing from the table, whereas the case above has a known maker
  // without the model.
  camera(99, "Anything");
  EXPECT_EQ(unroundedBaselineExp(raw.get(), exif), BLE_no_entry);
  camera(8, "EOS 10D", 0);  // ISO 0 counts as 100
  EXPECT_FLOAT_EQ(unroundedBaselineExp(raw.get(), exif), -0.14f);
  // round_iso leaves these two speeds as they are, so a known camera has no value for them. The
  // answer is 0 and not BLE_no_entry, which is kept for cameras without a row.
  for (float iso : {28.0f, 500000.0f}) {
    camera(8, "EOS 10D", iso);
    EXPECT_EQ(unroundedBaselineExp(raw.get(), exif), 0.0f);
  }
}

TEST_F(BaselineExposureTest, DngFilesUseTheirOwnValueExceptTwoFrameFujifilm) {
  raw->imgdata.identity.dng_version = 0x01040000;
  raw->imgdata.color.dng_levels.baseline_exposure = 0.8f;
  // The table holds -0.14 for this camera at ISO 100, so a result of 0.8 can come just from the
  // file's own value.
  camera(8, "EOS 10D");
  EXPECT_FLOAT_EQ(unroundedBaselineExp(raw.get(), exif), 0.8f);
  // -999 marks a missing value in the DNG; the result is then 0, not the table's -0.14.
  raw->imgdata.color.dng_levels.baseline_exposure = -999;
  EXPECT_EQ(unroundedBaselineExp(raw.get(), exif), 0.0f);
  camera(18, "S5Pro");
  // With two frames the S5Pro gets its table value of -0.5 although the DNG version is still set.
  raw->imgdata.identity.raw_count = 2;
  EXPECT_FLOAT_EQ(unroundedBaselineExp(raw.get(), exif), -0.5f);
}

TEST_F(BaselineExposureTest, TheRaspberryPiShiftStandsForTheTable) {
  camera(77, "IMX477");
  raw->imgdata.makernotes.common.exposure_calibration_shift = 4.9f;
  EXPECT_FLOAT_EQ(unroundedBaselineExp(raw.get(), exif), 4.9f);
  // 5.0 is already outside the accepted range. With no built-in row for this maker, nothing is
  // left to answer from.
  raw->imgdata.makernotes.common.exposure_calibration_shift = 5.0f;
  EXPECT_EQ(unroundedBaselineExp(raw.get(), exif), BLE_no_entry);
  // The "*" row matches any model of maker 77, so it supplies the 0.3 once the shift is rejected.
  const baseline_row_t row{77, "*", 0, all(0.3f)};
  EXPECT_FLOAT_EQ(unroundedBaselineExp(raw.get(), exif, buildBaselineExpTable(&row, 1)), 0.3f);
}

TEST_F(BaselineExposureTest, SmallResultsRoundToZero) {
  const struct {
    float ev, result;
  } cases[] = {{0.02f, 0.0f}, {-0.029f, 0.0f}, {0.03f, 0.03f}, {-0.5f, -0.5f}};
  // The limit is 0.03 in size: -0.029 becomes 0 and 0.03 is kept. These cases call
  // calcBaselineExp, as the unrounded function would return the small values unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ev);
    const baseline_row_t row{7, "Test", 0, all(c.ev)};
    camera(7, "Test");
    EXPECT_FLOAT_EQ(calcBaselineExp(raw.get(), exif, buildBaselineExpTable(&row, 1)), c.result);
  }
}

TEST_F(BaselineExposureTest, LaterRowsReplaceEarlierOnesOfTheSameKey) {
  // The two names differ in case alone. Both are stored under "test", so the second row replaces
  // the values and the mode of the first, and one entry remains.
  const baseline_row_t rows[] = {{7, "Test", 0, all(1.0f)}, {7, "TEST", 13, all(2.0f)}};
  const baseline_exp_table_t table = buildBaselineExpTable(rows, 2);
  ASSERT_EQ(table.value(7).size(), 1);
  EXPECT_EQ(table.value(7).value(QStringLiteral("test")).mode, 13);
  EXPECT_EQ(table.value(7).value(QStringLiteral("test")).byIso.size(), baselineIsoCount);
  EXPECT_FLOAT_EQ(table.value(7).value(QStringLiteral("test")).byIso.value(409600), 2.0f);
}

TEST_F(BaselineExposureTest, CorrectionsOfTheCanonLevelModes) {
  corvid_canon_makernotes_t& canon = raw->imgdata.makernotes.canon;
  canon.average_black_level = 2048;
  // White minus black is 16384, or 2 to the power 14, so mode 1 gives 0.5 + 14 - 13.66 = 0.84.
  canon.specular_white_level = 2048 + 16384;  // log2(W - B) = 14
  EXPECT_NEAR(withMode(1), 0.5f + 14.0f - 13.66f, 1e-5);
  EXPECT_NEAR(withMode(12), 0.5 + 14.0 - 13.66, 1e-6);
  EXPECT_NEAR(withMode(8), 0.5f + 14.0f - 13.66f + 0.2319475f, 1e-5);
  EXPECT_NEAR(withMode(10), 0.5f + 14.0f - 13.585197f + 0.32f, 1e-5);
  canon.average_black_level = 512;
  // The difference is now 8192, so the logarithm drops to 13. Mode 8 also adds a smaller term than
  // before, 0.066 in place of 0.232, which shows that this term depends on the levels.
  canon.specular_white_level = 512 + 8192;
  EXPECT_NEAR(withMode(8), 0.5f + 13.0f - 13.66f + 0.06600612f, 1e-5);
  // Holds the value for ISO 100, the speed that withMode sets.
  const float at64 = withMode(8);
  raw->imgdata.exposure.iso_speed = 50;
  const baseline_row_t row{7, "Test", 8, all(0.5f)};
  // Called directly because withMode would put the speed back to 100. ISO 50 lowers the mode 8
  // result by exactly one stop.
  EXPECT_NEAR(unroundedBaselineExp(raw.get(), exif, buildBaselineExpTable(&row, 1)), at64 - 1.0f, 1e-5);
  // Levels out of range: no correction.
  canon.specular_white_level = 4000;
  // White minus black is now 4000 - 512 = 3488, which is not accepted as a range, so the row's 0.5
  // comes back unchanged.
  EXPECT_FLOAT_EQ(withMode(1), 0.5f);
  EXPECT_FLOAT_EQ(withMode(8), 0.5f);
}

TEST_F(BaselineExposureTest, CorrectionsOfTheFujifilmModes) {
  corvid_fuji_makernotes_t& fuji = raw->imgdata.makernotes.fuji;
  fuji.exposure_shift = 0.5f;
  // This tag selects the source of the dynamic range: 1 takes tag_0x1403, log2(400 / 100) = 2, and
  // 0 takes tag_0x140b, log2(200 / 100) = 1.
  fuji.tag_0x1402 = 1;
  fuji.tag_0x1403 = 400;
  fuji.tag_0x140b = 200;
  EXPECT_FLOAT_EQ(withMode(7), 0.5f + 2.0f);
  fuji.tag_0x1402 = 0;
  EXPECT_FLOAT_EQ(withMode(7), 0.5f + 1.0f);
  fuji.tag_0x1402 = 2;  // neither manual nor automatic
  EXPECT_FLOAT_EQ(withMode(7), 0.5f);
  EXPECT_FLOAT_EQ(withMode(13), 0.0f);
  // Mode 14 subtracts both the fixed 0.72 and the shift of 0.5; mode 13 above subtracts the shift
  // alone.
  EXPECT_FLOAT_EQ(withMode(14), 0.5f - 0.72f - 0.5f);
  EXPECT_FLOAT_EQ(withMode(6), 0.0f);
  fuji.tag_0x1402 = 1;
  EXPECT_FLOAT_EQ(withMode(11), 0.5f - 0.72f - 0.5f + 2.0f);
  // Without a valid shift, modes 6 and 7 fall back to the fixed -0.72, and mode 7 loses its
  // dynamic range part too, although the tag still says 1. Modes 13 and 14 return the row's value.
  fuji.exposure_shift = -999;
  EXPECT_FLOAT_EQ(withMode(6), 0.5f - 0.72f);
  EXPECT_FLOAT_EQ(withMode(7), 0.5f - 0.72f);
  EXPECT_FLOAT_EQ(withMode(13), 0.5f);
  EXPECT_FLOAT_EQ(withMode(14), 0.5f);
}

TEST_F(BaselineExposureTest, CorrectionsFromExifTagsAndOtherMakerNotes) {
  exif_item_set_int(exif, 0x30019, 512);
  // The gain counts relative to 256: 0.5 + log2(512 / 256) = 1.5. A gain of 0 has no logarithm and
  // leaves the row's value.
  EXPECT_FLOAT_EQ(withMode(3), 1.5f);
  exif_item_set_int(exif, 0x30019, 0);
  EXPECT_FLOAT_EQ(withMode(3), 0.5f);

  raw->imgdata.makernotes.olympus.image_processing_0805[0] = 256;
  // The correction is 8.5 - log2(256) = 0.5.
  EXPECT_FLOAT_EQ(withMode(2), 0.5f + 0.5f);
  raw->imgdata.makernotes.olympus.image_processing_0805[0] = 100;
  EXPECT_FLOAT_EQ(withMode(2), 0.5f);

  raw->imgdata.color.maximum = 16383;
  exif_item_set_int(exif, 0xC61D, 4095);
  // The white level is raised by one before dividing: log2(65536 / 4096) = 4. A level above
  // color.maximum, such as the 20000 below, is ignored.
  EXPECT_FLOAT_EQ(withMode(9), 0.5f + 4.0f);
  exif_item_set_int(exif, 0xC61D, 20000);
  EXPECT_FLOAT_EQ(withMode(9), 0.5f);

  raw->imgdata.makernotes.common.exposure_calibration_shift = 1.5f;
  // Mode 15 subtracts the shift: 0.5 - 1.5 = -1.
  EXPECT_FLOAT_EQ(withMode(15), -1.0f);
  raw->imgdata.makernotes.pentax.dynamic_range_expansion[0] = 1;
  raw->imgdata.makernotes.pentax.dynamic_range_expansion[1] = 2;
  // The first element switches the correction on and the second is the number of stops added, 0.5
  // + 2.
  EXPECT_FLOAT_EQ(withMode(16), 2.5f);
  raw->imgdata.makernotes.pentax.dynamic_range_expansion[0] = 0;
  EXPECT_FLOAT_EQ(withMode(16), 0.5f);
  EXPECT_FLOAT_EQ(withMode(4), -994.0f);
  // A mode without a rule gives BLE_no_entry, even though the row itself was found.
  EXPECT_EQ(withMode(17), BLE_no_entry);
}

// Each mode's limits, a value at the limit and one past it.
TEST_F(BaselineExposureTest, EachCorrectionAtTheEdgesOfItsRange) {
  corvid_makernote_data_t& mn = raw->imgdata.makernotes;
  // Mode 9 compares the white level with this maximum, so it has to be set for the two cases at
  // and past 16383.
  raw->imgdata.color.maximum = 16383;
  struct Case {
    const char* what;
    int mode;
    // Run inside the loop, after the fields have been reset; it changes the fixture's data through
    // references.
    std::function<void()> set;
    float value;
  };
  // Olympus values count from 101 to 16382. A calibration shift of 4.5 either way is used and 5 is
  // not, while a Fujifilm shift is used up to and including 10 either way. Past the limit the
  // row's 0.5 remains, except in mode 6, which then takes its fixed -0.72.
  const Case cases[] = {
      {"Olympus 100", 2, [&] { mn.olympus.image_processing_0805[0] = 100; }, 0.5f},
      {"Olympus 101", 2, [&] { mn.olympus.image_processing_0805[0] = 101; }, 0.5f + 8.5f - std::log2(101.0f)},
      {"Olympus 16382", 2, [&] { mn.olympus.image_processing_0805[0] = 16382; }, 0.5f + 8.5f - std::log2(16382.0f)},
      {"Olympus 16383", 2, [&] { mn.olympus.image_processing_0805[0] = 16383; }, 0.5f},
      {"gain 1", 3, [&] { exif_item_set_int(exif, 0x30019, 1); }, 0.5f - 8.0f},
      {"gain -256", 3, [&] { exif_item_set_int(exif, 0x30019, -256); }, 0.5f},
      {"white 256", 9, [&] { exif_item_set_int(exif, 0xC61D, 256); }, 0.5f},
      {"white 257", 9, [&] { exif_item_set_int(exif, 0xC61D, 257); }, 0.5f + std::log2(65536.0f / 258.0f)},
      {"white at the maximum", 9, [&] { exif_item_set_int(exif, 0xC61D, 16383); }, 0.5f + 2.0f},
      {"white past the maximum", 9, [&] { exif_item_set_int(exif, 0xC61D, 16384); }, 0.5f},
      {"calibration shift 4.5", 15, [&] { mn.common.exposure_calibration_shift = 4.5f; }, -4.0f},
      {"calibration shift 5", 15, [&] { mn.common.exposure_calibration_shift = 5.0f; }, 0.5f},
      {"calibration shift -4.5", 15, [&] { mn.common.exposure_calibration_shift = -4.5f; }, 5.0f},
      {"calibration shift -5", 15, [&] { mn.common.exposure_calibration_shift = -5.0f; }, 0.5f},
      {"Fujifilm shift 10", 13, [&] { mn.fuji.exposure_shift = 10.0f; }, -9.5f},
      {"Fujifilm shift 10.5", 13, [&] { mn.fuji.exposure_shift = 10.5f; }, 0.5f},
      {"Fujifilm shift -10", 14, [&] { mn.fuji.exposure_shift = -10.0f; }, 0.5f - 0.72f + 10.0f},
      {"Fujifilm shift -10.5", 14, [&] { mn.fuji.exposure_shift = -10.5f; }, 0.5f},
      {"Fujifilm shift 10, mode 6", 6, [&] { mn.fuji.exposure_shift = 10.0f; }, -9.5f},
      {"Fujifilm shift 10.5, mode 6", 6, [&] { mn.fuji.exposure_shift = 10.5f; }, 0.5f - 0.72f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left behind, so each case sees its own setting alone. This has
    // to come before c.set().
    exif.clear();
    mn.olympus.image_processing_0805[0] = 0;
    mn.common.exposure_calibration_shift = 0;
    mn.fuji.exposure_shift = -999;
    c.set();
    EXPECT_NEAR(withMode(c.mode), c.value, 1e-4);
  }
}

TEST_F(BaselineExposureTest, KodakExposureIndexNeverDividesByZero) {
  EXPECT_FLOAT_EQ(withMode(5), 0.5f);  // no tags
  // The tags stay in the table from here on, so each check below builds on those before it.
  exif_item_set_double(exif, 0x9215, 400.0f);
  EXPECT_FLOAT_EQ(withMode(5), 0.5f);  // no divisor tag
  exif_item_set_int(exif, 0x20903, 100);
  EXPECT_FLOAT_EQ(withMode(5), 2.5f);  // log2(400 / 100)
  exif_item_set_double(exif, 0x2089F, 2.0f);
  // The further tag multiplies the divisor: log2(400 / (100 * 2)) = 1, added to 0.5.
  EXPECT_FLOAT_EQ(withMode(5), 1.5f);
  exif_item_set_double(exif, 0x2089F, 0.05f);  // below 0.1 counts as 1
  EXPECT_FLOAT_EQ(withMode(5), 2.5f);
  // A zero divisor skips the correction; the finiteness check tells an infinite or undefined
  // result apart from a merely wrong number.
  exif_item_set_int(exif, 0x20903, 0);
  const float v = withMode(5);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_FLOAT_EQ(v, 0.5f);
  exif_item_set_int(exif, 0x9215, -1);
  // Puts the divisor back to 100, so that the negative index alone is the reason for the missing
  // correction.
  exif_item_set_int(exif, 0x20903, 100);
  EXPECT_FLOAT_EQ(withMode(5), 0.5f);
  // A quotient below 1 lowers the value; a divisor of exactly 0.1 is used.
  exif_item_set_double(exif, 0x9215, 50.0f);
  exif_item_set_double(exif, 0x2089F, 1.0f);
  EXPECT_FLOAT_EQ(withMode(5), -0.5f);
  exif_item_set_double(exif, 0x9215, 400.0f);
  exif_item_set_double(exif, 0x2089F, 0.1f);
  // 400 / (100 * 0.1) is 40; had 0.1 counted as 1, the result would be 2.5.
  EXPECT_NEAR(withMode(5), 0.5f + std::log2(40.0f), 1e-4);
}

}  // namespace
}  // namespace processing_baseline_exposure_test
