/*
 * Checks which controls are enabled for the image on show, and which ones the grid switches off.
 * The inputs are a plain struct and the results are maps from a control's name or number to its
 * state, so no window is needed. The grid test compares the keys of those maps with the fixed grid
 * tables, so a control added to the maps has to be added to the tables as well, LinearModeDisplay
 * being the exception. The last test covers the separate rule for when sharpening is possible and
 * allowed.
 */
#include "window/base/image_kind_controls.h"

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"

namespace {

// The enabled state of a dozen controls over shown image, colour count,
// tone curve and the highlight boost.
TEST(ImageKindControls, EnabledSetFollowsTheShownImage) {
  // Index 0 is raw data, 1 and 2 are the other images and -1 is none. The loops give 4 * 2 * 2 * 2
  // = 32 combinations.
  for (int shown : {-1, 0, 1, 2})
    for (int colours : {1, 3})
      for (int tone : {3, 4})
        for (bool boost : {false, true}) {
          kmo_image_kind_inputs_t in;
          in.shownIndex = shown;
          in.colours = colours;
          in.toneCurveType = tone;
          in.boostHighlightsChecked = boost;
          // Held at true so that the contrast below depends on the raw data and the highlight
          // boost alone; the false case has its own test further down.
          in.anyImagePresent = true;
          const kmo_image_kind_controls_t c = kmo_imageKindControls(in);
          const bool raw = shown == 0;
          SCOPED_TRACE(QStringLiteral("shown %1 colours %2 tone %3 boost %4").arg(shown).arg(colours).arg(tone).arg(boost).toStdString());
          // Focus peaking stays enabled for every index, even -1.
          for (const char* id : {"FocusPeakEdge", "FocusPeakDetails", "FocusPeak"}) EXPECT_TRUE(c.actions.value(id));
          for (const char* id : {"OverExposure", "UnderExposure", "BoostShadows", "BoostHighlights",
                                 "ExposureCorrection", "ExposureCorrectionAuto", "defaultRendering"})
            EXPECT_EQ(c.actions.value(id), raw) << id;
          // White balance needs three colours as well as raw data: with index 0 and one colour it
          // is off.
          EXPECT_EQ(c.actions.value("WhiteBalance"), raw && colours == 3);
          EXPECT_EQ(c.actions.value("WBDialog"), raw && colours == 3);
          EXPECT_EQ(c.buttons.value("WB"), raw && colours == 3);
          // The linear display is only switched while raw data is shown.
          EXPECT_EQ(c.actions.contains("LinearModeDisplay"), raw);
          // value() returns false for a missing key as well as for one that is off, so the check
          // above looks at the key itself and the value is compared just when the key must exist.
          if (raw) {
            EXPECT_EQ(c.actions.value("LinearModeDisplay"), tone == 4);
          }
          EXPECT_EQ(c.buttons.value("L"), raw && tone == 4);
          EXPECT_TRUE(c.buttons.value("D") && c.buttons.value("E"));
          EXPECT_EQ(c.buttons.value("OE"), raw);
          EXPECT_EQ(c.submenus.value(313), raw);
          EXPECT_TRUE(c.submenus.value(205));
          EXPECT_EQ(c.exposureButtons, raw);
          EXPECT_EQ(c.contrast, raw && !boost);
        }
}

TEST(ImageKindControls, StartValues) {
  const kmo_image_kind_inputs_t in;
  EXPECT_EQ(in.shownIndex, -1);
  EXPECT_EQ(in.colours, 3);
  EXPECT_EQ(in.toneCurveType, 0);
  EXPECT_FALSE(in.boostHighlightsChecked || in.anyImagePresent || in.dngFromRgb || in.exposureCorrectionOn);
  const kmo_image_kind_controls_t c = kmo_imageKindControls(in);
  EXPECT_FALSE(c.exposureButtons || c.exposureOnChecked || c.contrast);
  // The default of 3 colours would allow white balance; it is off because no raw data is shown.
  EXPECT_FALSE(c.buttons.value("WB"));
  EXPECT_FALSE(c.actions.contains("LinearModeDisplay"));
}

TEST(ImageKindControls, ContrastNeedsAnImageAndNoRgbDng) {
  kmo_image_kind_inputs_t in;
  in.shownIndex = 0;
  in.anyImagePresent = true;
  in.exposureCorrectionOn = true;
  EXPECT_TRUE(kmo_imageKindControls(in).contrast);
  EXPECT_TRUE(kmo_imageKindControls(in).exposureOnChecked);
  in.dngFromRgb = true;
  // The conditions are broken one at a time, and this one is restored before the next, so each
  // failure has a single cause. The highlight boost keeps its default, off.
  EXPECT_FALSE(kmo_imageKindControls(in).contrast);
  in.dngFromRgb = false;
  in.anyImagePresent = false;
  EXPECT_FALSE(kmo_imageKindControls(in).contrast);
}

TEST(ImageKindControls, GridWithoutRawReadAndTheGridTables) {
  EXPECT_TRUE(kmo_isGridWithoutRawRead(true, false));
  EXPECT_FALSE(kmo_isGridWithoutRawRead(true, true));
  EXPECT_FALSE(kmo_isGridWithoutRawRead(false, false));
  // The grid switches off everything the image kind can switch on, except
  // the zoom and channel controls.
  kmo_image_kind_inputs_t raw;
  // Raw data with tone curve 4 and the default 3 colours switches on as much as possible, so that
  // the maps hold the full set of keys to compare.
  raw.shownIndex = 0;
  raw.toneCurveType = 4;
  const kmo_image_kind_controls_t c = kmo_imageKindControls(raw);
  for (auto it = c.actions.cbegin(); it != c.actions.cend(); ++it) {
    // This key is in the map because raw data is shown, yet it is not in the grid's list, as the
    // exact list below confirms.
    if (it.key() != "LinearModeDisplay") {
      EXPECT_TRUE(kmo_gridDisabledActions().contains(it.key())) << qPrintable(it.key());
    }
  }
  for (auto it = c.buttons.cbegin(); it != c.buttons.cend(); ++it)
    EXPECT_TRUE(kmo_gridDisabledButtons().contains(it.key())) << qPrintable(it.key());
  EXPECT_FALSE(kmo_gridDisabledActions().contains("ZoomIn"));
  // The tables as they stand, in order.
  EXPECT_EQ(kmo_gridDisabledActions(),
            (QStringList{"OverExposure", "UnderExposure", "BoostShadows", "BoostHighlights", "ExposureCorrection",
                         "ExposureCorrectionAuto", "defaultRendering", "FocusPeakEdge", "FocusPeakDetails",
                         "FocusPeak", "WhiteBalance", "WBDialog"}));
  // The table has its own order, OE first, whereas the keys of the button map further down come
  // back sorted, D first.
  EXPECT_EQ(kmo_gridDisabledButtons(), (QStringList{"OE", "UE", "S", "H", "L", "D", "E", "WB"}));
  EXPECT_EQ(kmo_gridDisabledSubmenus(), (QList<int>{313, 205}));
  EXPECT_EQ(kmo_rotationActions(),
            (QStringList{"Rotate_90_CCW", "Rotate_90_CW", "Rotate_180", "FlipHorizontal", "FlipVertical"}));
  // Every button the shown raw data switches is named, each of them on.
  EXPECT_EQ(c.buttons.keys(), (QStringList{"D", "E", "H", "L", "OE", "S", "UE", "WB"}));
  for (const char* id : {"UE", "S", "H"}) EXPECT_TRUE(c.buttons.value(id)) << id;
}

TEST(UsmState, NeedsAReadySharpenerAViewItsBuffersHoldAndRawDataWhenOnlyRawIsSharpened) {
  // The two results are independent. The sharpener and the view size decide what is possible, with
  // 4096 accepted and 4097 refused on either side. The image decides what is allowed: a preview is
  // refused when only raw data is sharpened, but not while no image is ready.
  struct Case {
    bool ready;
    QSize view;
    bool imageReady;
    int shownIndex, rawOnly;
    bool possible, allowed;
  } cases[] = {
      {true, {1600, 1000}, true, 0, 1, true, true},   // raw data shown
      {true, {4096, 4096}, true, 0, 0, true, true},   // exactly the largest side
      {true, {4097, 1000}, true, 0, 0, false, true},  // wider than the buffers
      {true, {1000, 4097}, true, 0, 0, false, true},
      {false, {800, 600}, true, 0, 0, false, true},  // no sharpener
      {true, {800, 600}, true, 1, 1, true, false},   // a preview with raw only
      {true, {800, 600}, true, 2, 0, true, true},    // a preview, any image may be sharpened
      {true, {800, 600}, false, 1, 1, true, true},   // nothing ready yet
  };
  for (const Case& c : cases) {
    const kmo_usm_state_t s = kmo_usmState(c.ready, c.view, 4096, c.imageReady, c.shownIndex, c.rawOnly);
    EXPECT_EQ(s.possible, c.possible) << c.view.width() << "x" << c.view.height();
    EXPECT_EQ(s.allowed, c.allowed) << c.shownIndex << " " << c.rawOnly;
    // Both parts are needed: the ready 800 x 600 preview with raw only is possible but not
    // allowed, so it is not enabled.
    EXPECT_EQ(s.enabled(), c.possible && c.allowed);
  }
}

}  // namespace
