/*
 * Checks the image display page by loading preferences into its controls, operating them, and
 * writing them back to compare what is stored. The tests follow how one control switches others
 * on, off or out of sight, and how values that a control cannot hold change on the way through. A
 * disabled or hidden control can still save its value, so enabled state, visibility and stored
 * result are checked separately. Loading has to come before the save, since the save takes its
 * values from the controls.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_gpu_processing.h"
#include "prefs/pages/page_image_display.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace prefs_page_image_display_test {

namespace {

// The dialog with every shader capability and on-screen sharpening.
struct Dialog {
  // No parent is given, so the dialog is owned by this object and ends with the test.
  KMO_Prefs_Dialog d{nullptr};
  Dialog() {
    d.setGraphicsCaps(2 | 4 | 8 | 16 | 32 | 64, true, QStringLiteral("4.5 test renderer"));
    // A fixed answer keeps the outcome independent of the machine running the tests, since the
    // page's own check would look at the renderer and the computer model.
    d.page<KMO_PrefsPageGpuProcessing>()->unsuitableGraphicsCheck = [](const QString&) { return false; };
  }
  // Loads `ints` over the defaults and presses OK.
  void roundTrip(std::initializer_list<std::pair<const char*, qint32>> ints) {
    // Values stay in the preferences between calls, so a second round trip in one test starts from
    // what the first one stored, apart from the keys named again.
    for (const auto& [key, value] : ints) d.prefs.ints[pref_key_t(key)] = value;
    d.initControls();
    d.controls2data();
  }
  // Reads without saving, so call roundTrip() or controls2data() first. The fallback is a value no
  // test expects, which makes a missing key fail.
  qint32 stored(const char* key) const { return d.prefs.ints.value(key, -12345); }
};

TEST(ImageDisplayPage, TheItemsComeFromTheCurveAndStepTables) {
  Dialog t;
  ASSERT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboToneCurveType->count(), 5);
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboToneCurveType->itemText(3), "L*");
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboToneCurveType->itemText(4), "Variable contrast");
  // The preference holds the index, not the contrast shown: index 5 reads "0" and the last one,
  // 16, reads "U+5". Inserting or reordering items would change the meaning of settings already
  // saved.
  ASSERT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboDefaultsContrast->count(), 17);
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboDefaultsContrast->itemText(0), "-5");
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboDefaultsContrast->itemText(5), "0");
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboDefaultsContrast->itemText(16), "U+5");
  ASSERT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboExpStepSmall->count(), 7);
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboExpStepBig->itemText(0), "1/12 EV");
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboExpStepBig->itemText(6), "2 EV");
}

TEST(ImageDisplayPage, AFixedCurveStoresTheDefaultNextFileContrast) {
  Dialog t;
  t.d.prefs.ints[pref_key::ToneCurveType] = 2;
  // Type 2 is a fixed curve, for which a contrast for the next file has no use. The loaded 1 is
  // therefore set to 0 and the combo disabled, and the save makes that 0 permanent.
  t.d.prefs.ints[pref_key::ToneCurveNextFile] = 1;
  t.d.initControls();
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboToneCurveNextFile->currentIndex(), 0);
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->comboToneCurveNextFile->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->cbDefaultsContrast->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->comboDefaultsContrast->isEnabled());
  t.d.controls2data();
  EXPECT_EQ(t.stored("ToneCurveNextFile"), 0);

  // Back to the variable contrast: the reset box is offered again, checked as before.
  t.d.page<KMO_PrefsPageImageDisplay>()->comboToneCurveType->setCurrentIndex(4);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->comboToneCurveNextFile->isEnabled());
  // Enabling the combo does not restore the 1 it was loaded with.
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboToneCurveNextFile->currentIndex(), 0);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->cbDefaultsContrast->isEnabled());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->cbDefaultsContrast->isChecked());
}

// Three controls form a chain: the main switch enables the override box, and that box enables the
// value. Turning off the main switch also clears the override box, so the choice is lost and not
// just suspended.
TEST(ImageDisplayPage, HiddenExposureOverrideFollowsItsSwitch) {
  Dialog t;
  t.d.prefs.ints[pref_key::UseAdobeBLE] = 1;
  t.d.prefs.ints[pref_key::AdobeBLEOverride] = 1;
  t.d.initControls();
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbAdobeBLEOverride->isEnabled());
  // The override's own box turns its value on and off.
  t.d.page<KMO_PrefsPageImageDisplay>()->cbAdobeBLEOverride->setChecked(false);
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbAdobeBLEOverride->isEnabled());
  t.d.page<KMO_PrefsPageImageDisplay>()->cbAdobeBLEOverride->setChecked(true);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbAdobeBLEOverride->isEnabled());
  t.d.page<KMO_PrefsPageImageDisplay>()->cbUseAdobeBLE->setChecked(false);
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->cbAdobeBLEOverride->isChecked());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->cbAdobeBLEOverride->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbAdobeBLEOverride->isEnabled());
  t.d.page<KMO_PrefsPageImageDisplay>()->cbUseAdobeBLE->setChecked(true);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->cbAdobeBLEOverride->isEnabled());
  // Turning the main switch on again enables the override box but leaves it unchecked, so 0 is
  // stored in place of the loaded 1 until someone checks it again.
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->cbAdobeBLEOverride->isChecked());
  t.d.controls2data();
  EXPECT_EQ(t.stored("AdobeBLEOverride"), 0);
}

TEST(ImageDisplayPage, UnlimitedHidesBothLimitsYetSavesThem) {
  Dialog t;
  // Set directly because roundTrip() takes only integer preferences; it must be in place before
  // the load.
  t.d.prefs.floats[pref_key::AutoExposureMaxShift] = 2.5f;
  // Limit mode 0 means unlimited. Both limit boxes are hidden, yet they are still loaded and
  // saved, so 3200 and 2.5 are there when a limit is chosen again.
  t.roundTrip({{"AEMode", 1}, {"ETTRLimitMode", 0}, {"AutoExposureMaxEffectiveISO", 3200}});
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->sbAEMaxISO->isHidden());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbAEMaxShift->isHidden());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->comboETTRLimit->isEnabled());
  EXPECT_EQ(t.stored("AutoExposureMaxEffectiveISO"), 3200);
  EXPECT_FLOAT_EQ(t.d.prefs.floats.value(pref_key::AutoExposureMaxShift), 2.5f);

  // Mode 2 shows the ISO limit alone; the shift limit stays hidden.
  t.d.page<KMO_PrefsPageImageDisplay>()->comboETTRLimit->setCurrentIndex(2);
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->sbAEMaxISO->isHidden());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbAEMaxShift->isHidden());
  // Choosing the fixed exposure enables its shift and disables the automatic settings, and the
  // mode is saved as 0 instead of the loaded 1.
  t.d.page<KMO_PrefsPageImageDisplay>()->rbAEFixed->setChecked(true);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbAEFixedShift->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->sbAEMaxISO->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbAESensitivity->isEnabled());
  t.d.controls2data();
  EXPECT_EQ(t.stored("AEMode"), 0);
}

TEST(ImageDisplayPage, ValuesOutsideTheBoxesTakeTheirBounds) {
  Dialog t;
  // With the key absent, the fixed shift box is expected to show 1.0.
  t.d.prefs.floats.remove(pref_key::AEFixedShift);
  // A number box clamps: 20 is below the ISO minimum and becomes 25. A combo does not: contrast 17
  // is one past the last index, 16, so Qt selects nothing, the index becomes -1, and -1 is what
  // gets stored. WBNextFile 6 ends the same way.
  t.roundTrip({{"AutoExposureMaxEffectiveISO", 20}, {"defaultsContrast", 17}, {"WBNextFile", 6}});
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->sbAEMaxISO->value(), 25);
  EXPECT_EQ(t.stored("AutoExposureMaxEffectiveISO"), 25);
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->comboDefaultsContrast->currentIndex(), -1);
  EXPECT_EQ(t.stored("defaultsContrast"), -1);
  EXPECT_EQ(t.stored("WBNextFile"), -1);
  EXPECT_DOUBLE_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->dsbAEFixedShift->value(), 1.0);
}

TEST(ImageDisplayPage, UnderexposureLimitsFollowTheIsoSwitch) {
  Dialog t;
  // With the switch on, the single level is disabled and the per-ISO levels are enabled; clearing
  // it swaps the two groups.
  t.roundTrip({{"dynamicUECalc", 1}});
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbUELevel->isEnabled());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbUELevel1600->isEnabled());
  t.d.page<KMO_PrefsPageImageDisplay>()->cbDynamicUE->setChecked(false);
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbUELevel->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->dsbUELevelHigh->isEnabled());
}

TEST(ImageDisplayPage, OverlayGridsKeepOnlyTheirSixBits) {
  Dialog t;
  // The sizes are asserted first because the at() calls below need valid indexes.
  ASSERT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->indexedBitBoxes.size(), 6);
  ASSERT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->indexedByteSpins.size(), 4);
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->indexedBitBoxes.at(4)->text(), "Custom 1:");
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->indexedBitBoxes.at(1)->text(), "3x3");

  // Each box stands for the bit of its own index, so 3 checks boxes 0 and 1. Neither is a custom
  // grid, and all four size boxes stay disabled.
  t.roundTrip({{"OverlayGridBitMask", 3}});
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->indexedBitBoxes.at(0)->isChecked());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->indexedBitBoxes.at(1)->isChecked());
  for (QSpinBox* spin : t.d.page<KMO_PrefsPageImageDisplay>()->indexedByteSpins)
    EXPECT_FALSE(spin->isEnabled());
  // Boxes 4 and 5 are the custom grids with two size boxes each. Box 5 enables 2 and 3, leaving 0
  // and 1 to box 4.
  t.d.page<KMO_PrefsPageImageDisplay>()->indexedBitBoxes.at(5)->setChecked(true);
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->indexedByteSpins.at(0)->isEnabled());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->indexedByteSpins.at(2)->isEnabled());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->indexedByteSpins.at(3)->isEnabled());

  // 0x7FF has eleven bits set. Only the lowest six have a box, so the save rebuilds the mask as 63
  // and drops the rest.
  t.roundTrip({{"OverlayGridBitMask", 0x7FF}});
  EXPECT_EQ(t.stored("OverlayGridBitMask"), 63);
  for (QCheckBox* box : t.d.page<KMO_PrefsPageImageDisplay>()->indexedBitBoxes) box->setChecked(false);
  t.d.controls2data();
  EXPECT_EQ(t.stored("OverlayGridBitMask"), 0);
}

TEST(ImageDisplayPage, ACustomGridOfZeroKeepsTheSizesShown) {
  Dialog t;  // the boxes start at their minima, 1 and 2
  t.roundTrip({{"OverlayGridCustom4", 0}, {"OverlayGridCustom5", 0}});
  // The two sizes are packed into one integer, the first in the low byte and the second in the
  // next: 1 | (2 << 8) is 513. A stored 0 is taken as no size at all, so the minima remain and are
  // saved.
  EXPECT_EQ(t.stored("OverlayGridCustom4"), 513);
  // Each byte is clamped on its own: 30 comes down to the maximum 25, and 1 goes up to the second
  // box's minimum 2.
  t.roundTrip({{"OverlayGridCustom4", 30 | (1 << 8)}});
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->indexedByteSpins.at(0)->value(), 25);
  EXPECT_EQ(t.d.page<KMO_PrefsPageImageDisplay>()->indexedByteSpins.at(1)->value(), 2);
  t.roundTrip({{"OverlayGridCustom4", 0}});
  // The 0 leaves the boxes as the previous load set them, so 25 | (2 << 8), which is 537, is
  // stored and not the first 513.
  EXPECT_EQ(t.stored("OverlayGridCustom4"), 25 | (2 << 8));
}

TEST(ImageDisplayPage, WithoutFrameBuffersSharpeningIsOffWithANotice) {
  Dialog t;
  t.d.setGraphicsCaps(2 | 4 | 8 | 16 | 32 | 64, false, QString());
  // Sharpening is requested but cannot run, so the group is unchecked as well as disabled, and the
  // save turns the stored 1 into 0.
  t.roundTrip({{"OnScreenUSMEnable", 1}});
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->gbSharpening->isEnabled());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->gbSharpening->isChecked());
  EXPECT_FALSE(t.d.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->isHidden());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->text().contains(
      "not capable enough for on screen unsharp masking"));
  EXPECT_EQ(t.stored("OnScreenUSMEnable"), 0);

  // The same dialog is given no shader capability but usable frame buffers. Sharpening returns,
  // which shows that it depends on the second argument and not on the capability bits.
  t.d.setGraphicsCaps(0, true, QString());
  t.roundTrip({{"OnScreenUSMEnable", 1}});
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->gbSharpening->isEnabled());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->isHidden());
  EXPECT_TRUE(t.d.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->text().isEmpty())
      << "no notice is left behind for a later opening";
  EXPECT_EQ(t.stored("OnScreenUSMEnable"), 1);
}

}  // namespace
}  // namespace prefs_page_image_display_test
