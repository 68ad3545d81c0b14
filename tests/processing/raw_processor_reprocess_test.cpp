/*
 * Checks how the raw processor turns its exposure, white balance and colour settings into
 * rendering parameters, without any real image data. The fixture builds a processor around one
 * decoded slice grid; a test changes settings or processor fields, runs the reprocessing step and
 * reads back what it left in procData. The white point is observed indirectly, by building a
 * reference tone table and comparing it with the processor's. Later tests put a fake scene in
 * place to see when the shader scales the white point instead, and cover empty input, the preset
 * description and the baseline exposure query.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <memory>

#include "processing/output_colorspace.h"
#include "processing/processing_scene.h"
#include "processing/raw_processor.h"
#include "tests/support/log_capture.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_reprocess_test {

namespace {

// A scene whose single raw-processing shader scales the white point itself.
class FakeScene : public KMO_ProcessingScene {
 public:
  KMO_RawShaderInfo shader{QStringLiteral("colour"), 0xFFFF, 0x10};
  // Records the request of the latest shader lookup, so that a test can check what the processor
  // asked for.
  quint32 lastRequest = 0;
  const KMO_RawShaderInfo* getShaderForFlags(quint32, quint32 request) override {
    lastRequest = request;
    return &shader;
  }
  bool supportsHalfFloat() const override { return false; }
  bool supportsParallelUpload() const override { return false; }
};

class ReprocessTest : public testing::Test {
 protected:
  void SetUp() override {
    // Mode 2 adds no automatic shift, so the white point stays at 8192 unless a test asks for
    // more.
    prefs.ints[pref_key::AEMode] = 2;
    prefs.ints[pref_key::UseAdobeBLE] = 1;
    prefs.floats[pref_key::AEFixedShift] = 0.0f;
    prefs.floats[pref_key::BoostHighlightsDarkenCoeff] = 0.5f;
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    // A three-colour linear image of one slice that the GPU draws, so that
    // the rendering ends in the hand-over and leaves the tone table to look at.
    p->identity.colors = 3;
    p->identity.filters = 0;
    p->images[0].flags = SUBIMAGE_DECODED;
    // A grid of one tile is enough to pass the check for slices; with tilesX at 0 the same calls
    // return 2.
    p->images[0].sliced.descr.tilesX = p->images[0].sliced.descr.tilesY = 1;
    p->procData.flags = KIND_LINEAR3;
    p->useBaselineExposure = false;
    // Entries 0 to 3 are alike, so the expected red of 2 holds whichever of them is selected.
    for (int i = 0; i < 4; ++i) p->wbTable[i].multipliers = {2.0f, 1.0f, 1.5f};
    for (int r = 0; r < 3; ++r) p->rgbCam[r][r] = 1.0f;
  }
  // Whether the tone table is that of white point w on the given curve.
  bool toneTableOf(int w, float shift, int curve) const {
    QVector<uchar> ref(65536);
    // The curve takes the white point times 8: 8192 becomes 65536, the length of the table. The
    // largest case, 8192 * 4096, becomes 2^28 and still fits an int.
    KMO_RawProcessor::tone_curve(ref.data(), w * 8, shift, curve);
    return ref == p->procData.lut;
  }

  // Declared before the processor, which keeps a pointer to it: members are destroyed in reverse
  // order, so the settings outlive their reader.
  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
};

// The white point starts at 8192 and is divided by two for each EV of shift. A fixed shift of 1
// with a baseline of 0.95 + 0.05 makes 2 EV, so 8192 / 4 = 2048. A baseline of 9.9 + 0.05 still
// counts and leaves 8, while 9.96 + 0.05 exceeds 10 and is ignored as a whole, not clamped.
TEST_F(ReprocessTest, WhitePointFollowsExposureBaselineAndBoostSettings) {
  struct Case {
    const char* what;
    bool correction;
    float manual, toneShift;
    int aeMode;
    float fixedShift;
    bool baseline;
    float ble;  // baselineExposure; the display adds 0.05
    int uniWB, darken;
    float darkenCoeff;
    // Matters with the linear display (a tone shift of -100): when set, the +1 EV is dropped and
    // white returns to 8192; otherwise it stays at 4096.
    bool linearReset;
    int white, curve;
  } cases[] = {
      {"+1 EV", true, 1.0f, 0, 2, 0, false, 0, 0, 0, 0, false, 4096, 0},
      {"-12.5 is automatic, mode 2 shifts nothing", true, -12.5f, 0, 2, 0, false, 0, 0, 0, 0, false, 8192, 0},
      {"fixed shift", true, -20, 0, 0, 1.0f, false, 0, 0, 0, 0, false, 4096, 0},
      {"fixed shift plus baseline", true, -20, 0, 0, 1.0f, true, 0.95f, 0, 0, 0, false, 2048, 0},
      {"no correction: baseline alone", false, 3.0f, 0, 2, 0, true, 0.95f, 0, 0, 0, false, 4096, 0},
      {"no correction, no baseline", false, 3.0f, 0, 2, 0, false, 0.95f, 0, 0, 0, false, 8192, 0},
      {"-12 is still a manual exposure", true, -12.0f, 0, 2, 0, false, 0, 0, 0, 0, false, 8192 * 4096, 0},
      {"a baseline just inside its range", false, 0, 0, 2, 0, true, 9.9f, 0, 0, 0, false, 8, 0},
      {"a baseline past its range", false, 0, 0, 2, 0, true, 9.96f, 0, 0, 0, false, 8192, 0},
      {"a fixed shift without a baseline past its range", true, -20, 0, 0, 1.0f, true, -10.1f, 0, 0, 0, false, 4096,
       0},
      {"a tone shift of -0.01 is no boost", true, 0.0f, -0.01f, 2, 0, false, 0, 0, 1, 1.0f, false, 8192, 0},
      {"linear display resets", true, 1.0f, -100, 2, 0, false, 0, 0, 0, 0, true, 8192, 2},
      {"linear display keeps", true, 1.0f, -100, 2, 0, false, 0, 0, 0, 0, false, 4096, 2},
      {"boost darkens by 1 EV", true, 0.0f, -0.5f, 2, 0, false, 0, 0, 1, 1.0f, false, 16384, 2},
      {"darkening clamps to 1 EV", true, 0.0f, -0.5f, 2, 0, false, 0, 0, 1, 3.0f, false, 16384, 2},
      {"boost without darkening", true, 0.0f, -0.5f, 2, 0, false, 0, 1, 0, 1.0f, false, 8192, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round writes all the settings of its case, because the processor and the preferences
    // are shared by the whole loop.
    p->exposureCorrection = c.correction;
    p->manualExposure = c.manual;
    p->toneShift = c.toneShift;
    p->useBaselineExposure = c.baseline;
    p->baselineExposure = c.ble;
    p->linearExposureReset = c.linearReset;
    prefs.ints[pref_key::AEMode] = c.aeMode;
    prefs.floats[pref_key::AEFixedShift] = c.fixedShift;
    prefs.ints[pref_key::BoostHighlightsUniWB] = c.uniWB;
    prefs.ints[pref_key::BoostHighlightsUseDarken] = c.darken;
    prefs.floats[pref_key::BoostHighlightsDarkenCoeff] = c.darkenCoeff;
    EXPECT_EQ(p->reprocessFile_internal(), 0);
    // A tone shift below -90 selects the linear display rather than an amount, so the reference
    // table is built with a shift of 0.
    EXPECT_TRUE(toneTableOf(c.white, c.toneShift < -90 ? 0.0f : c.toneShift, c.curve));
    // With no scene there is no shader to scale the white point; -1 says that the tone table
    // carries it.
    EXPECT_EQ(p->procData.exposureScale, -1.0f);
    const float expectedR = c.uniWB ? 1.0f : 2.0f;
    EXPECT_EQ(p->procData.wb[0], expectedR);
  }
}

// Exposing to the right: the shift that brings the brightest values to the
// white point (an empty histogram's brightest level is 33), then its limit.
TEST_F(ReprocessTest, ExposingToTheRightShiftsToTheBrightestValuesWithinItsLimit) {
  prefs.ints[pref_key::AEMode] = 1;
  p->exposureCorrection = true;
  // Below -12 the manual exposure gives way to the automatic one, here the mode set above.
  p->manualExposure = -20;
  prefs.ints[pref_key::ETTRLimitMode] = 0;
  EXPECT_EQ(p->reprocessFile_internal(), 0);
  // The divisor is the brightest level plus one, 33 + 1, which gives about 7.91 EV.
  EXPECT_NEAR(p->exposureShift, std::log2(8192.0 / 34.0), 1e-5);
  // With the limit on, those 7.91 EV are cut to the allowed 1 EV, which halves the white point to
  // 4096.
  prefs.ints[pref_key::ETTRLimitMode] = 1;
  prefs.floats[pref_key::AutoExposureMaxShift] = 1.0f;
  EXPECT_EQ(p->reprocessFile_internal(), 0);
  EXPECT_FLOAT_EQ(p->exposureShift, 1.0f);
  EXPECT_TRUE(toneTableOf(4096, 0.0f, 0));
}

// An index outside the table or an unusable Custom goes straight to Auto, even when As Shot is
// usable; an empty Daylight tries As Shot first. As Shot is refused when empty or when red and
// green are both zero, but one zero alone does not rule it out.
TEST_F(ReprocessTest, UnusableWhiteBalanceEntriesFallBackToAsShotThenAuto) {
  struct Case {
    const char* what;
    int index;
    QVector<float> asShot, daylight, custom;
    int settled;
  } cases[] = {
      {"past the end", 7, {2, 1, 1.5f}, {2, 1, 1.5f}, {}, 2},
      {"negative", -3, {2, 1, 1.5f}, {2, 1, 1.5f}, {}, 2},
      {"As Shot without multipliers", 0, {}, {2, 1, 1.5f}, {}, 2},
      {"As Shot of zeros", 0, {0, 0, 1}, {2, 1, 1.5f}, {}, 2},
      {"As Shot without red only", 0, {0, 1, 1.5f}, {2, 1, 1.5f}, {}, 0},
      {"As Shot without green only", 0, {2, 0, 1.5f}, {2, 1, 1.5f}, {}, 0},
      {"Daylight empty: As Shot", 1, {2, 1, 1.5f}, {}, {}, 0},
      {"Daylight and As Shot empty: Auto", 1, {}, {}, {}, 2},
      {"Custom of one value", 4, {2, 1, 1.5f}, {2, 1, 1.5f}, {3}, 2},
      {"usable Custom", 4, {2, 1, 1.5f}, {2, 1, 1.5f}, {3, 1, 2}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p->wbTable[0].multipliers = c.asShot;
    p->wbTable[1].multipliers = c.daylight;
    p->wbTable[4].multipliers = c.custom;
    // Set anew each round, since the call overwrites the index with the entry it settled on.
    p->wbIndex = c.index;
    EXPECT_EQ(p->reprocessFile_internal(), 0);
    EXPECT_EQ(p->wbIndex, c.settled);
  }
}

TEST_F(ReprocessTest, MissingFourthMultiplierBecomesTheSecondOrOne) {
  p->wbTable[2].multipliers = {2.0f, 1.2f, 1.5f};
  p->wbIndex = 2;
  p->reprocessFile_internal();
  EXPECT_EQ(p->procData.wb, (std::array<float, 4>{2.0f, 1.2f, 1.5f, 1.2f}));
  p->identity.colors = 4;
  p->identity.filters = 0;
  p->procData.flags = KIND_LINEAR4;
  // Here the fourth value is present but zero: it becomes 1, not the second multiplier of 1.2 as
  // in the three-value case.
  p->wbTable[2].multipliers = {2.0f, 1.2f, 1.5f, 0.0f};
  p->reprocessFile_internal();
  EXPECT_EQ(p->procData.wb, (std::array<float, 4>{2.0f, 1.2f, 1.5f, 1.0f}));
}

TEST_F(ReprocessTest, ColourMatrixIsTheOutputSpaceTimesTheCameraMatrix) {
  // One entry off the diagonal makes the order of the product visible: the other way round,
  // element [0][1] would be M[0][1] + 0.25 * M[1][1].
  p->rgbCam[0][1] = 0.25f;
  p->outputColorSpace = 1;
  p->reprocessFile_internal();
  const float(*M)[3] = outputColorSpaces[1].matrix;
  EXPECT_FLOAT_EQ(p->procData.matrix[0][0], M[0][0]);
  EXPECT_FLOAT_EQ(p->procData.matrix[0][1], M[0][0] * 0.25f + M[0][1]);
  EXPECT_EQ(p->procData.matrix[2][3], 0.0f);  // past the colour count

  p->procData.outputSpace = 9;  // the override wins, clamped
  p->reprocessFile_internal();
  EXPECT_FLOAT_EQ(p->procData.matrix[2][2], outputColorSpaces[3].matrix[2][2]);

  // A custom matrix replaces the computed product, even with the output space override still set.
  // It is read in rows of four: row 1, column 2 is element 1 * 4 + 2 = 6, which holds 7.
  p->customMatrix = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  p->reprocessFile_internal();
  EXPECT_EQ(p->procData.matrix[1][2], 7.0f);
}

TEST_F(ReprocessTest, TheGpuScalesTheWhitePointWhenItsShaderCan) {
  FakeScene scene;
  p->procData.scene = &scene;
  p->manualExposure = 1.0f;
  EXPECT_EQ(p->reprocessFile_internal(), 0);
  // The shader multiplies by 8192 / 4096 = 2, and the table is built for the unshifted 8192, so
  // the exposure is not applied twice.
  EXPECT_EQ(p->procData.exposureScale, 2.0f);
  EXPECT_TRUE(toneTableOf(8192, 0, 0));
  EXPECT_EQ(scene.lastRequest, 0x4000u);

  p->manualExposure = -1.0f;  // white 16384 is past the range: the table carries it
  p->reprocessFile_internal();
  EXPECT_EQ(p->procData.exposureScale, -1.0f);
  EXPECT_TRUE(toneTableOf(16384, 0, 0));

  // The same +1 EV that the shader scaled above now goes into the tone table, because the shader
  // no longer reports the capability.
  scene.shader.capabilities = 0;
  p->manualExposure = 1.0f;
  p->reprocessFile_internal();
  EXPECT_EQ(p->procData.exposureScale, -1.0f);
  // The scene is local to this test while the processor lives on in the fixture, so the pointer
  // must not be left behind.
  p->procData.scene = nullptr;
}

// The shader takes the white point only strictly between a 256th of the
// range and the range itself; elsewhere the tone table carries it.
TEST_F(ReprocessTest, TheGpuScalesOnlyAWhitePointInsideTheRange) {
  FakeScene scene;
  p->procData.scene = &scene;
  const struct {
    int white;
    bool gpu;
  } cases[] = {{32, false}, {33, true}, {8191, true}, {8192, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.white);
    // Zero is neither -1 nor a scale expected below, so a value left from the previous round
    // cannot satisfy the check.
    p->procData.exposureScale = 0.0f;
    p->convertFloat2sRGBA(c.white, 8192);
    EXPECT_EQ(p->procData.exposureScale, c.gpu ? 8192.0f / static_cast<float>(c.white) : -1.0f);
    EXPECT_TRUE(toneTableOf(c.gpu ? 8192 : c.white, 0, p->toneCurve));
  }
  p->procData.scene = nullptr;
  p->convertFloat2sRGBA(4096, 8192);
  EXPECT_EQ(p->procData.exposureScale, -1.0f) << "no scene, no shader";
}

TEST_F(ReprocessTest, NothingToRenderIsReportedAndLeavesTheRenderingAlone) {
  LogCapture log;
  p->images[0].sliced.descr.tilesX = 0;
  EXPECT_EQ(p->reprocessFile_internal(), 2);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("reprocessFile_internal: no slices passed, giving up")));
  EXPECT_EQ(p->convertFloat2sRGBA(8192, 8192), 2);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("convertFloat2sRGBA: no sliced data to process, giving up")));
  // The public entry point takes the mutex around the work. It must release it on this early exit
  // too, which the tryLock below proves; that lock then has to be undone.
  p->reprocessFile();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Leaving mutex at \"reprocessFille\"")) ||
              LogCapture::contains(QStringLiteral("Leaving mutex at reprocessFille")));
  EXPECT_TRUE(p->processingMutex.tryLock());
  p->processingMutex.unlock();
}

TEST_F(ReprocessTest, ProcessingPresetDescribesTheView) {
  p->images[0].flags = 0;
  EXPECT_EQ(p->processingPreset().flags, 0u);

  p->images[0].flags = SUBIMAGE_DECODED;
  std::strcpy(p->identity.normalized_make, "Canon");
  std::strcpy(p->identity.normalized_model, "EOS R5");
  p->baselineExposure = 0.3f;
  EXPECT_FLOAT_EQ(p->getFullBLE(), 0.35f);
  p->manualExposure = 1.0f;
  p->wbIndex = 2;
  raw_processing_preset_t preset = p->processingPreset();
  EXPECT_EQ(preset.flags, 9u);
  EXPECT_EQ(preset.wbName, QStringLiteral("Auto"));
  EXPECT_EQ(preset.wbCoeffs, p->wbTable[2].multipliers);
  // The preset stores the exposure beyond the full baseline: 1.0 - (0.3 + 0.05) = 0.65.
  EXPECT_FLOAT_EQ(preset.exposure, 0.65f);
  EXPECT_EQ(preset.make, QStringLiteral("canon"));
  EXPECT_EQ(preset.model, QStringLiteral("eos r5"));
  EXPECT_EQ(preset.curveName, p->toneCurveName());
  // The exposure beyond the baseline: the automatic shift without a manual
  // exposure, none when the baseline alone applies.
  const bool correction = p->exposureCorrection;
  p->exposureCorrection = true;
  // Below -12, so the automatic shift counts instead: 0.5 - 0.35 = 0.15.
  p->manualExposure = -13.0f;
  p->exposureShift = 0.5f;
  EXPECT_FLOAT_EQ(p->processingPreset().exposure, 0.15f);
  p->exposureCorrection = false;
  p->useBaselineExposure = true;
  EXPECT_FLOAT_EQ(p->processingPreset().exposure, 0.0f);
  p->useBaselineExposure = false;
  EXPECT_FLOAT_EQ(p->processingPreset().exposure, -0.35f);
  // With this setting off the baseline counts as zero, so nothing is subtracted and -0.35 becomes
  // 0.
  prefs.ints[pref_key::UseAdobeBLE] = 0;
  EXPECT_FLOAT_EQ(p->processingPreset().exposure, 0.0f);
  prefs.ints[pref_key::UseAdobeBLE] = 1;
  p->exposureCorrection = correction;
  p->manualExposure = 1.0f;

  // The flags share bit 1. Entry 2 adds 8 and the Custom entry adds 4; a single-colour image adds
  // 2 instead, although the index is still 4.
  p->wbIndex = 4;
  EXPECT_EQ(p->processingPreset().flags, 5u);
  p->identity.colors = 1;
  EXPECT_EQ(p->processingPreset().flags, 3u);
}

TEST(QueryBaselineExposure, OnlyDecodedFilesUnderTheSettings) {
  KMO_Prefs prefs;
  prefs.ints[pref_key::UseAdobeBLE] = 1;
  EXPECT_EQ(KMO_RawProcessor::queryBaselineExposure(nullptr, &prefs), 0.0f);
  CorvidData_wrapper raw(0, nullptr, 0, nullptr, 2.2f, nullptr);
  raw.processState = 2;
  EXPECT_EQ(KMO_RawProcessor::queryBaselineExposure(&raw, &prefs), 0.0f);
  raw.processState = 8;
  EXPECT_FLOAT_EQ(KMO_RawProcessor::queryBaselineExposure(&raw, &prefs), 0.7f);  // no table value
  // The override replaces the 0.7 used when the table has no value, but it does not outrank
  // UseAdobeBLE: switching that off below gives 0 with the override still on.
  prefs.ints[pref_key::AdobeBLEOverride] = 1;
  prefs.floats[pref_key::AdobeBLEOverrideValue13] = 0.4f;
  EXPECT_FLOAT_EQ(KMO_RawProcessor::queryBaselineExposure(&raw, &prefs), 0.4f);
  prefs.ints[pref_key::UseAdobeBLE] = 0;
  EXPECT_EQ(KMO_RawProcessor::queryBaselineExposure(&raw, &prefs), 0.0f);
}

}  // namespace
}  // namespace processing_raw_processor_reprocess_test
