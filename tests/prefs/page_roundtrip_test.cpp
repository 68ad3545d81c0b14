// Every control of the Image Display, Color Management and GPU Processing
// pages carries its key through the dialog and the settings file unchanged.
#include <gtest/gtest.h>
#include <QSet>
#include <QWidget>

#include "prefs/kmo_pref_binding.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_gpu_processing.h"
#include "tests/prefs/page_roundtrip_kit.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Proves that the controls on dialog sections 14 to 19 and the three value tables name the same
// keys, and that each table value survives a trip through those controls. The test prepares a
// dialog, collects the keys bound to controls on those sections and compares them with the keys of
// the tables. It then hands the tables to expectPageRoundTrip, which writes, loads, stores and
// rereads them. Table values must differ from the defaults, because a key lost on the way would
// come back as its default and go unnoticed.
constexpr int allCaps = 2 | 4 | 8 | 16 | 32 | 64;

// A value other than the default for every key of the pages, each one a
// value its control can show (and that the other controls' rules keep).
const std::pair<const char*, qint32> intValues[] = {
    {"ToneCurveType", 4},
    {"ToneCurveNextFile", 1},
    {"LinearModeExposureReset", 1},
    {"BoostHighlightsUseDarken", 1},
    {"BoostHighlightsUniWB", 1},
    {"defaultsWBEnable", 0},
    {"defaultsWB", 3},
    {"defaultsExposureEnable", 0},
    {"defaultsExposure", 1},
    {"defaultsContrastEnable", 0},
    {"defaultsContrast", 12},
    {"UseDNGColorMatrix", 1},
    {"UseDigiBackColorMatrix", 0},
    {"UseOtherColorMatrix", 1},
    {"UseCameraCrop", 2},
    {"ForceBayerBW", 2},
    {"DNGOpcodeProcessing", 2},
    {"DNGUseEnhancedImage", 1},
    {"UseAdobeBLE", 1},
    {"AdobeBLEOverride", 1},
    {"UseCameraDataLimit", 0},
    {"ExpCorrFileOpen", 2},
    {"AEMode", 0},
    {"ETTRLimitMode", 1},
    {"AutoExposureMaxEffectiveISO", 12800},
    {"ManualExposureStep", 1},
    {"ManualExposureStepBig", 6},
    {"ExposureShiftsOE", 0},
    {"OEUseLinearityLimit", 1},
    {"dynamicUECalc", 1},
    {"WBSamplerSize", 4},
    {"WBNextFile", 5},
    {"WBNextCamera", 4},
    {"WBShowMode", 3},
    {"ManualWBEditMode", 1},
    {"KeepSampledWB", 1},
    {"ReadWBTableFromRAW", 0},
    {"OnScreenUSMEnable", 0},
    {"OnScreenUSMMode", 1},
    {"OnScreenUSMAmount", 240},
    {"OnScreenUSM2Enable", 0},
    {"OnScreenUSM2Amount", 60},
    {"SharpenRawOnly", 1},
    {"OverlayGridBitMask", 52},
    {"OverlayGridCustom4", 5 | (7 << 8)},
    {"OverlayGridCustom5", 25 | (2 << 8)},
    {"ColorManagement", 0},
    {"CMDefaultProfile", 0},
    {"RAWInternalProfile", 2},
    {"CMProfileForUntaggedJPEGS", 1},
    {"CMWarnOnBadDisplayProfiles", 0},
    {"CMWarnOnBadEmbeddedProfiles", 0},
    {"CMProfileForThumbnails", 4},
    {"ResampleMode", 2},
    {"DownsampleMode", 3},
    {"GpuMemoryUsage", 3},
    {"ResampleAdvancedLimit", 222},
    {"FPMode", 12},
    {"FP_EdgeColor", 6},
    {"FP_DetailColor", 3},
    {"WindowRefreshMode", 2},
    {"GPUParallelUpload", 2},
    {"GPUProcessing2", 2},
    {"GPUHalfBayer", 1},
    {"SaveCompiledShaders", 0},
    {"SyncUpload", 1},
    {"ExitOnSleep", 1},
    {"GPUCompatibilityOverride", 1},
};
// Floats exact in binary and at their boxes' decimals.
const std::pair<const char*, float> floatValues[] = {
    {"BoostShadowsCoeff", 1.25f},
    {"BoostHighlightsCoeff", 0.75f},
    {"BoostHighlightsDarkenCoeff", 0.0f},
    {"AdobeBLEOverrideValue13", -1.25f},
    {"AEFixedShift", 0.5f},
    {"AutoExposureSensitivity", 2.5f},
    {"AutoExposureMaxShift", 2.5f},
    {"OeUeOpacity", 0.5f},
    {"UELevel", 10.5f},
    {"UELevel200", 11.5f},
    {"UELevel1600", 5.5f},
    {"UELevelHigh", 2.5f},
    {"OnScreenUSMRadius", 1.5f},
    {"OnScreenUSM2Radius", 3.25f},
    {"FocusPeakOpacity", 0.25f},
};
const std::pair<const char*, const char*> stringValues[] = {
    {"CMManualProfilePath", "/home/user/profiles/screen.icc"},
};

// Goes by widget ancestry at any depth, so a box nested in a group on a page counts too. Both ends
// of the section range are included.
bool onPages(const KMO_Prefs_Dialog& dialog, const QWidget* control) {
  for (int section = 14; section <= 19; ++section)
    if (dialog.pages.at(section)->isAncestorOf(control)) return true;
  return false;
}

TEST(PrefsPages, EveryKeyOfTheDisplayAndGpuPagesRoundTripsThroughTheSettingsFile) {
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.setGraphicsCaps(allCaps, true, QStringLiteral("4.5 test renderer"));
  dialog.page<KMO_PrefsPageGpuProcessing>()->unsuitableGraphicsCheck = [](const QString&) { return false; };

  // The table below names exactly the keys the pages bind.
  QSet<QString> bound, listed;
  // Rows without a control are skipped. Removing the placeholder turns a key such as
  // OverlayGridCustom%1 into OverlayGridCustom.
  for (const KMO_PrefBinding& row : dialog.bindingTable().rows())
    if (row.control && onPages(dialog, row.control)) bound << QString(row.key).replace("%1", "");
  for (const auto& [key, value] : intValues) listed << key;
  for (const auto& [key, value] : floatValues) listed << key;
  for (const auto& [key, value] : stringValues) listed << key;
  listed << "OverlayGridCustom";
  // The tables need real keys with a value each, 5 | (7 << 8) = 1797 for grid 4 and 25 | (2 << 8)
  // = 537 for grid 5. The comparison needs the shared stem instead, so the numbered keys give way
  // to it.
  listed.remove(pref_key::OverlayGridCustom4);
  listed.remove(pref_key::OverlayGridCustom5);
  // Fails in both directions: for a bound control without a table entry and for an entry without a
  // control.
  EXPECT_EQ(bound, listed);

  kmo::test::expectPageRoundTrip(dialog, intValues, floatValues, stringValues);
}

}  // namespace
