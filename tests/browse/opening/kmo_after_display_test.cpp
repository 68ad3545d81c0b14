// The interface that follows a display: zoom of the new image, XMP
// controls, sidecars, white-balance continuity, the bottom bar and the
// thumbnail of a TIFF, PNG or HEIC file.
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_after_display.h"
#include "tests/support/opening/fake_after_display.h"
#include "tests/support/opening/fake_clock.h"
#include "tests/support/opening/fake_log.h"
#include "tests/support/opening/fake_settings.h"
#include "vocab/pref_keys.h"

namespace {

using namespace kmo::test;

struct Road {
  KMO_OpeningState state;
  FakeSettings settings;
  FakeAfterDisplayProcessor processor;
  FakeAfterDisplayWindow window{state};
  FakeClock clock;
  FakeLog log;
  KMO_AfterDisplay after{state, settings, processor, window, window, clock, log};
  KMO_DisplayedFile shown;
  KMO_OpenParams params;

  Road() {
    shown.file = "/p/a.dng";
    shown.colorsBefore = 3;
    state.currentImageIndex = 0;
  }
};

TEST(AfterDisplay, ZoomOfTheNewImageByImageZoomNextFileAndFitMode) {
  struct Case {
    const char* what;
    int nextFile, fitMode, current, old;
    bool zoomByIndex;
    int expectedFit;
    QString zoomCall;  // empty: fitted
    bool fitScreen, fitWidth;
  };
  const Case cases[] = {
      {"keep ratio, previous fitted", 0, 2, 0, 0, false, 2, "", true, false},
      {"keep width, previous fitted", 1, 2, 0, 0, false, 2, "", true, false},
      {"fit to window", 2, 0, 0, 0, false, 2, "", true, false},
      {"fit to width", 3, 2, 0, 0, false, 1, "", false, true},
      {"keep ratio at 200 %", 0, 0, 0, 0, false, 0, "setZoomAndPosition 2", false, false},
      {"image switched: its own zoom", 0, 0, 0, 1, true, 0, "setZoomAndPosition 1", false, false},
      {"same image: the previous zoom", 0, 0, 0, 0, true, 0, "setZoomAndPosition 2", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.settings.values[pref_key::ImageZoomNextFile] = c.nextFile;
    road.window.fitMode = c.fitMode;
    road.window.checked["ActualPixels"] = true;
    road.state.currentImageIndex = c.current;
    if (c.zoomByIndex) road.state.imageZoomByIndex[0] = 1.0f;
    road.after.setupGUIforCurrentFile(false, c.old, 2.0, false);
    EXPECT_EQ(road.window.fitMode, c.expectedFit);
    EXPECT_EQ(road.window.checked.value("FitToScreen"), c.fitScreen);
    EXPECT_EQ(road.window.checked.value("FitToWidth"), c.fitWidth);
    if (c.zoomCall.isEmpty()) {
      EXPECT_TRUE(road.window.called("fitImageToView"));
      EXPECT_FALSE(road.window.checked.value("ActualPixels"));
      EXPECT_TRUE(road.window.called("zoomRatioButton 1"));
    } else {
      EXPECT_EQ(road.window.callsOf("setZoomAndPosition"), QStringList{c.zoomCall});
      EXPECT_TRUE(road.window.called("zoomRatioButton 0"));
    }
    EXPECT_TRUE(road.state.imageZoomByIndex.isEmpty());
  }
}

// A display record that names only its file is a first display: no image
// was shown before it, so the image's remembered zoom is taken, and
// without one the zoom is 100 %.
TEST(AfterDisplay, AFirstDisplayTakesTheImagesRememberedZoomOrActualPixels) {
  for (const bool remembered : {true, false}) {
    SCOPED_TRACE(remembered);
    Road road;
    road.window.fitMode = 0;
    road.state.currentImageIndex = 0;
    if (remembered) road.state.imageZoomByIndex[0] = 3.0f;
    KMO_DisplayedFile first;
    first.file = "/p/a.dng";
    road.after.update(first, road.params);
    EXPECT_EQ(road.window.callsOf("setZoomAndPosition"),
              QStringList{remembered ? "setZoomAndPosition 3" : "setZoomAndPosition 1"});
    EXPECT_FALSE(road.window.called("unsupportedImage"));
  }
}

TEST(AfterDisplay, AReloadKeepsTheZoomButEmptiesTheZoomMemory) {
  Road road;
  road.window.fitMode = 0;
  road.state.imageZoomByIndex[1] = 0.5f;
  road.after.setupGUIforCurrentFile(false, 1, 2.0, true);
  EXPECT_FALSE(road.window.called("setZoomAndPosition"));
  EXPECT_FALSE(road.window.called("fitImageToView"));
  EXPECT_TRUE(road.window.checked.isEmpty());
  EXPECT_TRUE(road.state.imageZoomByIndex.isEmpty());
  EXPECT_TRUE(road.window.called("updateStatsWindow"));
  // Grid mode without raw handling: only the histogram and statistics.
  Road grid;
  grid.processor.present[0] = false;
  grid.after.setupGUIforCurrentFile(true, 0, 1.0, false);
  EXPECT_EQ(grid.window.calls, QStringList({"updateHistogram", "clearStats"}));
}

TEST(AfterDisplay, MissingImageMessageNamesWhatElseThereIs) {
  struct Case {
    bool others;
    int result;
    QString tail;
  };
  const Case cases[] = {
      {false, 0, ""},
      {true, 0, "<p>Additional sub-images are exists, press J key to show"},
      {true, 4, "<p>Additional sub-images are exists, press J key to show<p>Image size exceeds configured limits. "
                "You may change it in Preferences - Performance tab"},
      {false, 5, "<p>File format/encoding is not supported by Kelmora"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Road road;
    road.state.currentFile = "/p/a.dng";
    road.state.currentImageIndex = 0;
    road.processor.present[0] = false;
    road.processor.present[1] = c.others;
    road.after.testWarnSubimage(c.result);
    EXPECT_EQ(road.window.callsOf("unsupportedImage"),
              QStringList{"unsupportedImage <b>a.dng</b>: cannot process file." + c.tail});
  }
  Road shown;
  shown.after.testWarnSubimage(5);
  EXPECT_FALSE(shown.window.called("unsupportedImage"));
}

TEST(AfterDisplay, XmpValuesAndControlsFollowTheFile) {
  struct Case {
    const char* what;
    bool xmpEnabled, xmpOk, writable, singleFile;
    int allowRotation;
    QStringList expected;
  };
  const Case cases[] = {
      {"writable", true, true, true, true, 0,
       {"enableXMPPanel", "enableBottomBarRatingLabel", "initXMPValues 0 0 -1 T D", "enableRotationControls",
        "enableXMPControls", "restoreViewPosition", "forceImageRefresh"}},
      {"not read", true, false, false, true, 1,
       {"enableXMPPanel", "enableBottomBarRatingLabel", "initXMPValues 0 0 -1  ", "disableXMPControls 1",
        "enableRotationControls", "restoreViewPosition", "forceImageRefresh"}},
      {"not for the type", false, false, true, true, 1,
       {"initXMPValues -2 0 -1  ", "disableXMPControls 0", "disableRotationControls", "restoreViewPosition",
        "forceImageRefresh"}},
      {"batch keys: controls untouched", true, true, true, false, 0,
       {"enableXMPPanel", "enableBottomBarRatingLabel", "initXMPValues 0 0 -1 T D", "restoreViewPosition",
        "forceImageRefresh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.settings.values[pref_key::AllowRotationWOXMP] = c.allowRotation;
    road.window.writable = c.writable;
    road.window.singleFile = c.singleFile;
    XMPData xmp;
    xmp.rating = -2;
    xmp.label = -1;
    xmp.title = "T";
    xmp.description = "D";
    road.after.setupGUIforCurrentFilePart2(c.xmpEnabled, c.xmpOk, xmp);
    EXPECT_EQ(road.window.calls, c.expected);
  }
}

// The panels get the file's rating and label as they are; "no rating"
// (-2 and below) and a label below 0 show as none.
TEST(AfterDisplay, RatingAndLabelReachThePanelsWithTheirNoneValues) {
  const struct {
    int rating, label;
    const char* shown;
  } cases[] = {
      {-3, -2, "initXMPValues 0 0 -1 T D"}, {-2, -1, "initXMPValues 0 0 -1 T D"},
      {-1, 0, "initXMPValues -1 0 -1 T D"}, {0, 1, "initXMPValues 0 1 -1 T D"},
      {5, 3, "initXMPValues 5 3 -1 T D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rating << " " << c.label);
    Road road;
    XMPData xmp;
    xmp.rating = c.rating;
    xmp.label = c.label;
    xmp.title = "T";
    xmp.description = "D";
    road.after.setupGUIforCurrentFilePart2(true, true, xmp);
    EXPECT_EQ(road.window.callsOf("initXMPValues"), QStringList{c.shown});
  }
}

TEST(AfterDisplay, WhiteBalanceStaysOnlyForAlmostTheSameMultipliers) {
  struct Case {
    const char* what;
    int before, now;
    QVector<float> a, b;
    bool keep;
  };
  const Case cases[] = {
      {"nearly the same", 4, 4, {2.0f, 1.0f, 1.5f}, {2.002f, 1.0f, 1.5f}, true},
      {"different", 4, 4, {2.0f, 1.0f, 1.5f}, {1.5f, 1.0f, 2.0f}, false},
      {"just below the cosine", 4, 4, {2.0f, 1.0f, 1.5f}, {2.1f, 1.0f, 1.35f}, false},
      {"not from coefficients", 2, 4, {2.0f, 1.0f, 1.5f}, {2.0f, 1.0f, 1.5f}, false},
      {"four against three", 4, 4, {2.0f, 1.0f, 1.5f, 1.0f}, {2.0f, 1.0f, 1.5f}, false},
      {"four values, first three compared", 4, 4, {2.0f, 1.0f, 1.5f, 1.0f}, {2.0f, 1.0f, 1.5f, 9.0f}, true},
      {"empty", 4, 4, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KMO_AfterDisplay::sameWhiteBalance(c.before, c.a, c.now, c.b), c.keep);
  }
  // Through the whole update: setWBSB gets the answer.
  Road road;
  road.params.wbModeBefore = 4;
  road.params.wbBefore = {2.0f, 1.0f, 1.5f};
  road.shown.wbModeAfter = 4;
  road.shown.wbAfter = {2.002f, 1.0f, 1.5f};
  road.after.update(road.shown, road.params);
  EXPECT_EQ(road.window.callsOf("setWBSB"), QStringList{"setWBSB 1"});
}

// The bottom bar says whether the shown file is selected, when it becomes
// the current one and again at the end of the update.
TEST(AfterDisplay, TheBottomBarSaysWhetherTheShownFileIsSelected) {
  for (bool selected : {true, false}) {
    SCOPED_TRACE(selected);
    Road road;
    if (!selected) road.window.unselected << road.shown.file;
    road.after.update(road.shown, road.params);
    const QString line = QStringLiteral("updateStatusBarSelectionStatus %1").arg(selected);
    EXPECT_EQ(road.window.callsOf("updateStatusBarSelectionStatus"), (QStringList{line, line}));
  }
}

TEST(AfterDisplay, SidecarsWrittenAtOnce) {
  struct Case {
    const char* what;
    int writeRpps, forceRpps, forceXmp;
    bool raw, grid, writable, preset, xmpEnabled;
    QStringList expected;
  };
  const Case cases[] = {
      {"nothing asked", 0, 1, 0, true, false, true, false, true, {}},
      {"processing sidecar", 1, 1, 0, true, false, true, false, true, {"writeRPPS 0x28"}},
      {"forced XMP", 0, 0, 1, true, false, true, false, true, {"writeFullXMP 0xfffffe79"}},
      {"forced XMP in grid mode", 0, 0, 1, true, true, true, false, true, {}},
      {"forced XMP without raw data", 0, 0, 1, false, false, true, false, true, {}},
      {"preset applied", 0, 0, 0, true, false, true, true, true, {"writeFullXMP 0xfffffe79"}},
      {"preset applied, read-only XMP", 0, 0, 0, true, false, false, true, true, {}},
      {"both", 1, 1, 1, true, false, true, true, true, {"writeRPPS 0x28", "writeFullXMP 0xfffffe79"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.settings.values[pref_key::WriteRPPS] = c.writeRpps;
    road.settings.values[pref_key::ForceRPPSCreate] = c.forceRpps;
    road.settings.values[pref_key::ForceXMPCreate] = c.forceXmp;
    road.processor.present[0] = c.raw;
    road.window.grid = c.grid;
    road.window.writable = c.writable;
    road.params.presetApplied = c.preset;
    road.shown.xmpEnabledForType = c.xmpEnabled;
    road.after.update(road.shown, road.params);
    QStringList writes = road.window.callsOf("writeRPPS") + road.window.callsOf("writeFullXMP");
    EXPECT_EQ(writes, c.expected);
  }
}

TEST(AfterDisplay, TiffPngHeicThumbnailIsRequestedWhenItsRowHasNone) {
  struct Case {
    const char* what;
    bool tiff;
    int row;
    bool thumbnail, flag1000;
    bool request;
  };
  const Case cases[] = {
      {"has one", true, 3, true, false, false},  {"has none", true, 3, false, false, true},
      {"provisional", true, 3, true, true, true}, {"no row", true, -1, false, false, false},
      {"not a TIFF", false, 3, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.shown.file = "/p/a.tif";
    road.window.tiffLike = c.tiff;
    road.window.row = c.row;
    road.window.hasThumbnail = c.thumbnail;
    road.window.flag1000 = c.flag1000;
    road.after.update(road.shown, road.params);
    EXPECT_EQ(road.window.callsOf("requestThumbnail"),
              c.request ? QStringList{"requestThumbnail /p/a.tif 0x10009e 2"} : QStringList{});
    EXPECT_EQ(road.log.contains("Forced request thumbnail from cache for TIFF/PNG/HEIC file"), c.request);
    EXPECT_EQ(road.log.contains("TIFF/PNG/HEIC thumbnail already here"), c.tiff && !c.request);
  }
}

TEST(AfterDisplay, UpdateRunsInOrderAndFollowsTheRefreshMode) {
  Road road;
  road.shown.requestFlags = 0x10000000;
  road.state.openingInProgress = true;
  road.state.openStartTime = road.clock.us - 1500;
  road.window.orientation = 6;
  road.window.labelLengths = {10, 30};
  road.after.update(road.shown, road.params);
  EXPECT_FALSE(road.state.openingInProgress);
  EXPECT_EQ(road.state.currentFile, "/p/a.dng");
  const QStringList& calls = road.window.calls;
  EXPECT_TRUE(calls.contains("setCurrentFile /p/a.dng 5"));
  EXPECT_TRUE(calls.contains("rememberCurrentFile /p/a.dng"));
  EXPECT_TRUE(calls.contains("updateStatusBar 1.5 6"));
  EXPECT_LT(calls.indexOf("setCurrentFile /p/a.dng 5"), calls.indexOf("forceImageRefresh"));
  EXPECT_LT(calls.indexOf("forceImageRefresh"), calls.indexOf("updateAll"));
  EXPECT_LT(calls.indexOf("updateExif /p/a.dng"), calls.indexOf("processEventsBriefly"));
  EXPECT_TRUE(calls.contains("setStatusBarVisibility"));  // the label grew by 20
  EXPECT_FALSE(calls.contains("updatePrimaryViewport"));
  EXPECT_TRUE(road.log.contains("Channel controls not changed"));
  EXPECT_EQ(road.log.lines.mid(0, 2), QStringList({"Opened /p/a.dng", "GUI setup part2 finished"}));

  // Refresh mode 0 in grid mode without raw handling: the status bar repaints
  // again, the viewport is not forced, the XMP controls follow the grid.
  Road grid;
  grid.settings.values[pref_key::WindowRefreshMode] = 0;
  grid.shown.gridRawOff = true;
  grid.shown.xmpEnabledForType = false;
  grid.shown.colorsBefore = 1;
  grid.after.update(grid.shown, grid.params);
  EXPECT_TRUE(grid.window.called("setStatusBarUpdates 1"));
  EXPECT_TRUE(grid.window.called("setXMPFromGrid"));
  EXPECT_TRUE(grid.window.called("setCurrentFile /p/a.dng 3"));
  EXPECT_FALSE(grid.window.called("updatePrimaryViewport"));
  EXPECT_FALSE(grid.window.called("changeChannelControls"));
  EXPECT_FALSE(grid.window.called("processEventsBriefly"));
  EXPECT_FALSE(grid.window.called("setStatusBarVisibility"));

  // Refresh mode 0 on a plain file: viewport scheduled, channels changed.
  Road plain;
  plain.settings.values[pref_key::WindowRefreshMode] = 0;
  plain.shown.colorsBefore = 1;
  plain.after.update(plain.shown, plain.params);
  EXPECT_TRUE(plain.window.called("updatePrimaryViewport"));
  EXPECT_TRUE(plain.log.contains("Main window forced update"));
  EXPECT_TRUE(plain.window.called("changeChannelControls"));
  EXPECT_FALSE(plain.window.called("updateAll"));
}

// A box that comes up in one of the display's event passes (a card
// inserted) holds the display there until it is answered: by then the
// title already names the file that is current, and a newer opening shown
// in the pass keeps its own title.
TEST(AfterDisplay, TheTitleNamesTheCurrentFileBeforeTheEventLoopRuns) {
  Road road;
  road.after.update(road.shown, road.params);
  ASSERT_FALSE(road.window.titledInPass.isEmpty());
  for (const QString& titled : road.window.titledInPass) EXPECT_EQ(titled, "/p/a.dng");
  EXPECT_EQ(road.window.titled, "/p/a.dng");

  Road overtaken;
  KMO_DisplayedFile newer = overtaken.shown;
  newer.file = "/p/b.dng";
  overtaken.window.duringPass = [&] {
    overtaken.window.duringPass = nullptr;
    overtaken.after.update(newer, overtaken.params);
  };
  overtaken.after.update(overtaken.shown, overtaken.params);
  EXPECT_EQ(overtaken.state.currentFile, "/p/b.dng");
  EXPECT_EQ(overtaken.window.titled, "/p/b.dng");
  EXPECT_TRUE(overtaken.log.contains("Interface of /p/a.dng left to the file shown since: /p/b.dng"));
}

}  // namespace
