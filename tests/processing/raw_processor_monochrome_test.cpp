/*
 * Runs one-colour sensor data through the processor and checks the levels, grey codes and tone
 * tables that come out. Samples first become float levels and 8-bit codes in image 0's tiled
 * slices, with a histogram counted on the way. The render step then works from those slices: it
 * settles a white level D, builds the tone table for it and fills the RGBA plane, or leaves the
 * pixels to a shader. So slices must be allocated before they are filled, and filled before
 * rendering. The last test stands apart and checks which colour files may be switched to
 * monochrome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "processing/processing_scene.h"
#include "processing/raw_processor.h"
#include "tests/support/processing/processor_fixture.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_monochrome_test {

namespace {


// One colour and no filter pattern are what make the processor's file a monochrome one here. Each
// test still has to give the sizes and samples itself.
class MonochromeTest : public kmo::test::ProcessorFixture {
 protected:
  void SetUp() override {
    ProcessorFixture::SetUp();
    p->identity.colors = 1;
    p->identity.filters = 0;
  }
  // A W x H monochrome file with margins and random 16-bit samples.
  void makeFile(int W, int H, unsigned seed) {
    p->sizes.width = static_cast<unsigned short>(W);
    p->sizes.height = static_cast<unsigned short>(H);
    p->sizes.pixel_aspect = 1.0;
    // The buffer is 7 columns and 5 rows larger than the image, so code that steps rows by the
    // visible width reads wrong samples.
    raw.make16(W + 7, H + 5, 3, 2);
    std::mt19937 rng(seed);
    // About a quarter of the samples fall below 200, so a black level of 100 gets many values on
    // both sides of the clamp.
    for (quint16& s : raw.samples16) s = static_cast<quint16>(rng() % 4 == 0 ? rng() % 200 : rng() % 65536);
  }
  // Reads back one stored level by image position. The tile is chosen by its inner rectangle, but
  // the offset is taken from its full rectangle, because that is where the slice's rows and
  // columns start. The answer -1 means no tile covers the pixel; it cannot be mistaken for a
  // level, as those are clamped at 0.
  float levelAt(int y, int x) const {
    const SubImage_sliced& s = p->images[0].sliced;
    for (int i = 0; i < s.descr.tileCount(); ++i)
      if (s.descr.innerImageRects.at(i).contains(x, y)) {
        const QRect& r = s.descr.tileRects.at(i);
        return s.planes[PLANE_FLOAT].slices.at(i).row<float>(y - r.top())[x - r.left()];
      }
    return -1;
  }
};

TEST_F(MonochromeTest, GrayLevelsCodesAndHistogramCountEveryPixelOnce) {
  makeFile(150, 131, 3);
  p->colorData.black_table[0] = 100;
  raw.at16(0, 0) = 100;    // at the black level
  raw.at16(0, 1) = 40;     // below it
  raw.at16(130, 149) = 65535;
  ASSERT_EQ(p->allocateBWSlices(), 0);
  const code_histogram_t serial = serialEqualsParallel([&] { return p->gray2slices(&raw); });

  quint64 counted = 0;
  for (int b = 0; b < 256; ++b) {
    counted += serial.bins.at(b).c[0];
    for (int k = 1; k < 4; ++k) EXPECT_EQ(serial.bins.at(b).c[k], 0u);
  }
  // 19650 pixels in all. A pixel that lies in the full rectangles of two tiles must still be
  // counted for one of them only.
  EXPECT_EQ(counted, 150u * 131u);

  code_histogram_t expected;
  for (int y = 0; y < 131; ++y)
    for (int x = 0; x < 150; ++x) {
      // With black at 100, a sample of 40 gives 0 rather than -60, and 65535 gives 65435.
      const float v = std::max(0.0f, static_cast<float>(raw.at16(y, x)) - 100.0f);
      // The level after black subtraction indexes the grey table, and the low byte of the entry is
      // the histogram bin.
      ++expected.bins[static_cast<int>(p->greyOfValue[static_cast<int>(v)] & 0xFF)].c[0];
      ASSERT_EQ(levelAt(y, x), v) << y << "," << x;
    }
  EXPECT_TRUE(expected.bins == serial.bins);
  EXPECT_EQ(levelAt(0, 0), 0.0f);
  EXPECT_EQ(levelAt(0, 1), 0.0f);
  const SubImage_sliced& s = p->images[0].sliced;
  EXPECT_EQ(s.planes[PLANE_CODES].slices.at(0).row<quint32>(0)[0], p->greyOfValue[0]);
  // Equal, non-zero generations mark the float and code planes as filled together.
  EXPECT_NE(s.planes[PLANE_FLOAT].generation, 0u);
  EXPECT_EQ(s.planes[PLANE_FLOAT].generation, s.planes[PLANE_CODES].generation);
}

TEST_F(MonochromeTest, FloatSamplesAreScaledAndClampedInEveryColumnAndTheSixteenBitImageWins) {
  p->sizes.width = 37;
  p->sizes.height = 3;
  raw.makeFloat(37, 3, 0, 0, 10.0f);
  // NaN must come out as 0 and infinity as 65535. With 37 columns the six values repeat six times
  // and NaN also lands in the last column, 36, beyond any group of four or eight columns.
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(), -5.0f, 1e9f,
                            std::numeric_limits<float>::infinity(), 70000.0f, 123.5f};
  for (int x = 0; x < 37; ++x) raw.atFloat(1, x) = specials[x % 6];
  ASSERT_EQ(p->allocateBWSlices(), 0);
  ASSERT_EQ(p->gray2slices(&raw), 0);
  const float expected[] = {0.0f, 0.0f, 65535.0f, 65535.0f, 65535.0f, 123.5f};
  for (int x = 0; x < 37; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(levelAt(1, x), expected[x % 6]);
  }
  raw.make16(37, 3, 0, 0, 500);
  ASSERT_EQ(p->gray2slices(&raw), 0);
  // The same pixel gave 123.5 from the float samples.
  EXPECT_EQ(levelAt(1, 5), 500.0f);
}

TEST_F(MonochromeTest, RefusesAFileWithoutOneColourData) {
  p->sizes.width = p->sizes.height = 10;
  ASSERT_EQ(p->allocateBWSlices(), 0);
  // The slices exist by now, so the 3 comes from the samples that were never supplied.
  EXPECT_EQ(p->gray2slices(&raw), 3);
  p->images[0].sliced.release(p->sliceMemory);
  EXPECT_EQ(p->reprocessFile_internal_BW(), 2);
}

// Opening answers 3 for data it cannot read and 2 when the slice memory
// cannot be had, and opens the same file once the memory is there again.
TEST_F(MonochromeTest, OpeningTellsUnreadableDataFromMissingMemory) {
  kmo::test::DecodedRaw empty;
  p->sizes.width = p->sizes.height = 10;
  p->sliceMemory.allocateBlock = [](std::size_t) -> void* { return nullptr; };
  // Both the data and the memory are lacking here. The answer 2 shows that the memory is asked for
  // before the data is judged.
  EXPECT_EQ(p->processBWImage(&empty, true), 2);
  p->clearData();
  p->sliceMemory.allocateBlock = &sliced_memory_manager::scalableBlock;
  p->sizes.width = p->sizes.height = 10;
  EXPECT_EQ(p->processBWImage(&empty, true), 3);
  p->clearData();
  makeFile(90, 70, 5);
  EXPECT_EQ(p->processBWImage(&raw, true), 0);
}

TEST_F(MonochromeTest, OpeningMakesTheHalfFloatCopyOnlyWhenTheProcessorIsToMakeIt) {
  if (!kmo_isFC16()) GTEST_SKIP() << "no half-float instructions";
  EXPECT_EQ(p->processBWImage(nullptr, true), 3);
  for (const quint32 flags : {0u, quint32(PROC_FLAG_HALF_FLOAT), quint32(PROC_FLAG_HALF_FLOAT | PROC_FLAG_HALF_ON_CPU)}) {
    SCOPED_TRACE(flags);
    p->clearData();
    makeFile(90, 70, 5);
    p->procData.flags = flags;
    ASSERT_EQ(p->processBWImage(&raw, true), 0);
    const SubImage_sliced& s = p->images[0].sliced;
    // Without this check, the size comparison below would also hold for two empty planes.
    ASSERT_GT(s.planes[PLANE_FLOAT].slices.size(), 0);
    if (flags & PROC_FLAG_HALF_ON_CPU) {
      EXPECT_EQ(s.planes[PLANE_HALF].slices.size(), s.planes[PLANE_FLOAT].slices.size());
    } else {
      EXPECT_EQ(s.planes[PLANE_HALF].slices.size(), 0);
    }
  }
}

// Starts each test with filled slices and a white level W of 16000. Baseline exposure and tone
// shift are neutral, so D moves only by what the test itself sets.
class BWRenderTest : public MonochromeTest {
 protected:
  void SetUp() override {
    MonochromeTest::SetUp();
    makeFile(100, 70, 9);
    ASSERT_EQ(p->allocateBWSlices(), 0);
    ASSERT_EQ(p->gray2slices(&raw), 0);
    p->procData.whiteLevel = 16000.0f;
    p->useBaselineExposure = false;
    p->toneShift = 0;
  }
  // Builds the expected table with the processor's own curve function. The tests therefore check
  // which D, shift and curve were chosen, not the shape of the curve.
  std::vector<quint32> curveFor(int D, float shift, int curve) {
    std::vector<quint32> lut(65536);
    KMO_RawProcessor::tone_curve32Alpha(lut.data(), D, shift, curve);
    return lut;
  }
  bool lutIs(const std::vector<quint32>& lut) {
    return std::equal(lut.begin(), lut.end(), p->procData.lutRGBA.constBegin());
  }
};

TEST_F(BWRenderTest, ManualExposureOfOneEVHalvesTheWhiteLevelAndTheCPURendersThroughTheCurve) {
  p->exposureCorrection = true;
  p->manualExposure = 1.0f;
  ASSERT_EQ(p->reprocessFile_internal_BW(), 0);
  EXPECT_EQ(p->procData.exposureScale, -1.0f);
  // One stop up: 16000 / 2 = 8000.
  EXPECT_TRUE(lutIs(curveFor(8000, 0, p->toneCurve)));
  const SubImage_sliced& s = p->images[0].sliced;
  ASSERT_EQ(s.planes[PLANE_RGBA].slices.size(), s.descr.tileCount());
  for (int i = 0; i < s.descr.tileCount(); ++i) {
    const QRect& r = s.descr.tileRects.at(i);
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x)
        ASSERT_EQ(s.planes[PLANE_RGBA].slices.at(i).row<quint32>(y)[x],
                  p->procData.lutRGBA[static_cast<int>(s.planes[PLANE_FLOAT].slices.at(i).row<float>(y)[x])]);
  }
  EXPECT_NE(s.planes[PLANE_RGBA].generation, 0u);
  EXPECT_EQ(s.planes[PLANE_RGBA].generation, p->procData.generation);
  EXPECT_EQ(p->procData.gpuCaps, 0u);
}

TEST_F(BWRenderTest, ExposeToTheRightWithSensitivityZeroTakesTheLevelOfTheNextCode) {
  p->exposureCorrection = true;
  // Far from any shift the histogram could give, so a manual value used by mistake would show.
  p->manualExposure = -20;
  prefs.ints[pref_key::AEMode] = 1;
  prefs.ints[pref_key::ETTRLimitMode] = 0;
  prefs.floats[pref_key::AutoExposureSensitivity] = 0.0f;
  int highest = 255;
  while (highest > 0 && p->images[0].histogram.bins.at(highest).c[0] == 0) --highest;
  // The level is read one code above the brightest one in use, which must still be an 8-bit code.
  ASSERT_LT(highest, 255);
  ASSERT_EQ(p->reprocessFile_internal_BW(), 0);
  const double D = p->valueOfCode[highest + 1];
  // Dividing by ln 2 gives stops: D = 8000 would mean a shift of 1, D = 64000 a shift of -2.
  const float shift = static_cast<float>(std::log(16000.0f / D) / 0.6931472);
  EXPECT_FLOAT_EQ(p->exposureShift, shift);
  // A positive shift is turned back into a level and floored, which can land just under D. With a
  // zero or negative shift, D is used as it is.
  const int expectedD = shift > 0 ? static_cast<int>(std::floor(16000.0 / std::exp2(shift))) : static_cast<int>(D);
  EXPECT_TRUE(lutIs(curveFor(expectedD, 0, p->toneCurve)));
}

// A limited exposure to the right renders at the limited shift's level,
// not at the level the histogram gave.
TEST_F(BWRenderTest, ExposeToTheRightUnderItsLargestShiftRendersAtTheLimitedLevel) {
  p->exposureCorrection = true;
  p->manualExposure = -20;
  prefs.ints[pref_key::AEMode] = 1;
  prefs.ints[pref_key::ETTRLimitMode] = 0;
  prefs.floats[pref_key::AutoExposureSensitivity] = 0.0f;
  p->procData.whiteLevel = 128000.0f;  // the image's brightest codes three stops and more below white
  ASSERT_EQ(p->reprocessFile_internal_BW(), 0);
  // The first run only measures the free shift, so the limit can be set to half of it whatever the
  // random image holds.
  const float unlimited = p->exposureShift;
  ASSERT_GT(unlimited, 0.2f);
  prefs.ints[pref_key::ETTRLimitMode] = 1;
  prefs.floats[pref_key::AutoExposureMaxShift] = unlimited / 2;
  ASSERT_EQ(p->reprocessFile_internal_BW(), 0);
  EXPECT_FLOAT_EQ(p->exposureShift, unlimited / 2);
  // For example, a free shift of 1 is limited to 0.5, giving floor(128000 / 1.41421) = 90509
  // instead of 64000.
  EXPECT_TRUE(lutIs(curveFor(static_cast<int>(std::floor(128000.0 / std::exp2(unlimited / 2))), 0, p->toneCurve)));
}

TEST_F(BWRenderTest, HighlightDarkeningRaisesTheWhiteLevelAndLinearToneResetsIt) {
  p->exposureCorrection = false;
  prefs.ints[pref_key::BoostHighlightsUseDarken] = 1;
  prefs.floats[pref_key::BoostHighlightsDarkenCoeff] = 0.5f;
  p->toneShift = -0.5f;
  ASSERT_EQ(p->reprocessFile_internal_BW(), 0);
  // 16000 x 1.41421 = 22627.4, floored to 22627. Darkening goes with curve 2, whatever toneCurve
  // says.
  EXPECT_TRUE(lutIs(curveFor(static_cast<int>(std::floor(16000.0 * std::exp2(0.5))), -0.5f, 2)));
  p->toneShift = -100.0f;
  p->linearExposureReset = true;
  ASSERT_EQ(p->reprocessFile_internal_BW(), 0);
  // The reset wins over the tone shift of -100: the level is back at 16000 and the curve gets a
  // shift of 0.
  EXPECT_TRUE(lutIs(curveFor(16000, 0, 2)));
}

// A scene that offers its one monochrome shader for whatever flags are asked.
class MonoScene : public KMO_ProcessingScene {
 public:
  const KMO_RawShaderInfo* getShaderForFlags(quint32, quint32) override { return &shader; }
  bool supportsHalfFloat() const override { return true; }
  bool supportsParallelUpload() const override { return false; }
  KMO_RawShaderInfo shader{QStringLiteral("Monochrome"), KIND_MONOCHROME, 0x1000};
};

TEST_F(BWRenderTest, AUsableShaderAppliesTheExposureOnlyWithinItsRange) {
  MonoScene scene;
  p->procData.scene = &scene;
  p->procData.flags = KIND_MONOCHROME;
  p->exposureCorrection = true;
  p->manualExposure = 1.0f;
  ASSERT_EQ(p->reprocessFile_internal_BW(), 0);
  // The shader multiplies by 2 for the one stop, so the table stays at the full white level;
  // applying it in both places would expose twice.
  EXPECT_FLOAT_EQ(p->procData.exposureScale, 2.0f);
  EXPECT_TRUE(lutIs(curveFor(16000, 0, p->toneCurve)));
  EXPECT_EQ(p->procData.gpuCaps, static_cast<quint32>(KIND_MONOCHROME));
  EXPECT_TRUE(p->images[0].flags & SUBIMAGE_GPU_RENDERED);
  // Generation 0 tells that the processor did not render the RGBA plane itself.
  EXPECT_EQ(p->images[0].sliced.planes[PLANE_RGBA].generation, 0u);

  p->manualExposure = 9.0f;  // D below W / 256: the curve takes the exposure
  ASSERT_EQ(p->reprocessFile_internal_BW(), 0);
  EXPECT_EQ(p->procData.exposureScale, -1.0f);
  // 16000 / 512 = 31.25, floored to 31, which is below the limit of 16000 / 256 = 62.5.
  EXPECT_TRUE(lutIs(curveFor(31, 0, p->toneCurve)));
}

TEST(CanSwitchToMonochrome, NearlyEqualAutomaticMultipliersOnColourFilesOnly) {
  struct Case {
    const char* what;
    QVector<float> auto_;
    quint32 filters;
    int colours;
    unsigned maker;
    const char* model;
    quint16 rotated;
    int applied;
    bool expected;
  };
  // The refused cases each depart from an accepted setup. 1.10 passes because it is below 1.15 x
  // 1.0, and 0.8 fails because it is below 0.85 x 1.0. A fourth multiplier of 5.0 matters only
  // when the file has four colours. The Nikon D2 row shows that the maker alone does not refuse a
  // file.
  const Case cases[] = {
      {"near equal", {1.00f, 1.05f, 1.10f}, 0x94949494, 3, 1, "X", 0, 0, true},
      {"1.2 is not below 1.15 x 1.0", {1.0f, 1.0f, 1.2f}, 0x94949494, 3, 1, "X", 0, 0, false},
      {"one below 0.85 of the second", {0.8f, 1.0f, 1.0f}, 0x94949494, 3, 1, "X", 0, 0, false},
      {"fourth of three colours copies the second", {1.0f, 1.0f, 1.05f, 5.0f}, 0x94949494, 3, 1, "X", 0, 0, true},
      {"four colours keep the fourth", {1.0f, 1.0f, 1.05f, 5.0f}, 0x94949494, 4, 1, "X", 0, 0, false},
      {"X-Trans", {1.0f, 1.0f, 1.0f}, 9, 3, 1, "X", 0, 0, true},
      {"linear data", {1.0f, 1.0f, 1.0f}, 0, 3, 1, "X", 0, 0, false},
      {"white balance applied", {1.0f, 1.0f, 1.0f}, 0x94949494, 3, 1, "X", 0, 4, false},
      {"rotated sensor", {1.0f, 1.0f, 1.0f}, 0x94949494, 3, 1, "X", 1000, 0, false},
      {"Kodak DC50", {1.0f, 1.0f, 1.0f}, 0x94949494, 3, 29, "dc50", 0, 0, false},
      {"Nikon E5700", {1.0f, 1.0f, 1.0f}, 0x94949494, 3, 43, "E5700", 0, 0, false},
      {"Nikon D2", {1.0f, 1.0f, 1.0f}, 0x94949494, 3, 43, "D2", 0, 0, true},
      {"two multipliers", {1.0f, 1.0f}, 0x94949494, 3, 1, "X", 0, 0, false},
  };
  KMO_Prefs prefs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new processor for each case, so no field set for one row reaches the next.
    KMO_RawProcessor p(&prefs);
    p.identity.filters = c.filters;
    p.identity.colors = c.colours;
    p.identity.maker_index = c.maker;
    std::strcpy(p.identity.normalized_model, c.model);
    p.fujiWidth = c.rotated;
    p.colorData.as_shot_wb_applied = c.applied;
    p.wbTable.resize(3);
    // The check takes the automatic multipliers from entry 2, so the table needs at least three
    // entries.
    p.wbTable[2].multipliers = c.auto_;
    EXPECT_EQ(p.canSwitchToMonochrome(), c.expected);
  }
}

}  // namespace
}  // namespace processing_raw_processor_monochrome_test
