// The settings a processor hands to another one for processing ahead of the
// display: every setting that decides what a file turns into travels with
// the inputs, is taken over by the other processor, and a change of any one
// of them makes the inputs differ (so that a file prepared before the change
// is not shown after it).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"

namespace {

struct Setting {
  const char* name;
  std::function<void(KMO_RawProcessor&)> change;
  std::function<bool(const KMO_RawProcessor&, const KMO_RawProcessor&)> same;
};

#define KMO_SETTING(field, value)                                                    \
  Setting {                                                                          \
    #field, [](KMO_RawProcessor& p) { p.field = value; },                            \
        [](const KMO_RawProcessor& a, const KMO_RawProcessor& b) { return a.field == b.field; } \
  }

std::vector<Setting> settings() {
  return {
      KMO_SETTING(altMatrixMask, 0x7),
      KMO_SETTING(toneCurve, 3),
      KMO_SETTING(aeMaxIso, 1600),
      KMO_SETTING(outputColorSpace, 2),
      KMO_SETTING(wbIndex, 5),
      KMO_SETTING(defaultWbIndex, 4),
      KMO_SETTING(exposureCorrection, false),
      KMO_SETTING(useBaselineExposure, false),
      KMO_SETTING(dngFromRgb, true),
      KMO_SETTING(linearExposureReset, true),
      KMO_SETTING(toneShift, 0.25f),
      KMO_SETTING(exposureShift, -0.5f),
      KMO_SETTING(manualExposure, 1.5f),
      KMO_SETTING(maxJpegPixels, 1000001),
      KMO_SETTING(maxPngPixels, 1000002),
      KMO_SETTING(maxTiffPixels, 1000003),
      KMO_SETTING(maxHeicPixels, 1000004),
      KMO_SETTING(customMatrix, QVector<float>(12, 0.5f)),
      KMO_SETTING(customToneCurve, QVector<float>({0.0f, 0.5f, 1.0f})),
      KMO_SETTING(pqProfile, QByteArray("profile")),
      KMO_SETTING(colorspaceOverride, (QMap<QString, qint32>{{QStringLiteral("maker:model"), 1}})),
      KMO_SETTING(labConversion.gamma, 2.4f),
      KMO_SETTING(labConversion.useGammaTable, true),
      KMO_SETTING(labConversion.white[1], 0.9f),
      KMO_SETTING(labConversion.matrix[2][1], 0.3f),
      KMO_SETTING(procData.flags, 0x40u),
      {"maxTileSide", [](KMO_RawProcessor& p) { p.setMaxTileSide(4096); },
       [](const KMO_RawProcessor& a, const KMO_RawProcessor& b) { return a.maxTileSide == b.maxTileSide; }},
  };
}

#undef KMO_SETTING

TEST(RawProcessorSettings, EverySettingTravelsWithTheInputsAndIsTakenOver) {
  KMO_Prefs prefs;
  KMO_RawProcessor shown(&prefs);
  for (const Setting& s : settings()) s.change(shown);
  KMO_RawProcessor spare(&prefs);
  spare.takeSettings(shown.processingInputs({}, 0, false));
  for (const Setting& s : settings()) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(s.same(shown, spare));
  }
  EXPECT_TRUE(spare.processingInputs({}, 0, false) == shown.processingInputs({}, 0, false));
}

TEST(RawProcessorSettings, AChangeOfAnySettingMakesTheInputsDiffer) {
  KMO_Prefs prefs;
  const KMO_RawProcessor untouched(&prefs);
  const KMO_RawProcessor::processing_inputs_t before = untouched.processingInputs({}, 0, false);
  for (const Setting& s : settings()) {
    SCOPED_TRACE(s.name);
    KMO_RawProcessor changed(&prefs);
    ASSERT_TRUE(changed.processingInputs({}, 0, false) == before);
    s.change(changed);
    EXPECT_TRUE(changed.processingInputs({}, 0, false) != before);
  }
  KMO_RawProcessor other(&prefs);
  EXPECT_TRUE(other.processingInputs({}, 1, false) != before);
  EXPECT_TRUE(other.processingInputs({}, 0, true) != before);
}

}  // namespace
