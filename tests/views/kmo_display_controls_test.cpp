#include "views/base/kmo_display_controls.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/views/display_controls_fakes.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::FakeDisplay;

// The display controls over a fake window with a raw image shown.
struct DisplayControlsTest : testing::Test {
  KMO_Prefs prefs;
  FakeDisplay fake;
  std::unique_ptr<KMO_DisplayControls> controls;

  void SetUp() override {
    for (const char* id : {"BoostShadows", "BoostHighlights", "LinearModeDisplay", "OverExposure", "UnderExposure",
                           "Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel", "Show_BW",
                           "Show_BW_Rotate", "OverlayOff", "Overlay0", "Overlay1", "Overlay2", "Overlay3", "Overlay4",
                           "Overlay5", "ScreenSharpening", "FocusPeakEdge", "FocusPeakDetails", "ExposureCorrection",
                           "WBDialog", "HideAll", "IncreaseContrast", "DecreaseContrast"})
      fake.actionIds.insert(QString::fromLatin1(id));
    fake.checks[QStringLiteral("Show_RGBFullcolor")] = true;
    fake.checks[QStringLiteral("ExposureCorrection")] = true;
    fake.table = {{2.0f, 1.0f, 1.5f}, {2.1f, 1.0f, 1.4f}, {1.9f, 1.0f, 1.6f}, {1.8f, 1.0f, 1.7f}, {}};
    fake.presets = QStringList{"entry0", "entry1", "entry2", "entry3", "entry4"};
    prefs.floats[pref_key::BoostShadowsCoeff] = 0.4f;
    prefs.floats[pref_key::BoostHighlightsCoeff] = 0.4f;
    for (auto [key, value] : std::initializer_list<std::pair<const char*, int>>{
             {"OnScreenUSMEnable", 1}, {"OnScreenUSM2Enable", 1}, {"FPMode", 6}, {"OverlayGridBitMask", 3},
             {"OverlayGridCustom4", 2059}, {"ManualExposureStep", 3}, {"ManualExposureStepBig", 5},
             {"UseAdobeBLE", 1}, {"UseAdobeXMPExposureWB", 1}, {"AdobeXMPContrast", 1}, {"AdobeProcessVersion", 2},
             {"ToneCurveType", 4}, {"defaultsExposureEnable", 1}, {"defaultsContrastEnable", 1},
             {"defaultsContrast", 5}, {"defaultsWBEnable", 1}, {"WBSamplerSize", 2}, {"DisableIntJpegIfExtJpeg", 1}})
      prefs.ints[pref_key_t(QString::fromLatin1(key))] = value;
    controls = std::make_unique<KMO_DisplayControls>(prefs, fake.ports());
  }
  // A fresh window and preferences, as at the start of a test.
  void restart() {
    fake = FakeDisplay();
    prefs = KMO_Prefs();
    SetUp();
  }
  void setPref(const char* key, int value) { prefs.ints[pref_key_t(QString::fromLatin1(key))] = value; }
  void check(const char* id, bool on) { fake.checks[QString::fromLatin1(id)] = on; }
  bool checked(const char* id) { return fake.checks.value(QString::fromLatin1(id)); }
};

TEST_F(DisplayControlsTest, ShadowBoostUnchecksLinearModeAndLightsItsIndicator) {
  check("LinearModeDisplay", true);
  controls->linearMode();
  EXPECT_EQ(fake.boostValue, -100.0f);
  EXPECT_TRUE(fake.barChecks[KMO_BarControl::LinearMode]);
  EXPECT_FALSE(fake.barChecks[KMO_BarControl::HighlightBoost]);
  EXPECT_FALSE(fake.barEnabled.value(KMO_BarControl::ContrastUp, true));

  controls->boostShadowsButton();
  EXPECT_TRUE(checked("BoostShadows"));
  EXPECT_FALSE(checked("LinearModeDisplay"));
  EXPECT_FLOAT_EQ(fake.boostValue, 0.4f);
  EXPECT_TRUE(fake.barChecks[KMO_BarControl::ShadowBoost]);
  EXPECT_FALSE(fake.barChecks[KMO_BarControl::LinearMode]);
  EXPECT_TRUE(fake.barEnabled[KMO_BarControl::ContrastUp]);
  EXPECT_EQ(fake.reprocessed, 2);

  // A coefficient that small is "on" for the action but changes nothing else.
  prefs.floats[pref_key::BoostShadowsCoeff] = 0.005f;
  check("BoostHighlights", true);
  controls->boostShadows();
  EXPECT_TRUE(checked("BoostHighlights"));
  EXPECT_FALSE(fake.barChecks[KMO_BarControl::ShadowBoost]);
  // The same holds for the highlights: from above 0.01 on they turn the
  // shadow boost off.
  for (const auto& [coeff, shadowsKept] : {std::pair{0.01f, true}, std::pair{0.02f, false}}) {
    SCOPED_TRACE(coeff);
    prefs.floats[pref_key::BoostHighlightsCoeff] = coeff;
    check("BoostShadows", true);
    check("BoostHighlights", true);
    controls->boostHighlights();
    EXPECT_EQ(checked("BoostShadows"), shadowsKept);
  }
}

TEST_F(DisplayControlsTest, SharpeningCycleFollowsThePreferences) {
  struct Case {
    int enable, mode, second;
    std::vector<int> states;
  } cases[] = {{1, 0, 1, {0, 1, -1, 0}}, {1, 0, 0, {0, -1, 0, -1}}, {1, 1, 1, {0, 1, 0, 1}}, {0, 0, 1, {-1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enable << c.mode << c.second);
    setPref("OnScreenUSMEnable", c.enable);
    setPref("OnScreenUSMMode", c.mode);
    setPref("OnScreenUSM2Enable", c.second);
    fake.sharpening[0] = -1;
    for (int expected : c.states) {
      controls->turnUSMEX(-2);
      EXPECT_EQ(fake.sharpening[0], expected);
      EXPECT_EQ(fake.barChecks[KMO_BarControl::USM], expected >= 0);
      EXPECT_EQ(checked("ScreenSharpening"), expected >= 0);
    }
  }
  // The style follows the request even where the scene has one setting only.
  fake.lastSetting[0] = 0;
  controls->turnUSMEX(1);
  EXPECT_EQ(fake.sharpening[0], 0);
  EXPECT_TRUE(fake.bold[KMO_BarControl::USM]);
}

TEST_F(DisplayControlsTest, PanelChangesRepaintOnlyAShownImageAfterStartUp) {
  struct Case {
    const char* name;
    bool started, image, grid;
    QList<int> refreshes;
  } cases[] = {{"shown image", true, true, false, {0, 1, 2}},
               {"before start-up has finished", false, true, false, {}},
               {"no image", true, false, false, {}},
               {"grid mode", true, true, true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.started = c.started;
    fake.present = {c.image, false, false};
    fake.grid = c.grid;
    fake.panelRefreshes.clear();
    // The refresh method is the preference's at the moment of the change.
    for (int mode : {0, 1, 2}) {
      setPref("WindowRefreshMode", mode);
      controls->panelVisibilityChanged();
    }
    EXPECT_EQ(fake.panelRefreshes, c.refreshes);
  }
}

TEST_F(DisplayControlsTest, FocusPeakingRequestsReachTheScenes) {
  const auto edge = KMO_DisplaySender::ofBar(KMO_BarControl::FocusEdges, true);
  const auto cycle = KMO_DisplaySender::ofAction(QStringLiteral("FocusPeak"));
  controls->turnFP(cycle);
  EXPECT_EQ(fake.focusDisplay, 2);
  EXPECT_EQ(fake.shader[2], 2);
  EXPECT_TRUE(checked("FocusPeakEdge"));
  setPref("FPMode", 14);
  controls->turnFP(KMO_DisplaySender::ofAction(QStringLiteral("FocusPeakDetails")));
  EXPECT_EQ(controls->focusPeaking(), 8);
  EXPECT_TRUE(fake.barChecks[KMO_BarControl::FocusEdges]);
  EXPECT_TRUE(fake.barChecks[KMO_BarControl::FocusDetails]);
  controls->turnFP(edge);
  EXPECT_EQ(controls->focusPeaking(), 4);
  // Focus peaking switched off in the preferences changes nothing at all.
  setPref("FPMode", 0);
  fake.barChecks.clear();
  controls->turnFP(cycle);
  EXPECT_EQ(controls->focusPeaking(), 4);
  EXPECT_TRUE(fake.barChecks.isEmpty());
}

// A focus-peaking change redraws the window while it shows an image, and
// only then.
TEST_F(DisplayControlsTest, FocusPeakingRedrawsTheWindowOnlyForAnImage) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "with an image" : "without an image");
    restart();
    if (!held) fake.present = {false, false, false};
    controls->turnFP(KMO_DisplaySender::ofAction(QStringLiteral("FocusPeak")));
    EXPECT_EQ(fake.focusDisplay, 2);
    EXPECT_EQ(fake.updates, held ? 1 : 0);
  }
}

// Each focus-peaking state shows in both menu actions and both bar buttons:
// edges for states 2 and 8, details for 4 and 8, none for 0.
TEST_F(DisplayControlsTest, FocusPeakingStatesCheckTheirActionsAndBarButtons) {
  setPref("FPMode", 14);
  check("FocusPeakEdge", true);
  check("FocusPeakDetails", true);
  fake.secondaryShown = 1;
  int repaints = 0;
  const struct {
    const char* what;
    KMO_DisplaySender sender;
    int state;
    bool edges, details;
  } steps[] = {
      {"details from the menu", KMO_DisplaySender::ofAction(QStringLiteral("FocusPeakDetails")), 4, false, true},
      {"edges from the bar", KMO_DisplaySender::ofBar(KMO_BarControl::FocusEdges, true), 8, true, true},
      {"details from the bar", KMO_DisplaySender::ofBar(KMO_BarControl::FocusDetails, false), 2, true, false},
      {"edges from the menu", KMO_DisplaySender::ofAction(QStringLiteral("FocusPeakEdge")), 0, false, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    controls->turnFP(step.sender);
    ASSERT_EQ(controls->focusPeaking(), step.state);
    EXPECT_EQ(checked("FocusPeakEdge"), step.edges);
    EXPECT_EQ(checked("FocusPeakDetails"), step.details);
    EXPECT_EQ(fake.barChecks.value(KMO_BarControl::FocusEdges), step.edges);
    EXPECT_EQ(fake.barChecks.value(KMO_BarControl::FocusDetails), step.details);
    EXPECT_EQ(fake.focusDisplay, step.state);
    EXPECT_EQ(fake.repaints[1], ++repaints) << "the shown secondary window is repainted";
  }
}

// The sharpening requested reaches every shown secondary window within
// what its scene can take, repainting the ones whose state moved.
TEST_F(DisplayControlsTest, SharpeningReachesTheShownSecondaries) {
  fake.secondaryShown = 2;
  fake.lastSetting = {1, 1, 0, 1};  // the second secondary has one setting only
  const struct {
    std::array<int, 4> states, repaints;
  } steps[] = {
      {{0, 0, 0, -1}, {0, 1, 1, 0}},
      {{1, 1, 0, -1}, {0, 2, 2, 0}},
      {{-1, -1, -1, -1}, {0, 3, 3, 0}},
  };
  for (const auto& step : steps) {
    controls->turnUSMEX(-2);
    EXPECT_EQ(fake.sharpening, step.states);
    EXPECT_EQ(fake.repaints, step.repaints);
  }
  // Turned off again while off: nothing to repaint.
  controls->turnUSMEX(-1);
  EXPECT_EQ(fake.sharpening, (std::array<int, 4>{-1, -1, -1, -1}));
  EXPECT_EQ(fake.repaints, (std::array<int, 4>{0, 3, 3, 0}));
}

TEST_F(DisplayControlsTest, OverlayGridStepsByTheOfferedMask) {
  const auto turn = KMO_DisplaySender::ofAction(QStringLiteral("TurnOverlay"));
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    controls->switchOverlayGrid(turn);
    seen.push_back(fake.overlay[0]);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, -1, 0}));
  EXPECT_TRUE(checked("Overlay0"));
  EXPECT_FALSE(checked("OverlayOff"));
  controls->switchOverlayGrid(KMO_DisplaySender::ofAction(QStringLiteral("OverlayOff")));
  EXPECT_EQ(fake.overlay[0], -1);
  EXPECT_TRUE(checked("OverlayOff"));
  EXPECT_FALSE(checked("Overlay0"));

  setPref("OverlayGridBitMask", 0);
  controls->switchOverlayGrid(KMO_DisplaySender::ofAction(QStringLiteral("Overlay1")));
  EXPECT_EQ(fake.overlay[0], -1);
  EXPECT_TRUE(checked("OverlayOff"));

  setPref("OverlayGridBitMask", 63);
  controls->setOverlayGridByIndex(4);
  EXPECT_EQ(fake.overlay, (std::array<int, 4>{4, 0, 11, 8}));
  controls->setOverlayGridByIndex(9);
  EXPECT_EQ(fake.overlay[0], 5);
  EXPECT_TRUE(checked("Overlay5"));
}

TEST_F(DisplayControlsTest, ChannelRotationsAndButtons) {
  controls->switchRGBRotate();
  EXPECT_EQ(fake.channels[0], 1);
  controls->switchRGBRotate();
  controls->switchRGBRotate();
  EXPECT_EQ(fake.channels[0], 4);
  controls->switchRGBRotate();
  EXPECT_EQ(fake.channels[0], 0);
  controls->switchBWRotate();
  EXPECT_EQ(fake.channels[0], 7);
  EXPECT_TRUE(checked("Show_BW_Rotate"));
  EXPECT_TRUE(fake.barChecks[KMO_BarControl::ChannelBW]);
  controls->switchRGBRotate();
  EXPECT_EQ(fake.channels[0], 0);

  const auto green = KMO_DisplaySender::ofBar(KMO_BarControl::ChannelG, true);
  controls->switchRGBButtons(green);
  EXPECT_EQ(fake.channels[0], 2);
  controls->switchRGBButtons(green);
  EXPECT_EQ(fake.channels[0], 0);

  // The channel already shown: actions and buttons only, no repaint.
  const int updates = fake.updates;
  controls->setChannelMask(0, true);
  EXPECT_EQ(fake.updates, updates);
  EXPECT_TRUE(checked("Show_RGBFullcolor"));
}

TEST_F(DisplayControlsTest, ExposureMarksSwitchThresholds) {
  check("OverExposure", true);
  controls->turnOE();
  EXPECT_FLOAT_EQ(fake.activeOE[0], 0.9f);
  EXPECT_TRUE(fake.barChecks[KMO_BarControl::OverExposure]);
  controls->turnOEButton();
  EXPECT_FALSE(checked("OverExposure"));
  EXPECT_EQ(fake.activeOE[0], 100000.0f);
  EXPECT_FALSE(fake.barChecks[KMO_BarControl::OverExposure]);
  controls->turnUEButton();
  EXPECT_FLOAT_EQ(fake.activeUE[2], 0.1f);
  controls->turnUEButton();
  EXPECT_EQ(fake.activeUE[2], -1.0f);
  // The marks follow the exposure correction unless told not to.
  for (int shifts : {0, 1}) {
    setPref("ExposureShiftsOE", shifts);
    check("OverExposure", true);
    controls->turnOE();
    EXPECT_FLOAT_EQ(fake.activeOE[3], shifts ? 0.9f : 0.45f) << shifts;
  }
}

TEST_F(DisplayControlsTest, RotateJPEGReselectsWhenOnDemandUnpackingFails) {
  fake.present = {true, true, false};
  fake.onDemandMark[1] = true;
  fake.failingUnpacks = {1};
  controls->rotateJPEG(KMO_DisplaySender::ofAction(QStringLiteral("TurnJPEG")));
  // The preview failed and is gone: the raw data stays, only the buttons follow.
  EXPECT_FALSE(fake.present[1]);
  EXPECT_EQ(fake.shownImage, 0);
  EXPECT_EQ(fake.selectionRefreshes, 1);
  EXPECT_EQ(fake.displays, 0);
  ASSERT_EQ(fake.logLines.size(), 2);
  EXPECT_TRUE(fake.logLines[0].startsWith(QLatin1String("rotateJPEG: unpack on demand failed for image=")));
  EXPECT_TRUE(fake.logLines[1].startsWith(QLatin1String("rotateJPEG: reselected index =")));

  // A present external JPEG is shown, and the zoom of the raw data kept.
  fake.present[2] = true;
  controls->rotateJPEG(KMO_DisplaySender::ofBar(KMO_BarControl::ViewExternal, true));
  EXPECT_EQ(fake.shownImage, 2);
  EXPECT_EQ(fake.preferredImage, 2);
  EXPECT_EQ(fake.displays, 1);
  EXPECT_FLOAT_EQ(fake.zoomMemory.value(0), 0.5f);
  // On the JPEG the white balance cannot be tuned.
  EXPECT_FALSE(fake.barEnabled.value(KMO_BarControl::WBTune, true));
  EXPECT_EQ(fake.tips[KMO_BarControl::WBTune], QStringLiteral("White balance tune disabled: not a RAW image"));
}

// Another image of the file is shown with the window's refreshes in order:
// in the view at the zoom it had, in the grid its controls only; the zoom
// of the image left is kept in its own decoding scale.
TEST_F(DisplayControlsTest, RotateJPEGRefreshesTheViewOrTheGrid) {
  for (bool grid : {false, true}) {
    SCOPED_TRACE(grid);
    restart();
    fake.grid = grid;
    fake.present = {true, false, true};
    fake.scales[0] = 0.25f;
    controls->rotateJPEG(KMO_DisplaySender::ofBar(KMO_BarControl::ViewExternal, true));
    EXPECT_EQ(fake.shownImage, 2);
    EXPECT_FLOAT_EQ(fake.zoomMemory.value(0), 2.0f);
    const QStringList expected =
        grid ? QStringList{"updateSBzoomAndCursor", "updateStatusBarFilename", "setGridControls", "updateHistogram"}
             : QStringList{"displayImage",          "enableCopySettingsButtons", "showAtZoom 0.5",
                           "updateSBzoomAndCursor", "updateStatusBarFilename",   "setJPEGRAWActions",
                           "updateHistogram"};
    EXPECT_EQ(fake.shownCalls, expected);
  }
}

// With no zoom told by the window, the image left is remembered at the
// unknown zoom (negative, in its own decoding scale) and the next one is
// shown with every size unknown, so the view fits it afresh.
TEST_F(DisplayControlsTest, RotateJPEGWithoutAKnownZoomShowsTheNextImageWithUnknownSizes) {
  fake.zoomKnown = false;
  fake.present = {true, false, true};
  fake.scales[0] = 0.25f;
  controls->rotateJPEG(KMO_DisplaySender::ofBar(KMO_BarControl::ViewExternal, true));
  EXPECT_EQ(fake.shownImage, 2);
  EXPECT_FLOAT_EQ(fake.zoomMemory.value(0), -4.0f);
  EXPECT_FLOAT_EQ(fake.shownAt.zoom, -1.0f);
  EXPECT_EQ(fake.shownAt.imageWidth, -1);
  EXPECT_EQ(fake.shownAt.imageHeight, -1);
  EXPECT_EQ(fake.shownAt.shownWidth, -1);
  EXPECT_EQ(fake.shownAt.shownHeight, -1);
}

// A channel or an exposure mark reaches the histogram and every shown
// secondary window, and no window that is not shown.
TEST_F(DisplayControlsTest, ChannelsAndMarksReachTheHistogramAndShownSecondaries) {
  fake.secondaryShown = 2;
  controls->switchRGBRotate();
  EXPECT_EQ(fake.histogramChannel, 1);
  EXPECT_EQ(fake.channels, (std::array<int, 4>{1, 1, 1, 0}));
  EXPECT_EQ(fake.repaints, (std::array<int, 4>{0, 1, 1, 0}));

  check("OverExposure", true);
  controls->turnOE();
  EXPECT_EQ(fake.secondaryOE, (std::array<int, 3>{1, 1, -1}));
  EXPECT_EQ(fake.secondaryUE, (std::array<int, 3>{-1, -1, -1}));
  controls->turnOEButton();
  EXPECT_EQ(fake.secondaryOE, (std::array<int, 3>{0, 0, -1}));
  controls->turnUEButton();
  EXPECT_EQ(fake.secondaryUE, (std::array<int, 3>{1, 1, -1}));
  EXPECT_EQ(fake.secondaryOE, (std::array<int, 3>{0, 0, -1}));
}

TEST_F(DisplayControlsTest, ExposureStepsFromTheAutomaticValue) {
  setPref("UseAdobeBLE", 0);
  fake.autoEv = 0.13f;
  controls->exposurePlus(KMO_DisplaySender::ofAction(QStringLiteral("ExposurePlus")));
  EXPECT_NEAR(fake.manualEv, 0.3333333f, 1e-5);
  EXPECT_EQ(fake.texts[KMO_BarControl::ExposureValue], QStringLiteral("0.33 EV"));
  controls->exposureMinus(KMO_DisplaySender::ofAction(QStringLiteral("ExposureMinus")));
  EXPECT_NEAR(fake.manualEv, 0.0f, 1e-5);

  // From a baseline of 0.35 the value reads 0.00 EV and steps from there.
  setPref("UseAdobeBLE", 1);
  fake.ble = 0.35f;
  fake.manualEv = 0.35f;
  controls->displayExposureValue();
  EXPECT_EQ(fake.texts[KMO_BarControl::ExposureValue], QStringLiteral("0.00 EV"));
  controls->exposurePlus(KMO_DisplaySender::ofAction(QStringLiteral("ExposurePlus")));
  EXPECT_NEAR(fake.manualEv, 0.6833333f, 1e-5);
  EXPECT_EQ(fake.texts[KMO_BarControl::ExposureValue], QStringLiteral("0.33 EV"));

  setPref("UseAdobeBLE", 0);
  fake.manualEv = 11.9f;
  controls->exposurePlus(KMO_DisplaySender::ofAction(QStringLiteral("ExposurePlus")));
  EXPECT_NEAR(fake.manualEv, 12.0f, 1e-4);
  const int redisplays = fake.displays;
  controls->exposurePlus(KMO_DisplaySender::ofAction(QStringLiteral("ExposurePlus")));
  EXPECT_NEAR(fake.manualEv, 12.0f, 1e-4);
  EXPECT_EQ(fake.displays, redisplays);

  fake.manualEv = -12.0f;
  controls->exposureMinus(KMO_DisplaySender::ofBar(KMO_BarControl::ExposureMinus, false, true));
  EXPECT_EQ(fake.manualEv, -12.0f);
  EXPECT_EQ(fake.displays, redisplays);
}

TEST_F(DisplayControlsTest, AutomaticExposureSwitchesCorrectionOn) {
  fake.barEnabled[KMO_BarControl::ExposurePlus] = false;
  fake.barEnabled[KMO_BarControl::ExposureMinus] = false;
  fake.barEnabled[KMO_BarControl::ExposureValue] = false;
  check("ExposureCorrection", false);
  fake.correction = false;
  controls->turnExposureCorrectionAuto();
  EXPECT_TRUE(fake.correction);
  EXPECT_EQ(fake.manualEv, -16.0f);
  EXPECT_TRUE(checked("ExposureCorrection"));
  EXPECT_TRUE(fake.barChecks[KMO_BarControl::ExposureValue]);
  EXPECT_TRUE(fake.barEnabled[KMO_BarControl::ExposurePlus]);
  EXPECT_TRUE(fake.barEnabled[KMO_BarControl::ExposureMinus]);
  EXPECT_TRUE(fake.barEnabled[KMO_BarControl::ExposureValue]);
  EXPECT_TRUE(fake.menus[313]);
}

TEST_F(DisplayControlsTest, ContrastClampsAndTheResetRestoresRowNine) {
  fake.curve = 20;
  controls->contrastChange(1);
  EXPECT_EQ(fake.curve, 20);
  EXPECT_EQ(fake.reprocessed, 1);
  fake.curve = 4;
  controls->contrastChange(-1);
  EXPECT_EQ(fake.curve, 4);
  // A reference curve only refreshes its name.
  fake.curve = 2;
  controls->contrastChange(1);
  EXPECT_EQ(fake.curve, 2);
  EXPECT_EQ(fake.texts[KMO_BarControl::ContrastValue], QStringLiteral("row2"));
  EXPECT_EQ(fake.reprocessed, 2);

  fake.curve = 15;
  fake.wb = 3;
  fake.xmpWrites.clear();
  controls->turnDefaultRendering();
  EXPECT_EQ(fake.curve, 9);
  EXPECT_EQ(fake.wb, 0);
  EXPECT_EQ(fake.manualEv, fake.ble);
  // The defaults are written once, as the whole record, not as an exposure
  // change of their own.
  EXPECT_EQ(fake.fullWrites, QList<unsigned>{1080});
  EXPECT_TRUE(fake.xmpWrites.empty());

  // Reference curves hide the contrast buttons whatever is asked.
  setPref("ToneCurveType", 2);
  controls->enableContrast(true);
  EXPECT_FALSE(fake.barVisible[KMO_BarControl::ContrastDown]);
  EXPECT_FALSE(fake.actionEnabled[QStringLiteral("IncreaseContrast")]);
}

// Each command that changes the rendering redraws the view with the
// arguments the window needs (a display that repaints, a refresh that is
// not forced), and nothing is redrawn while no image is held.
TEST_F(DisplayControlsTest, RenderingCommandsRepaintTheViewWithTheirArguments) {
  const QStringList redraw{"display", "refresh"};
  const struct {
    const char* what;
    std::function<void(KMO_DisplayControls&, FakeDisplay&)> run;
    QStringList withImage;
  } cases[] = {
      {"shadow boost", [](KMO_DisplayControls& c, FakeDisplay& f) {
         f.checks[QStringLiteral("BoostShadows")] = true;
         c.boostShadows();
       }, redraw},
      {"highlight boost", [](KMO_DisplayControls& c, FakeDisplay& f) {
         f.checks[QStringLiteral("BoostHighlights")] = true;
         c.boostHighlights();
       }, redraw},
      {"linear mode", [](KMO_DisplayControls& c, FakeDisplay& f) {
         f.checks[QStringLiteral("LinearModeDisplay")] = true;
         c.linearMode();
       }, redraw},
      {"exposure plus", [](KMO_DisplayControls& c, FakeDisplay&) {
         c.exposurePlus(KMO_DisplaySender::ofAction(QStringLiteral("ExposurePlus")));
       }, redraw},
      {"exposure shift", [](KMO_DisplayControls& c, FakeDisplay&) { c.setExposureShift(1.5f); }, redraw},
      {"contrast up", [](KMO_DisplayControls& c, FakeDisplay& f) {
         f.curve = 6;
         c.contrastChange(1);
       }, redraw},
      {"contrast down", [](KMO_DisplayControls& c, FakeDisplay& f) {
         f.curve = 6;
         c.contrastChange(-1);
       }, redraw},
      {"contrast unchanged", [](KMO_DisplayControls& c, FakeDisplay& f) {
         f.curve = 6;
         c.contrastChange(0);
       }, {}},
  };
  for (const auto& c : cases) {
    for (bool held : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (held ? " with an image" : " without an image"));
      restart();
      if (!held) fake.present = {false, false, false};
      c.run(*controls, fake);
      EXPECT_EQ(fake.viewRepaints, held ? c.withImage : QStringList());
    }
  }
  // Another image of the file shown in the view is displayed, repainted.
  restart();
  fake.present = {true, false, true};
  controls->rotateJPEG(KMO_DisplaySender::ofBar(KMO_BarControl::ViewExternal, true));
  EXPECT_EQ(fake.viewRepaints, QStringList{"display"});
}

TEST_F(DisplayControlsTest, TuneButtonTextsFollowTheShowMode) {
  fake.current = {4.2f, 2.0f, 2.8f, 0.0f};
  fake.description = QStringLiteral("RGBG");
  struct Case {
    int mode, cct, tint;
    QString text;
  } cases[] = {{2, 5000, 10, "2.10 1.00 1.40"},  {3, 5000, 10, "+1.07 0 +0.49"}, {0, 5000, 10, "5000K/10"},
               {1, 5000, 10, "200mrD/10"},       {1, 52000, 0, "2.10 1.00 1.40"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    setPref("WBShowMode", c.mode);
    fake.cct = c.cct;
    fake.cctTint = c.tint;
    fake.behaviour = 2;
    fake.widthCalls = 0;
    controls->setWBSB(false);
    EXPECT_EQ(fake.texts[KMO_BarControl::WBTune], c.text);
    // The width is recomputed when the shown mode differs from the setting.
    EXPECT_EQ(fake.widthCalls, c.cct == 52000 ? 1 : 0);
    if (c.cct == 52000) EXPECT_EQ(fake.widthMode, 2);  // sized for the multipliers shown
  }
  // Told to size it at every change, the field is sized for the mode shown.
  fake.behaviour = 0;
  fake.widthCalls = 0;
  fake.cct = 5000;
  setPref("WBShowMode", 1);
  controls->setWBSB(false);
  EXPECT_EQ(fake.widthCalls, 1);
  EXPECT_EQ(fake.widthMode, 1);
  EXPECT_EQ(fake.widthValues, 3);
  fake.cct = 1500;
  setPref("WBShowMode", 0);
  controls->setWBSB(false);
  EXPECT_EQ(fake.widthMode, 2);  // out of range: sized for the multipliers shown
  EXPECT_FALSE(fake.barEnabled.value(KMO_BarControl::WBTune, true));
  EXPECT_EQ(fake.tips[KMO_BarControl::WBTune],
            QStringLiteral("White balance edit disabled: white balance out of range; channel multipliers displayed"));
  setPref("ManualWBEditMode", 1);
  controls->setWBSB(false);
  EXPECT_TRUE(fake.barEnabled[KMO_BarControl::WBTune]);

  // A four-colour image always shows its multipliers: the field is resized
  // for them, four values wide, only when the setting asks for another mode.
  fake.colourCount = 4;
  fake.description = QStringLiteral("CMYG");
  fake.behaviour = 2;
  for (int mode : {2, 1}) {
    SCOPED_TRACE(mode);
    setPref("WBShowMode", mode);
    fake.widthCalls = 0;
    fake.widthMode = -1;
    controls->setWBSB(false);
    EXPECT_EQ(fake.widthCalls, mode == 2 ? 0 : 1);
    if (mode != 2) {
      EXPECT_EQ(fake.widthMode, 2);
      EXPECT_EQ(fake.widthValues, 4);
    }
  }
}

// A file that cannot be shown leaves the file before in the processor: its
// white balance is not shown for it, and cannot be edited; the grid shows
// the processed file's balance without an image in the view.
TEST_F(DisplayControlsTest, TuneButtonIsEmptyWhileTheViewShowsNoImage) {
  fake.current = {4.2f, 2.0f, 2.8f, 0.0f};
  fake.description = QStringLiteral("RGBG");
  fake.cct = 5000;
  fake.cctTint = 10;
  setPref("WBShowMode", 0);
  controls->setWBSB(false);
  ASSERT_EQ(fake.texts[KMO_BarControl::WBTune], QStringLiteral("5000K/10"));

  fake.preset = 1;
  fake.texts[KMO_BarControl::ContrastValue] = QStringLiteral("+1");
  fake.imageShownFlag = false;
  fake.panelShown = true;
  controls->setWBSB(true);
  EXPECT_FALSE(fake.panelShown) << "the manual panel has nothing to edit";
  EXPECT_EQ(fake.texts[KMO_BarControl::WBTune], QString());
  EXPECT_FALSE(fake.barEnabled.value(KMO_BarControl::WBTune, true));
  EXPECT_FALSE(fake.barEnabled.value(KMO_BarControl::WBPresets, true));
  EXPECT_EQ(fake.tips[KMO_BarControl::WBTune], QStringLiteral("White balance tune disabled: not a RAW image"));
  // Neither the last raw file's preset nor its contrast is shown.
  EXPECT_EQ(fake.preset, -1);
  EXPECT_EQ(fake.texts[KMO_BarControl::ContrastValue], QString());
  controls->contrastChange(0);
  EXPECT_EQ(fake.texts[KMO_BarControl::ContrastValue], QString());

  fake.grid = true;
  controls->setWBSB(true);
  EXPECT_EQ(fake.texts[KMO_BarControl::WBTune], QStringLiteral("5000K/10"));
}

// An RGB image shows all its multipliers, a fourth one too: the field is
// made as wide as the values it holds.
TEST_F(DisplayControlsTest, TheTuneFieldIsAsWideAsTheMultipliersItShows) {
  fake.description = QStringLiteral("RGBG");
  fake.cct = 52000;
  setPref("WBShowMode", 2);
  for (const auto& m :
       {std::array<float, 4>{4.2f, 2.0f, 2.8f, 0.0f}, std::array<float, 4>{4.2f, 2.0f, 2.8f, 2.0f}}) {
    fake.current = m;
    controls->setWBSB(false);
    const QString text = fake.texts[KMO_BarControl::WBTune];
    EXPECT_EQ(fake.widthValues, text.count(QLatin1Char(' ')) + 1) << qPrintable(text);
  }
}

// The manual panel's channel page follows the shown raw image: its colour
// description, colour count, multipliers and table entry, for an RGB image
// and for one of other colours alike; an image without raw data leaves it.
TEST_F(DisplayControlsTest, TheManualPanelsChannelPageFollowsTheShownImage) {
  const struct {
    const char* description;
    int colours;
    int wb;
  } images[] = {{"RGBG", 3, 1}, {"CMYG", 4, 2}, {"RGBG", 1, 3}};
  for (const auto& image : images) {
    SCOPED_TRACE(image.description);
    fake.description = QString::fromLatin1(image.description);
    fake.colourCount = image.colours;
    fake.setWBmode(image.wb, false);
    controls->setWBSB(false);
    EXPECT_EQ(fake.panelDescription, fake.description);
    EXPECT_EQ(fake.panelColours, image.colours);
    EXPECT_EQ(fake.panelSavedIndex, image.wb);
    EXPECT_EQ(fake.panelChannelSaved, controls->normalizedWbCoeffs());
    if (image.colours > 2) EXPECT_FALSE(fake.panelChannelSaved.isEmpty());
  }
  fake.panelDescription.clear();
  fake.present[0] = false;
  controls->setWBSB(false);
  EXPECT_TRUE(fake.panelDescription.isEmpty());
}

// On the channel page a preview shows the panel's multipliers as they are;
// a request with too few of them waits for the next one.
TEST_F(DisplayControlsTest, ChannelPagePreviewTakesThePanelsMultipliers) {
  fake.wb = 1;
  controls->rememberWBByCCTandTint(3000, 5, 1, {1.5f, 1.0f});
  controls->setAnimatedWB();
  EXPECT_TRUE(controls->previewPending());
  EXPECT_EQ(fake.wb, 1);
  EXPECT_EQ(fake.reprocessed, 0);
  controls->rememberWBByCCTandTint(3000, 5, 1, {1.5f, 1.0f, 1.25f});
  controls->setAnimatedWB();
  EXPECT_FALSE(controls->previewPending());
  EXPECT_EQ(fake.wb, 4);
  EXPECT_EQ(fake.table[4], (QVector<float>{1.5f, 1.0f, 1.25f}));
  EXPECT_EQ(fake.reprocessed, 1);
  EXPECT_EQ(fake.preset, 4);
}

// Defaults with nothing enabled leave the image as it is, unwritten.
TEST_F(DisplayControlsTest, DefaultRenderingWithNothingEnabledChangesNothing) {
  for (const char* key : {"defaultsExposureEnable", "defaultsContrastEnable", "defaultsWBEnable"}) setPref(key, 0);
  fake.curve = 15;
  fake.wb = 3;
  controls->turnDefaultRendering();
  EXPECT_EQ(fake.curve, 15);
  EXPECT_EQ(fake.wb, 3);
  EXPECT_EQ(fake.reprocessed, 0);
  EXPECT_TRUE(fake.fullWrites.isEmpty());

  // Every default enabled, but no image shown: nothing to change either.
  for (const char* key : {"defaultsExposureEnable", "defaultsContrastEnable", "defaultsWBEnable"}) setPref(key, 1);
  setPref("ToneCurveType", 5);
  for (bool& p : fake.present) p = false;
  controls->turnDefaultRendering();
  EXPECT_EQ(fake.curve, 15);
  EXPECT_EQ(fake.wb, 3);
  EXPECT_EQ(fake.reprocessed, 0);
  EXPECT_TRUE(fake.fullWrites.isEmpty());
}

// Redrawing the white-balance bar drops a preview step not shown yet: the
// next tick must not apply a balance the bar no longer shows.
TEST_F(DisplayControlsTest, RedrawingTheBalanceBarDropsAWaitingPreview) {
  fake.panelShown = true;
  setPref("ManualWBEditMode", 1);
  controls->rememberWBByCCTandTint(3000, 5, 1, {1.5f, 1.0f, 1.25f});
  ASSERT_TRUE(controls->previewPending());
  controls->setWBSB(true);
  EXPECT_FALSE(controls->previewPending());
}

TEST_F(DisplayControlsTest, CancelAfterPreviewTicksRestoresTheStart) {
  fake.wb = 1;
  fake.panelSaved = {2.1f, 1.0f, 1.4f};
  fake.panelSavedIndex = 1;
  controls->runManualWB();
  ASSERT_TRUE(fake.panelShown);
  EXPECT_FALSE(fake.actionEnabled[QStringLiteral("HideAll")]);
  for (int t : {3000, 4000, 6500}) {
    controls->rememberWBByCCTandTint(t, 5, 0, {});
    controls->setAnimatedWB();
    EXPECT_EQ(fake.wb, 4);
    EXPECT_FLOAT_EQ(fake.current[0], static_cast<float>(t) / 2500.0f);
  }
  EXPECT_FALSE(controls->previewPending());
  EXPECT_TRUE(fake.xmpWrites.empty());
  controls->manualWBCancel();
  EXPECT_FALSE(fake.panelShown);
  EXPECT_EQ(fake.wb, 1);
  EXPECT_EQ(fake.table[4], (QVector<float>{2.1f, 1.0f, 1.4f}));
  EXPECT_TRUE(fake.actionEnabled[QStringLiteral("HideAll")]);
  EXPECT_TRUE(fake.xmpWrites.empty());
}

TEST_F(DisplayControlsTest, XmpFlagWordsReachTheWriter) {
  fake.ble = 0.35f;
  fake.manualEv = 1.0f;
  controls->setWB(1);
  ASSERT_EQ(fake.xmpWrites.size(), 1u);
  EXPECT_EQ(fake.xmpWrites[0].flags, 56u);
  EXPECT_EQ(fake.xmpWrites[0].record.temperature, 5000);
  EXPECT_FLOAT_EQ(fake.xmpWrites[0].record.exposure, 1.0f);
  EXPECT_EQ(fake.xmpWrites[0].record.wbCoeffs.size(), 3);
  EXPECT_EQ(fake.lockReleases, 1);
  EXPECT_TRUE(fake.lockMessages[0].startsWith(QLatin1String("10:setWBModeLogic")));

  controls->exposurePlus(KMO_DisplaySender::ofAction(QStringLiteral("ExposurePlus")));
  ASSERT_EQ(fake.xmpWrites.size(), 2u);
  EXPECT_EQ(fake.xmpWrites[1].flags, 8u | 16u | 512u | 1024u);
  EXPECT_EQ(fake.xmpWrites[1].record.crsContrast, 90);
  EXPECT_TRUE(fake.lockMessages[1].startsWith(QLatin1String("20:saveExposureToXMP")));

  controls->contrastChange(1);
  ASSERT_EQ(fake.xmpWrites.size(), 3u);
  EXPECT_EQ(fake.xmpWrites[2].flags, 1536u);
  EXPECT_EQ(fake.xmpWrites[2].record.toneCurve, 10);
  EXPECT_TRUE(fake.lockMessages[2].startsWith(QLatin1String("10:saveContrastToXMP")));

  setPref("UseAdobeXMPExposureWB", 0);
  controls->setWB(2);
  EXPECT_EQ(fake.xmpWrites.back().flags, 40u);
  EXPECT_EQ(fake.xmpWrites.back().record.temperature, 0);

  // A busy file: the lock is not taken, nothing is written, the display keeps the value.
  fake.lockFree = false;
  const size_t writes = fake.xmpWrites.size();
  controls->setWB(3);
  EXPECT_EQ(fake.xmpWrites.size(), writes);
  EXPECT_EQ(fake.wb, 3);
  EXPECT_EQ(fake.beeps, 1);
}

// A contrast step writes the camera-raw contrast beside the tone curve only
// when all three preferences ask for it; each alone turned off drops it.
TEST_F(DisplayControlsTest, ContrastWritesTheCameraRawContrastOnlyWhenAllThreeAsk) {
  const struct {
    int processVersion, crsContrast, crsValues;
    unsigned flags;
  } cases[] = {
      {2, 1, 1, 1536u}, {3, 1, 1, 1536u}, {1, 1, 1, 512u}, {2, 0, 1, 512u}, {2, 1, 0, 512u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.processVersion).arg(c.crsContrast).arg(c.crsValues).toStdString());
    restart();
    setPref("AdobeProcessVersion", c.processVersion);
    setPref("AdobeXMPContrast", c.crsContrast);
    setPref("UseAdobeXMPExposureWB", c.crsValues);
    controls->contrastChange(1);
    ASSERT_EQ(fake.xmpWrites.size(), 1u);
    EXPECT_EQ(fake.xmpWrites[0].flags, c.flags);
    EXPECT_EQ(fake.lockReleases, 1);
  }
  // Without stepped contrast, or with a sidecar that cannot be written, no write.
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable);
    restart();
    if (writable)
      setPref("ToneCurveType", 3);
    else
      fake.writable = false;
    controls->contrastChange(1);
    EXPECT_TRUE(fake.xmpWrites.empty());
    EXPECT_EQ(fake.lockReleases, 0);
  }
}

TEST_F(DisplayControlsTest, CustomPickUsesTheBoundedSampleAndSelectsEntryFour) {
  setPref("WBSamplerSize", 31);
  controls->setCustomWB(QPointF(10, 20));
  EXPECT_EQ(fake.sampledSize, 256);
  EXPECT_EQ(fake.wb, 4);
  EXPECT_EQ(fake.flags[4], 33);
  fake.shownImage = 1;
  controls->setCustomWB(QPointF(10, 20));
  EXPECT_EQ(fake.beeps, 1);
  // Without an image in the view there is nothing to sample.
  fake.shownImage = 0;
  fake.imageShownFlag = false;
  fake.sampledSize = 0;
  controls->setCustomWB(QPointF(10, 20));
  EXPECT_EQ(fake.sampledSize, 0);
  EXPECT_EQ(fake.beeps, 1);
}

TEST_F(DisplayControlsTest, PresetComboIsRebuiltOnlyWhenItDiffers) {
  fake.flags = {{0, 33}, {3, 33}, {4, 0}};
  fake.wb = 2;
  controls->updateWBControls();
  EXPECT_EQ(fake.presets.size(), 5);
  EXPECT_EQ(fake.preset, 2);
  fake.table.push_back({1, 1, 1});
  fake.presets[1] = QStringLiteral("stale");
  controls->updateWBControls();
  EXPECT_EQ(fake.presets, (QStringList{"entry0", "entry1", "entry2", "entry3", "entry4", "entry5"}));
}

// Only the automatic, the as-shot and the custom entries carry a usable
// state; each change of one is shown on the next update, the others left
// as the combo has them.
TEST_F(DisplayControlsTest, PresetUsableFlagsFollowTheTableForTheirThreeEntries) {
  fake.table = {{1, 1, 1}, {}, {1, 1, 1}, {}, {1, 1, 1}, {}};
  fake.presets.clear();
  fake.flags.clear();
  controls->updateWBControls();
  EXPECT_EQ(fake.presets, (QStringList{"entry0", "entry1", "entry2", "entry3", "entry4", "entry5"}));
  EXPECT_EQ(fake.flags, (decltype(fake.flags){{0, 33}, {3, 0}, {4, 33}}));
  for (int entry : {4, 3, 0}) {
    SCOPED_TRACE(entry);
    auto& row = fake.table[size_t(entry)];
    row = row.size() > 1 ? QVector<float>{} : QVector<float>{1, 1, 1};
    const auto expected = [&] {
      decltype(fake.flags) f;
      for (int i : {0, 3, 4}) f[i] = fake.table[size_t(i)].size() > 1 ? 33 : 0;
      return f;
    }();
    controls->updateWBControls();
    EXPECT_EQ(fake.flags, expected);
  }
}

}  // namespace

// OK on the manual panel makes the custom entry of the table from the page
// the panel shows, selects it, writes it and hides the panel; coefficients
// too short for a balance change nothing but the panel.
TEST_F(DisplayControlsTest, ManualPanelOkWritesTheCustomEntryOfItsPage) {
  struct Case {
    const char* name;
    int page;
    QVector<float> working;
    bool changed;
    QVector<float> entry;  // empty: the table keeps its entry
    // The panel's start values set again: by the redisplay on the channel
    // page, and after a change by the user.
    int startCalls;
    // The temperature written: the panel's after OK, the image's once the
    // redisplay has set the panel anew.
    int temperature, tint;
  } cases[] = {
      {"temperature page", 0, {}, true, {1.6f, 1.0f, 2.1f}, 1, 4000, 10},
      {"temperature page, nothing moved", 0, {}, false, {1.6f, 1.0f, 2.1f}, 0, 4000, 10},
      {"channel page", 1, {1.5f, 1.0f, 1.2f}, true, {1.5f, 1.0f, 1.2f}, 2, 5000, 0},
      {"channel page, nothing moved", 1, {1.5f, 1.0f, 1.2f}, false, {1.5f, 1.0f, 1.2f}, 1, 5000, 0},
      {"channel page, two values", 1, {1.5f, 1.0f}, true, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    setPref("ManualWBEditMode", c.page);
    fake.wb = 1;
    controls->runManualWB();
    ASSERT_TRUE(fake.panelShown);
    fake.panelTemperature = 4000;
    fake.panelTint = 10;
    fake.panelOk = true;
    fake.panelChanged = c.changed;
    fake.panelWorking = c.working;
    controls->manualWBOK();
    EXPECT_FALSE(fake.panelShown);
    EXPECT_TRUE(fake.actionEnabled[QStringLiteral("HideAll")]);
    EXPECT_EQ(fake.startValueCalls, c.startCalls);
    // Short coefficients leave the user's change standing.
    EXPECT_EQ(fake.panelChanged, c.entry.isEmpty() && c.changed);
    if (c.entry.isEmpty()) {
      EXPECT_EQ(fake.wb, 1);
      EXPECT_TRUE(fake.table[4].isEmpty());
      EXPECT_TRUE(fake.xmpWrites.empty());
      continue;
    }
    EXPECT_EQ(fake.table[4], c.entry);
    EXPECT_EQ(fake.wb, 4);
    EXPECT_EQ(fake.flags[4], 33);
    EXPECT_EQ(fake.preset, 4);
    ASSERT_EQ(fake.xmpWrites.size(), 1u);
    EXPECT_EQ(fake.xmpWrites[0].record.temperature, c.temperature);
    EXPECT_EQ(fake.xmpWrites[0].record.tint, c.tint);
    if (c.changed) {
      EXPECT_EQ(fake.panelSaved, c.entry);
      EXPECT_EQ(fake.panelSavedIndex, 4);
      EXPECT_EQ(fake.panelTemperature, c.page == 0 ? 4000 : 5500);
    }
  }
}

// The white-balance button opens the panel only for an image it can work
// on, by the page the preferences choose; pressed again it puts back the
// balance the panel started from without writing it.
TEST_F(DisplayControlsTest, ManualPanelOpensForItsImagesAndClosesBackToTheStart) {
  struct Case {
    const char* name;
    int page, colours;
    const char* description;
    bool image, shown;
  } cases[] = {
      {"temperature page, RGB", 0, 3, "RGBG", true, true},
      {"temperature page, four colours", 0, 4, "CMYG", true, false},
      {"temperature page, RGB of four", 0, 4, "RGBG", true, false},
      {"channel page, RGB", 1, 3, "RGBG", true, true},
      {"channel page, four colours", 1, 4, "CMYG", true, true},
      {"channel page, two colours", 1, 2, "RG", true, false},
      {"channel page, monochrome", 1, 1, "RGBG", true, false},
      {"free page, four colours", 2, 4, "CMYG", true, true},
      {"no image", 0, 3, "RGBG", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    setPref("ManualWBEditMode", c.page);
    fake.colourCount = c.colours;
    fake.description = QString::fromLatin1(c.description);
    fake.present = {c.image, false, false};
    controls->runManualWB();
    EXPECT_EQ(fake.panelShown, c.shown);
    EXPECT_EQ(fake.actionEnabled.value(QStringLiteral("HideAll"), true), !c.shown);
    EXPECT_EQ(fake.placed, c.shown ? 1 : 0);
  }

  restart();
  fake.wb = 2;
  controls->runManualWB();
  ASSERT_TRUE(fake.panelShown);
  fake.panelSaved = {2.2f, 1.0f, 1.3f};
  fake.panelSavedIndex = 4;
  controls->runManualWB();
  EXPECT_FALSE(fake.panelShown);
  EXPECT_TRUE(fake.actionEnabled[QStringLiteral("HideAll")]);
  EXPECT_EQ(fake.table[4], (QVector<float>{2.2f, 1.0f, 1.3f}));
  EXPECT_EQ(fake.wb, 4);
  EXPECT_EQ(fake.preset, 4);
  EXPECT_TRUE(fake.xmpWrites.empty());
}

// The highlight boost and the linear mode from their buttons: each turns
// the others off, sets the boost, redisplays and shows the contrast steps
// only while neither is on.
TEST_F(DisplayControlsTest, HighlightBoostAndLinearButtonsTurnTheOthersOff) {
  check("BoostShadows", true);
  check("LinearModeDisplay", true);
  controls->boostHighlightsButton();
  EXPECT_TRUE(checked("BoostHighlights"));
  EXPECT_FALSE(checked("BoostShadows"));
  EXPECT_FALSE(checked("LinearModeDisplay"));
  EXPECT_FLOAT_EQ(fake.boostValue, -0.4f);
  EXPECT_EQ(fake.reprocessed, 1);
  EXPECT_TRUE(fake.barChecks[KMO_BarControl::HighlightBoost]);
  EXPECT_FALSE(fake.barChecks[KMO_BarControl::ShadowBoost]);
  EXPECT_FALSE(fake.barEnabled.value(KMO_BarControl::ContrastUp, true));

  controls->boostHighlightsButton();
  EXPECT_FALSE(checked("BoostHighlights"));
  EXPECT_FLOAT_EQ(fake.boostValue, 0.0f);
  EXPECT_EQ(fake.reprocessed, 2);
  EXPECT_FALSE(fake.barChecks[KMO_BarControl::HighlightBoost]);
  EXPECT_TRUE(fake.barEnabled[KMO_BarControl::ContrastUp]);

  // A coefficient that small leaves the shadow boost on.
  prefs.floats[pref_key::BoostHighlightsCoeff] = 0.005f;
  check("BoostShadows", true);
  controls->boostHighlightsButton();
  EXPECT_TRUE(checked("BoostShadows"));
  EXPECT_FLOAT_EQ(fake.boostValue, -0.005f);

  check("BoostHighlights", false);
  controls->linearModeButton();
  EXPECT_TRUE(checked("LinearModeDisplay"));
  EXPECT_FALSE(checked("BoostShadows"));
  EXPECT_EQ(fake.boostValue, -100.0f);
  controls->linearModeButton();
  EXPECT_FALSE(checked("LinearModeDisplay"));
  EXPECT_EQ(fake.boostValue, 0.0f);
  EXPECT_TRUE(fake.barEnabled[KMO_BarControl::ContrastUp]);

  // Without an image nothing is reprocessed.
  fake.present = {false, false, false};
  const int before = fake.reprocessed;
  controls->boostHighlightsButton();
  EXPECT_EQ(fake.reprocessed, before);
  EXPECT_FLOAT_EQ(fake.boostValue, -0.005f);
}

// A typed exposure shift: below the lowest one nothing changes; otherwise
// it is shown, the image reprocessed and the value written.
TEST_F(DisplayControlsTest, ExposureShiftIsShownReprocessedAndWritten) {
  fake.manualEv = 0.5f;
  controls->setExposureShift(-12.5f);
  EXPECT_EQ(fake.manualEv, 0.5f);
  EXPECT_EQ(fake.reprocessed, 0);
  EXPECT_TRUE(fake.xmpWrites.empty());

  controls->setExposureShift(-12.0f);
  EXPECT_EQ(fake.manualEv, -12.0f);
  controls->setExposureShift(1.5f);
  EXPECT_EQ(fake.manualEv, 1.5f);
  EXPECT_EQ(fake.reprocessed, 2);
  EXPECT_EQ(fake.texts[KMO_BarControl::ExposureValue], exposureText(1.5f, 0.0f));
  ASSERT_EQ(fake.xmpWrites.size(), 2u);
  EXPECT_FLOAT_EQ(fake.xmpWrites[1].record.exposure, 1.5f);
  EXPECT_EQ(fake.histogramShift, 1.5f);

  // Without an image the value is kept, the readout says N/A.
  fake.present = {false, false, false};
  controls->setExposureShift(2.0f);
  EXPECT_EQ(fake.manualEv, 2.0f);
  EXPECT_EQ(fake.reprocessed, 2);
  EXPECT_EQ(fake.texts[KMO_BarControl::ExposureValue], QStringLiteral("N/A"));
  for (KMO_BarControl c : {KMO_BarControl::ExposureMinus, KMO_BarControl::ExposurePlus, KMO_BarControl::ExposureValue})
    EXPECT_FALSE(fake.barEnabled.value(c, true)) << int(c);
  EXPECT_EQ(fake.xmpWrites.size(), 2u);

  // The image back: the buttons with it.
  fake.present = {true, false, false};
  controls->enableExposureButtons();
  for (KMO_BarControl c : {KMO_BarControl::ExposureMinus, KMO_BarControl::ExposurePlus, KMO_BarControl::ExposureValue})
    EXPECT_TRUE(fake.barEnabled.value(c, false)) << int(c);
}

// The correction button turns the correction over; the automatic value with
// the correction on reprocesses and writes without touching the button.
TEST_F(DisplayControlsTest, CorrectionButtonAndAutomaticValueWithTheCorrectionOn) {
  controls->turnExposureCorrectionButton();
  EXPECT_FALSE(checked("ExposureCorrection"));
  EXPECT_FALSE(fake.correction);
  EXPECT_FALSE(fake.barEnabled.value(KMO_BarControl::ExposurePlus, true));
  EXPECT_FALSE(fake.menus[313]);
  controls->turnExposureCorrectionButton();
  EXPECT_TRUE(checked("ExposureCorrection"));
  EXPECT_TRUE(fake.correction);
  EXPECT_TRUE(fake.barEnabled[KMO_BarControl::ExposurePlus]);
  EXPECT_EQ(fake.reprocessed, 2);

  fake.manualEv = 1.0f;
  fake.xmpWrites.clear();
  fake.barChecks.clear();
  controls->turnExposureCorrectionAuto();
  EXPECT_EQ(fake.manualEv, -16.0f);
  EXPECT_EQ(fake.reprocessed, 3);
  EXPECT_EQ(fake.xmpWrites.size(), 1u);
  EXPECT_TRUE(fake.barChecks.isEmpty());
}

// What the tune button says of an image whose balance cannot be edited on
// the chosen page: too few colours, not RGB, or out of range.
// The edges of the colour temperatures the tune edits (1667 K to 25000 K)
// and of those the mired form still shows (500 K to 50000 K): on each side
// of an edge the text, the tip and the switch differ.
TEST_F(DisplayControlsTest, TuneButtonAtTheEdgesOfTheTemperatureRanges) {
  const QString multipliers = QStringLiteral("2.10 1.00 1.40");
  const QString outOfRange = QStringLiteral("White balance edit disabled: white balance out of range");
  const QString shownAsMultipliers = outOfRange + QStringLiteral("; channel multipliers displayed");
  const QString byTemperature = QStringLiteral("Set White Balance by Color Temperature/Tint");
  struct Case {
    int cct;
    bool mired;  // the text is the temperature in mired, else the multipliers
    QString tip;
  } cases[] = {
      {499, false, outOfRange},          {500, false, shownAsMultipliers},   {1666, false, shownAsMultipliers},
      {1667, true, byTemperature},       {25000, true, byTemperature},       {25001, false, shownAsMultipliers},
      {50000, false, shownAsMultipliers}, {50001, false, outOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cct);
    restart();
    setPref("ManualWBEditMode", 0);
    setPref("WBShowMode", 1);
    fake.description = QStringLiteral("RGBG");
    fake.current = {4.2f, 2.0f, 2.8f, 0.0f};
    fake.cct = c.cct;
    fake.cctTint = 0;
    controls->setWBSB(false);
    const QString text = fake.texts[KMO_BarControl::WBTune];
    if (c.mired)
      EXPECT_TRUE(text.contains(QStringLiteral("mrD"))) << qPrintable(text);
    else
      EXPECT_EQ(text, multipliers);
    EXPECT_EQ(fake.tips[KMO_BarControl::WBTune], c.tip);
    EXPECT_EQ(fake.barEnabled.value(KMO_BarControl::WBTune, true), c.mired);
  }
}

TEST_F(DisplayControlsTest, TuneButtonTipsNameWhyTheEditIsOff) {
  const QString notRgb = QStringLiteral("White balance edit disabled: not an RGB image");
  const QString byChannels = QStringLiteral("Set White Balance by channel EV coefficients");
  struct Case {
    const char* name;
    int page, colours;
    const char* description;
    int cct, showMode;
    QString tip;
    bool enabled;
    bool multipliers;  // the text shows the multipliers
  } cases[] = {
      {"two colours", 0, 2, "RG", 5000, 1, notRgb, false, false},
      {"two colours, channel page", 1, 2, "RG", 5000, 1, notRgb, false, false},
      {"four colours", 0, 4, "CMYG", 5000, 1, notRgb, false, true},
      {"four colours, channel page", 1, 4, "CMYG", 5000, 1, byChannels, true, true},
      {"out of range, multipliers asked", 0, 3, "RGBG", 30000, 2,
       QStringLiteral("White balance edit disabled: white balance out of range"), false, true},
      {"out of range", 0, 3, "RGBG", 30000, 1,
       QStringLiteral("White balance edit disabled: white balance out of range; channel multipliers displayed"), false,
       true},
      {"out of range, channel page", 1, 3, "RGBG", 30000, 1, byChannels, true, true},
      {"in range", 0, 3, "RGBG", 5000, 1, QStringLiteral("Set White Balance by Color Temperature/Tint"), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    setPref("ManualWBEditMode", c.page);
    setPref("WBShowMode", c.showMode);
    fake.colourCount = c.colours;
    fake.description = QString::fromLatin1(c.description);
    fake.current = {4.2f, 2.0f, 2.8f, 0.0f};
    fake.cct = c.cct;
    fake.panelShown = true;
    controls->setWBSB(false);
    EXPECT_EQ(fake.tips[KMO_BarControl::WBTune], c.tip);
    EXPECT_EQ(fake.barEnabled.value(KMO_BarControl::WBTune, true), c.enabled);
    EXPECT_EQ(fake.actionEnabled.value(QStringLiteral("WBDialog"), false), c.enabled);
    EXPECT_EQ(fake.panelShown, c.enabled);
    if (c.colours <= 2) EXPECT_TRUE(fake.texts[KMO_BarControl::WBTune].isEmpty());
    if (c.multipliers) EXPECT_EQ(fake.texts[KMO_BarControl::WBTune].count(QLatin1Char(' ')), c.colours - 1);
  }
}

// The shadow boost turns the other curves off only from above 0.01 on, as the
// highlight boost does.
TEST_F(DisplayControlsTest, ShadowBoostTurnsTheOtherCurvesOffOnlyAboveItsThreshold) {
  for (const auto& [coeff, othersKept] : {std::pair{0.01f, true}, std::pair{0.0101f, false}}) {
    SCOPED_TRACE(coeff);
    prefs.floats[pref_key::BoostShadowsCoeff] = coeff;
    check("BoostShadows", true);
    check("BoostHighlights", true);
    check("LinearModeDisplay", true);
    controls->boostShadows();
    EXPECT_EQ(checked("BoostHighlights"), othersKept);
    EXPECT_EQ(checked("LinearModeDisplay"), othersKept);
    EXPECT_FLOAT_EQ(fake.boostValue, coeff);
  }
}

// A mask set without its actions changes the scene and the buttons; the
// menu's channel entries stay as they are.
TEST_F(DisplayControlsTest, ChannelMaskWithoutActionsLeavesTheMenuEntries) {
  controls->setChannelMask(2, false);
  EXPECT_EQ(fake.channels[0], 2);
  EXPECT_TRUE(fake.barChecks[KMO_BarControl::ChannelG]);
  EXPECT_TRUE(checked("Show_RGBFullcolor"));
  EXPECT_FALSE(checked("Show_G_Channel"));
  controls->setChannelMask(4, true);
  EXPECT_EQ(fake.channels[0], 4);
  EXPECT_FALSE(checked("Show_RGBFullcolor"));
  EXPECT_TRUE(checked("Show_B_Channel"));
}

// Opening, confirming or cancelling the manual panel drops a preview that
// has not been shown yet: a later tick shows nothing.
TEST_F(DisplayControlsTest, PanelCommandsDropAPreviewNotShownYet) {
  const struct {
    const char* name;
    bool panelShown;
    int colours;
    QVector<float> working;  // the panel's coefficients on the channel page
    std::function<void(KMO_DisplayControls&)> command;
  } cases[] = {
      {"open", false, 3, {}, [](KMO_DisplayControls& c) { c.runManualWB(); }},
      {"close", true, 3, {}, [](KMO_DisplayControls& c) { c.runManualWB(); }},
      {"ok", true, 3, {1.2f, 1.0f, 1.1f}, [](KMO_DisplayControls& c) { c.manualWBOK(); }},
      // Neither selects an entry, which would drop the preview on its own.
      {"ok with too few coefficients", true, 3, {1.2f, 1.0f}, [](KMO_DisplayControls& c) { c.manualWBOK(); }},
      {"cancel", true, 3, {}, [](KMO_DisplayControls& c) { c.manualWBCancel(); }},
      {"cancel on one colour", true, 1, {}, [](KMO_DisplayControls& c) { c.manualWBCancel(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    fake.wb = 1;
    fake.panelSaved = {2.1f, 1.0f, 1.4f};
    fake.panelSavedIndex = 1;
    fake.panelShown = c.panelShown;
    fake.colourCount = c.colours;
    fake.panelWorking = c.working;
    setPref("ManualWBEditMode", 1);
    controls->rememberWBByCCTandTint(3000, 5, 1, {1.5f, 1.0f, 1.25f});
    ASSERT_TRUE(controls->previewPending());
    c.command(*controls);
    EXPECT_FALSE(controls->previewPending());
    const int wb = fake.wb;
    const QVector<float> custom = fake.table[4];
    const int reprocessed = fake.reprocessed;
    controls->setAnimatedWB();
    EXPECT_EQ(fake.wb, wb);
    EXPECT_EQ(fake.table[4], custom);
    EXPECT_EQ(fake.reprocessed, reprocessed);
  }
}

// New controls hold no white balance waiting from the manual panel: a tick
// of the preview timeline changes nothing.
TEST_F(DisplayControlsTest, NewControlsHaveNoPreviewWaiting) {
  fake.wb = 1;
  EXPECT_FALSE(controls->previewPending());
  controls->setAnimatedWB();
  EXPECT_EQ(fake.wb, 1);
  EXPECT_EQ(fake.reprocessed, 0);
}

// A selector button for an image the file does not hold passes on to the
// next image as the command does, never to the raw data by default.
TEST_F(DisplayControlsTest, ASelectorButtonForAMissingImageTakesTheNextOne) {
  fake.present = {true, true, false};
  controls->rotateJPEG(KMO_DisplaySender::ofBar(KMO_BarControl::ViewExternal, true));
  EXPECT_EQ(fake.shownImage, 1);
  EXPECT_EQ(fake.displays, 1);
}

// Switching the exposure correction redraws the exposure marks and lights
// the readout as the processor holds it; the contrast buttons appear and
// the group refits once the stepped curves are chosen.
TEST_F(DisplayControlsTest, CorrectionSwitchRedrawsTheMarksAndLightsTheReadout) {
  check("OverExposure", true);
  fake.activeOE = {};
  check("ExposureCorrection", false);
  controls->turnExposureCorrection();
  EXPECT_FALSE(fake.barChecks.value(KMO_BarControl::ExposureValue, true));
  EXPECT_GT(fake.activeOE[0], 0.0f) << "the marks are redrawn with the image";
  check("ExposureCorrection", true);
  controls->turnExposureCorrection();
  EXPECT_TRUE(fake.barChecks.value(KMO_BarControl::ExposureValue, false));

  setPref("ToneCurveType", 2);
  controls->enableContrast(true);
  const int refits = fake.refits;
  setPref("ToneCurveType", 5);
  controls->enableContrast(true);
  EXPECT_EQ(fake.refits, refits + 1);
  controls->enableContrast(false);
  EXPECT_EQ(fake.refits, refits + 1) << "the buttons stay as they are";
  setPref("ToneCurveType", 2);
  controls->enableContrast(true);
  EXPECT_EQ(fake.refits, refits + 2);
}

// The on-screen sharpening redraws the window only while an image is shown.
TEST_F(DisplayControlsTest, SharpeningRedrawsOnlyWithAnImage) {
  for (bool image : {true, false}) {
    SCOPED_TRACE(image);
    restart();
    if (!image) fake.present = {false, false, false};
    const int updates = fake.updates;
    controls->turnUSMEX(-2);
    EXPECT_EQ(fake.updates, updates + (image ? 1 : 0));
  }
}
