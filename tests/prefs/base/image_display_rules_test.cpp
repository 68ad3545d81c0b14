/*
 * Checks which controls of the image display page are enabled, shown or forced for given choices.
 * The functions take the current choices and return a small record of flags without storing
 * anything, so a caller has to apply the result and pass it back in where one answer depends on an
 * earlier one.
 */
#include "prefs/base/image_display_rules.h"

#include <gtest/gtest.h>

namespace idr = image_display_rules;

namespace {

// Curve 4 is the one that leaves the next-file choice free. With curve 2 a stored choice of 1 is
// shown as 0 and the contrast reset controls go off even though the box is checked.
TEST(ImageDisplayRules, AFixedCurveOpensTheNextFileWithTheDefaultContrast) {
  struct row_t {
    int curve, nextFile;
    bool checked;
    bool nextEnabled;
    int nextShown;
    bool boxEnabled, comboEnabled;
  };
  const row_t rows[] = {
      {2, 1, true, false, 0, false, false},  // a fixed curve forces "Default contrast"
      {0, 0, true, false, 0, false, false}, {3, 1, false, false, 0, false, false},
      {4, 1, true, true, 1, true, true},    {4, 1, false, true, 1, true, false},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.curve << " " << r.nextFile << " " << r.checked);
    const idr::contrast_controls_t c = idr::contrastControls(r.curve, r.nextFile, r.checked);
    EXPECT_EQ(c.nextFileEnabled, r.nextEnabled);
    EXPECT_EQ(c.nextFile, r.nextShown);
    EXPECT_EQ(c.resetContrastBoxEnabled, r.boxEnabled);
    EXPECT_EQ(c.resetContrastComboEnabled, r.comboEnabled);
  }
  // The contrast box is checked here, but its combo also needs curve 4, so it stays disabled with
  // curve 1.
  const idr::reset_controls_t reset = idr::resetControls(1, true, false, true);
  EXPECT_TRUE(reset.wbComboEnabled);
  EXPECT_FALSE(reset.exposureComboEnabled);
  EXPECT_FALSE(reset.contrastComboEnabled);
  EXPECT_TRUE(idr::resetControls(4, false, true, true).contrastComboEnabled);
}

// Process 1 alone qualifies; 0 and 2 refuse even with curve 0.
TEST(ImageDisplayRules, TheLinearCurveBlockNeedsTheOlderProcessAndAFixedCurve) {
  for (int curve = 0; curve < 4; ++curve) EXPECT_TRUE(idr::linearCurveBlockEnabled(1, curve)) << curve;
  EXPECT_FALSE(idr::linearCurveBlockEnabled(1, 4));
  EXPECT_FALSE(idr::linearCurveBlockEnabled(2, 0));
  EXPECT_FALSE(idr::linearCurveBlockEnabled(0, 0));
}

// The override passed in as checked comes back unchecked. That result is fed into the second call,
// which shows that switching the correction on again does not bring the lost check mark back.
TEST(ImageDisplayRules, SwitchingTheHiddenCorrectionOffUnchecksItsOverride) {
  idr::hidden_exposure_t h = idr::hiddenExposureControls(false, true);
  EXPECT_FALSE(h.overrideEnabled);
  EXPECT_FALSE(h.overrideChecked);
  EXPECT_FALSE(h.valueEnabled);
  EXPECT_TRUE(h.brightnessMatchEnabled);
  // Switching it on again leaves the override as it stands (unchecked).
  h = idr::hiddenExposureControls(true, h.overrideChecked);
  EXPECT_TRUE(h.overrideEnabled);
  EXPECT_FALSE(h.overrideChecked);
  EXPECT_FALSE(h.valueEnabled);
  EXPECT_FALSE(h.brightnessMatchEnabled);
  // The value field needs the correction and its override both on.
  EXPECT_TRUE(idr::hiddenExposureControls(true, true).valueEnabled);
}

// Mode 7 is none of the named modes and shows neither limit, while the other exposure controls
// stay enabled.
TEST(ImageDisplayRules, TheLimitModeShowsAtMostOneLimit) {
  struct row_t {
    int mode;
    bool iso, ev;
  };
  for (const row_t& r : {row_t{idr::ETTRUnlimited, false, false}, row_t{idr::ETTRHardLimit, false, true},
                         row_t{idr::ETTRVirtualISO, true, false}, row_t{7, false, false}}) {
    SCOPED_TRACE(r.mode);
    const idr::auto_exposure_t a = idr::autoExposureControls(false, true, r.mode);
    EXPECT_EQ(a.isoLimitShown, r.iso);
    EXPECT_EQ(a.evLimitShown, r.ev);
    EXPECT_TRUE(a.ettrControlsEnabled);
    EXPECT_FALSE(a.fixedShiftEnabled);
  }
  // A fixed shift disables the exposure-to-the-right controls whatever limit mode is stored.
  const idr::auto_exposure_t fixed = idr::autoExposureControls(true, false, idr::ETTRVirtualISO);
  EXPECT_TRUE(fixed.fixedShiftEnabled);
  EXPECT_FALSE(fixed.ettrControlsEnabled);
  EXPECT_TRUE(idr::underexposureControls(true).isoEnabled);
  EXPECT_FALSE(idr::underexposureControls(true).fixedEnabled);
  EXPECT_TRUE(idr::underexposureControls(false).fixedEnabled);
}

TEST(ImageDisplayRules, OnlyCheckedCustomGridsOfferTheirSizes) {
  // The suffix is a C string, so EXPECT_STREQ is needed to compare characters; EXPECT_EQ would
  // compare pointers.
  EXPECT_STREQ(idr::overlayGridSuffix(2), ":");
  EXPECT_STREQ(idr::overlayGridSuffix(1), "");
  EXPECT_TRUE(idr::customGridSizeEnabled(2, true));
  EXPECT_FALSE(idr::customGridSizeEnabled(2, false));
  EXPECT_FALSE(idr::customGridSizeEnabled(1, true));
}

}  // namespace
