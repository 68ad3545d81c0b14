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

// What the inputs carry besides the processor's own settings: the white
// balance asked for, the slice side, the exposure range, the GPU flags and
// scene, and every preference.
TEST(RawProcessorSettings, TheWhiteBalanceSlicesExposureRangeSceneAndPreferencesMakeTheInputsDiffer) {
  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  xmp_whitebalance_t wb;
  wb.kind = 1;
  wb.multipliers = {2.0f, 1.0f, 1.5f};
  const KMO_RawProcessor::processing_inputs_t before = p.processingInputs(wb, 0, false);
  EXPECT_TRUE(p.processingInputs(wb, 0, false) == before);
  xmp_whitebalance_t otherKind = wb;
  otherKind.kind = 2;
  EXPECT_TRUE(p.processingInputs(otherKind, 0, false) != before);
  xmp_whitebalance_t otherMultipliers = wb;
  otherMultipliers.multipliers[2] = 1.25f;
  EXPECT_TRUE(p.processingInputs(otherMultipliers, 0, false) != before);

  const std::vector<std::pair<const char*, std::function<void(bool)>>> changes = {
      {"slice side",
       [&](bool on) { p.sliceMemory.sliceSize = on ? p.sliceMemory.sliceSize * 2 : p.sliceMemory.sliceSize / 2; }},
      {"least exposure shift",
       [](bool on) { KMO_RawProcessor::kmo_min_exposure_shift += on ? -1.0f : 1.0f; }},
      {"largest exposure shift",
       [](bool on) { KMO_RawProcessor::kmo_max_exposure_shift += on ? 1.0f : -1.0f; }},
      {"GPU flags", [&](bool on) { p.procData.flags ^= 0x10u; (void)on; }},
      {"scene",
       [&](bool on) {
         static int marker;
         p.procData.scene = on ? reinterpret_cast<KMO_ProcessingScene*>(&marker) : nullptr;
       }},
      {"integer preference", [&](bool on) { prefs.ints[QStringLiteral("TestInt")] = on ? 1 : 0; }},
      {"real preference", [&](bool on) { prefs.floats[QStringLiteral("TestFloat")] = on ? 1.5f : 0.0f; }},
      {"text preference",
       [&](bool on) { prefs.strings[QStringLiteral("TestText")] = on ? QStringLiteral("b") : QStringLiteral("a"); }},
  };
  prefs.ints[QStringLiteral("TestInt")] = 0;
  prefs.floats[QStringLiteral("TestFloat")] = 0.0f;
  prefs.strings[QStringLiteral("TestText")] = QStringLiteral("a");
  const KMO_RawProcessor::processing_inputs_t plain = p.processingInputs(wb, 0, false);
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(true);
    EXPECT_TRUE(p.processingInputs(wb, 0, false) != plain);
    change(false);
    EXPECT_TRUE(p.processingInputs(wb, 0, false) == plain);
  }
  // The scene travels to the processor that takes the settings over.
  static int scene;
  p.procData.scene = reinterpret_cast<KMO_ProcessingScene*>(&scene);
  KMO_RawProcessor spare(&prefs);
  spare.takeSettings(p.processingInputs(wb, 0, false));
  EXPECT_EQ(spare.procData.scene, p.procData.scene);
  p.procData.scene = spare.procData.scene = nullptr;
}

}  // namespace
