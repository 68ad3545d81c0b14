// The raw processor's start values derived from the preferences.
#include "app/base/raw_processor_settings.h"

#include <gtest/gtest.h>

#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The first tests check the small functions that turn preference text and numbers into an exposure
// range, a tone curve index, matrix bits and pixel limits. The last one runs
// configureMainRawProcessor, which applies such values to a processor. The exposure range ends up
// in static members of KMO_RawProcessor, shared by all processors, so that test has to put the old
// values back.
TEST(ExposureRange, TwoNumbersAtLeastOneEVApartSetTheRange) {
  // "-20,20" is cut to 12 on both sides. "2,5" has its minimum lowered to -1, and "8,-5" is put in
  // order first. "1,1.5" is refused, being only 0.5 apart.
  const struct {
    const char* text;
    bool set;
    float min, max;
  } cases[] = {
      {"-20,20", true, -12.0f, 12.0f},
      {"2,5", true, -1.0f, 5.0f},
      {"-5,8", true, -5.0f, 8.0f},  // the default
      {"8,-5", true, -5.0f, 8.0f},
      {"1,1.5", false, 0, 0},  // less than 1 EV apart
      {"-3", false, 0, 0},     // a single number
      {"1,", false, 0, 0},     // too short
      {"abc,5", false, 0, 0},  // both numbers must parse
      {"-4,x", false, 0, 0},
      {"1,2,3", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ExposureRange> range = parseExposureRange(QString::fromLatin1(c.text));
    // A mismatch must end the test here, since the lines below read through the optional and it
    // may hold nothing.
    ASSERT_EQ(range.has_value(), c.set);
    if (!c.set) continue;
    EXPECT_FLOAT_EQ(range->min, c.min);
    EXPECT_FLOAT_EQ(range->max, c.max);
  }
}

// Type 7 asks for the tenth curve, index 9, which 21 curves can supply; with 5 the last one, index
// 4, is taken. Type 3 of 2 curves is limited to 1 in the same way. A negative type or an empty
// list gives 0.
TEST(RawProcessorSettings, ToneCurveAbove3SelectsTheTenthOrTheLast) {
  const struct {
    qint32 type;
    int count, expected;
  } cases[] = {{7, 5, 4}, {2, 5, 2}, {7, 21, 9}, {3, 2, 1}, {-1, 5, 0}, {7, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " of " << c.count);
    KMO_Prefs prefs;
    prefs.setInt(pref_key::ToneCurveType, c.type);
    EXPECT_EQ(toneCurveIndex(prefs, c.count), c.expected);
  }
}

TEST(RawProcessorSettings, MatrixBitsAndPixelLimits) {
  KMO_Prefs prefs;
  // Removes the values a new KMO_Prefs starts with, so the PNG limit, which is not set below, is
  // really absent.
  prefs.ints.clear();
  prefs.ints.insert(pref_key::UseDNGColorMatrix, 1);
  prefs.ints.insert(pref_key::UseOtherColorMatrix, 1);
  prefs.ints.insert(pref_key::MaxJPEGMpix, 3);
  prefs.ints.insert(pref_key::MaxHEICMpix, 2000000);
  // The DNG matrix adds 1, as the last test shows with that switch alone, and the other matrix
  // adds 4.
  EXPECT_EQ(colorMatrixBits(prefs), 5);
  const DecodedPixelLimits l = decodedPixelLimits(prefs);
  EXPECT_EQ(l.jpeg, 3 * 1048576LL);
  EXPECT_EQ(l.png, 0);
  // The stored 2000000 is limited to 999999 before the multiplication. The product does not fit in
  // 32 bits, hence the LL.
  EXPECT_EQ(l.heic, 999999 * 1048576LL);
}

// Every field the window's processor takes from the preferences; an
// exposure range that does not parse keeps the one in force.
TEST(RawProcessorSettings, TheMainProcessorTakesEveryValue) {
  const float keptMin = KMO_RawProcessor::kmo_min_exposure_shift, keptMax = KMO_RawProcessor::kmo_max_exposure_shift;
  KMO_Prefs prefs;
  prefs.ints.clear();
  prefs.ints.insert(pref_key::ToneCurveType, 2);
  prefs.ints.insert(pref_key::AutoExposureMaxEffectiveISO, 1600);
  // Four different limits, so a value that landed in the wrong field would be noticed.
  prefs.ints.insert(pref_key::MaxJPEGMpix, 1);
  prefs.ints.insert(pref_key::MaxPNGMpix, 2);
  prefs.ints.insert(pref_key::MaxTIFFMpix, 3);
  prefs.ints.insert(pref_key::MaxHEICMpix, 4);
  prefs.ints.insert(pref_key::UseDNGColorMatrix, 1);
  prefs.ints.insert(pref_key::UseAdobeBLE, 0);
  prefs.ints.insert(pref_key::LinearModeExposureReset, 1);
  prefs.strings.insert(pref_key::ExposureAdjustmentRange, QStringLiteral("-3,4"));
  KMO_RawProcessor processor(&prefs);
  configureMainRawProcessor(processor, prefs);
  EXPECT_EQ(processor.toneCurve, 2);
  EXPECT_EQ(processor.aeMaxIso, 1600);
  EXPECT_EQ(processor.maxJpegPixels, 1 * 1048576LL);
  EXPECT_EQ(processor.maxPngPixels, 2 * 1048576LL);
  EXPECT_EQ(processor.maxTiffPixels, 3 * 1048576LL);
  EXPECT_EQ(processor.maxHeicPixels, 4 * 1048576LL);
  EXPECT_EQ(processor.altMatrixMask, colorMatrixBits(prefs));
  EXPECT_EQ(processor.altMatrixMask, 1);
  EXPECT_FALSE(processor.useBaselineExposure);
  EXPECT_TRUE(processor.linearExposureReset);
  EXPECT_FLOAT_EQ(KMO_RawProcessor::kmo_min_exposure_shift, -3.0f);
  EXPECT_FLOAT_EQ(KMO_RawProcessor::kmo_max_exposure_shift, 4.0f);

  // The second pass reuses the processor with both switches turned round, which shows that the
  // function writes each state and does not merely set flags.
  prefs.ints.insert(pref_key::UseAdobeBLE, 1);
  prefs.ints.insert(pref_key::LinearModeExposureReset, 0);
  prefs.strings.insert(pref_key::ExposureAdjustmentRange, QStringLiteral("x"));
  configureMainRawProcessor(processor, prefs);
  EXPECT_TRUE(processor.useBaselineExposure);
  EXPECT_FALSE(processor.linearExposureReset);
  // The text "x" gives no range, so the -3 and 4 from the first pass must still be there.
  EXPECT_FLOAT_EQ(KMO_RawProcessor::kmo_min_exposure_shift, -3.0f);
  EXPECT_FLOAT_EQ(KMO_RawProcessor::kmo_max_exposure_shift, 4.0f);
  // Without this, later tests in the same process would run with the range set here.
  KMO_RawProcessor::kmo_min_exposure_shift = keptMin;
  KMO_RawProcessor::kmo_max_exposure_shift = keptMax;
}

}  // namespace
