#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "prefs/kmo_prefs_dialog.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace prefs_page_image_display_test {

namespace {

// The dialog with every shader capability and on-screen sharpening.
struct Dialog {
  KMO_Prefs_Dialog d{nullptr};
  Dialog() {
    d.setGraphicsCaps(2 | 4 | 8 | 16 | 32 | 64, true, QStringLiteral("4.5 test renderer"));
    d.unsuitableGraphicsCheck = [](const QString&) { return false; };
  }
  // Loads `ints` over the defaults and presses OK.
  void roundTrip(std::initializer_list<std::pair<const char*, qint32>> ints) {
    for (const auto& [key, value] : ints) d.prefs.ints[key] = value;
    d.initControls();
    d.controls2data();
  }
  qint32 stored(const char* key) const { return d.prefs.ints.value(key, -12345); }
};

TEST(ImageDisplayPage, TheItemsComeFromTheCurveAndStepTables) {
  Dialog t;
  ASSERT_EQ(t.d.comboToneCurveType->count(), 5);
  EXPECT_EQ(t.d.comboToneCurveType->itemText(3), "L*");
  EXPECT_EQ(t.d.comboToneCurveType->itemText(4), "Variable contrast");
  ASSERT_EQ(t.d.comboDefaultsContrast->count(), 17);
  EXPECT_EQ(t.d.comboDefaultsContrast->itemText(0), "-5");
  EXPECT_EQ(t.d.comboDefaultsContrast->itemText(5), "0");
  EXPECT_EQ(t.d.comboDefaultsContrast->itemText(16), "U+5");
  ASSERT_EQ(t.d.comboExpStepSmall->count(), 7);
  EXPECT_EQ(t.d.comboExpStepBig->itemText(0), "1/12 EV");
  EXPECT_EQ(t.d.comboExpStepBig->itemText(6), "2 EV");
}

TEST(ImageDisplayPage, AFixedCurveStoresTheDefaultNextFileContrast) {
  Dialog t;
  t.d.prefs.ints["ToneCurveType"] = 2;
  t.d.prefs.ints["ToneCurveNextFile"] = 1;
  t.d.initControls();
  EXPECT_EQ(t.d.comboToneCurveNextFile->currentIndex(), 0);
  EXPECT_FALSE(t.d.comboToneCurveNextFile->isEnabled());
  EXPECT_FALSE(t.d.cbDefaultsContrast->isEnabled());
  EXPECT_FALSE(t.d.comboDefaultsContrast->isEnabled());
  t.d.controls2data();
  EXPECT_EQ(t.stored("ToneCurveNextFile"), 0);

  // Back to the variable contrast: the reset box is offered again, checked as before.
  t.d.comboToneCurveType->setCurrentIndex(4);
  EXPECT_TRUE(t.d.comboToneCurveNextFile->isEnabled());
  EXPECT_EQ(t.d.comboToneCurveNextFile->currentIndex(), 0);
  EXPECT_TRUE(t.d.cbDefaultsContrast->isEnabled());
  EXPECT_TRUE(t.d.cbDefaultsContrast->isChecked());
}

TEST(ImageDisplayPage, HiddenExposureOverrideFollowsItsSwitch) {
  Dialog t;
  t.d.prefs.ints["UseAdobeBLE"] = 1;
  t.d.prefs.ints["AdobeBLEOverride"] = 1;
  t.d.initControls();
  EXPECT_TRUE(t.d.dsbAdobeBLEOverride->isEnabled());
  t.d.cbUseAdobeBLE->setChecked(false);
  EXPECT_FALSE(t.d.cbAdobeBLEOverride->isChecked());
  EXPECT_FALSE(t.d.cbAdobeBLEOverride->isEnabled());
  EXPECT_FALSE(t.d.dsbAdobeBLEOverride->isEnabled());
  t.d.cbUseAdobeBLE->setChecked(true);
  EXPECT_TRUE(t.d.cbAdobeBLEOverride->isEnabled());
  EXPECT_FALSE(t.d.cbAdobeBLEOverride->isChecked());
  t.d.controls2data();
  EXPECT_EQ(t.stored("AdobeBLEOverride"), 0);
}

TEST(ImageDisplayPage, UnlimitedHidesBothLimitsYetSavesThem) {
  Dialog t;
  t.d.prefs.floats["AutoExposureMaxShift"] = 2.5f;
  t.roundTrip({{"AEMode", 1}, {"ETTRLimitMode", 0}, {"AutoExposureMaxEffectiveISO", 3200}});
  EXPECT_TRUE(t.d.sbAEMaxISO->isHidden());
  EXPECT_TRUE(t.d.dsbAEMaxShift->isHidden());
  EXPECT_TRUE(t.d.comboETTRLimit->isEnabled());
  EXPECT_EQ(t.stored("AutoExposureMaxEffectiveISO"), 3200);
  EXPECT_FLOAT_EQ(t.d.prefs.floats.value("AutoExposureMaxShift"), 2.5f);

  t.d.comboETTRLimit->setCurrentIndex(2);
  EXPECT_FALSE(t.d.sbAEMaxISO->isHidden());
  EXPECT_TRUE(t.d.dsbAEMaxShift->isHidden());
  t.d.rbAEFixed->setChecked(true);
  EXPECT_TRUE(t.d.dsbAEFixedShift->isEnabled());
  EXPECT_FALSE(t.d.sbAEMaxISO->isEnabled());
  EXPECT_FALSE(t.d.dsbAESensitivity->isEnabled());
  t.d.controls2data();
  EXPECT_EQ(t.stored("AEMode"), 0);
}

TEST(ImageDisplayPage, ValuesOutsideTheBoxesTakeTheirBounds) {
  Dialog t;
  t.d.prefs.floats.remove("AEFixedShift");
  t.roundTrip({{"AutoExposureMaxEffectiveISO", 20}, {"defaultsContrast", 17}, {"WBNextFile", 6}});
  EXPECT_EQ(t.d.sbAEMaxISO->value(), 25);
  EXPECT_EQ(t.stored("AutoExposureMaxEffectiveISO"), 25);
  EXPECT_EQ(t.d.comboDefaultsContrast->currentIndex(), -1);
  EXPECT_EQ(t.stored("defaultsContrast"), -1);
  EXPECT_EQ(t.stored("WBNextFile"), -1);
  EXPECT_DOUBLE_EQ(t.d.dsbAEFixedShift->value(), 1.0);
}

TEST(ImageDisplayPage, UnderexposureLimitsFollowTheIsoSwitch) {
  Dialog t;
  t.roundTrip({{"dynamicUECalc", 1}});
  EXPECT_FALSE(t.d.dsbUELevel->isEnabled());
  EXPECT_TRUE(t.d.dsbUELevel1600->isEnabled());
  t.d.cbDynamicUE->setChecked(false);
  EXPECT_TRUE(t.d.dsbUELevel->isEnabled());
  EXPECT_FALSE(t.d.dsbUELevelHigh->isEnabled());
}

TEST(ImageDisplayPage, OverlayGridsKeepOnlyTheirSixBits) {
  Dialog t;
  ASSERT_EQ(t.d.indexedBitBoxes.size(), 6);
  ASSERT_EQ(t.d.indexedByteSpins.size(), 4);
  EXPECT_EQ(t.d.indexedBitBoxes.at(4)->text(), "Custom 1:");
  EXPECT_EQ(t.d.indexedBitBoxes.at(1)->text(), "3x3");

  t.roundTrip({{"OverlayGridBitMask", 3}});
  EXPECT_TRUE(t.d.indexedBitBoxes.at(0)->isChecked());
  EXPECT_TRUE(t.d.indexedBitBoxes.at(1)->isChecked());
  for (QSpinBox* spin : t.d.indexedByteSpins) EXPECT_FALSE(spin->isEnabled());
  t.d.indexedBitBoxes.at(5)->setChecked(true);
  EXPECT_FALSE(t.d.indexedByteSpins.at(0)->isEnabled());
  EXPECT_TRUE(t.d.indexedByteSpins.at(2)->isEnabled());
  EXPECT_TRUE(t.d.indexedByteSpins.at(3)->isEnabled());

  t.roundTrip({{"OverlayGridBitMask", 0x7FF}});
  EXPECT_EQ(t.stored("OverlayGridBitMask"), 63);
  for (QCheckBox* box : t.d.indexedBitBoxes) box->setChecked(false);
  t.d.controls2data();
  EXPECT_EQ(t.stored("OverlayGridBitMask"), 0);
}

TEST(ImageDisplayPage, ACustomGridOfZeroKeepsTheSizesShown) {
  Dialog t;  // the boxes start at their minima, 1 and 2
  t.roundTrip({{"OverlayGridCustom4", 0}, {"OverlayGridCustom5", 0}});
  EXPECT_EQ(t.stored("OverlayGridCustom4"), 513);
  t.roundTrip({{"OverlayGridCustom4", 30 | (1 << 8)}});
  EXPECT_EQ(t.d.indexedByteSpins.at(0)->value(), 25);
  EXPECT_EQ(t.d.indexedByteSpins.at(1)->value(), 2);
  t.roundTrip({{"OverlayGridCustom4", 0}});
  EXPECT_EQ(t.stored("OverlayGridCustom4"), 25 | (2 << 8));
}

TEST(ImageDisplayPage, WithoutFrameBuffersSharpeningIsOffWithANotice) {
  Dialog t;
  t.d.setGraphicsCaps(2 | 4 | 8 | 16 | 32 | 64, false, QString());
  t.roundTrip({{"OnScreenUSMEnable", 1}});
  EXPECT_FALSE(t.d.gbSharpening->isEnabled());
  EXPECT_FALSE(t.d.gbSharpening->isChecked());
  EXPECT_FALSE(t.d.sharpeningNotice->isHidden());
  EXPECT_TRUE(t.d.sharpeningNotice->text().contains("not capable enough for on screen unsharp masking"));
  EXPECT_EQ(t.stored("OnScreenUSMEnable"), 0);

  t.d.setGraphicsCaps(0, true, QString());
  t.roundTrip({{"OnScreenUSMEnable", 1}});
  EXPECT_TRUE(t.d.gbSharpening->isEnabled());
  EXPECT_TRUE(t.d.sharpeningNotice->isHidden());
  EXPECT_EQ(t.stored("OnScreenUSMEnable"), 1);
}

}  // namespace
}  // namespace prefs_page_image_display_test
