/*
 * Runs KMO_HotfolderMode over a fake window that records what it is told, with the information box
 * replaced by a callback. Turning the mode on passes the box, sets the window and cache modes and
 * starts a watch with parameters built from the preferences; turning it off stops the watch and
 * lists the folder again. The last test feeds openBatch directly and compares the whole order of
 * calls up to the opening of one file.
 */
#include "browse/filelist/kmo_hotfolder_mode.h"

#include <gtest/gtest.h>

#include "browse/filelist/base/hotfolder_params.h"
#include "tests/browse/filelist/fake_hotfolder_window.h"

namespace {

// The mode over a fake window, with the information box answered by the test.
struct ModeUnderTest {
  // The fields the callback uses are declared after mode and initialised after it, so the callback
  // may be stored during construction but must not be called there.
  ModeUnderTest()
      : mode(window, [this](const QString& styleSheet, bool& dontShowAgain) {
          ++boxes;
          boxStyle = styleSheet;
          dontShowAgain = tickBox;
          return acceptBox;
        }) {}

  FakeHotfolderWindow window;
  KMO_HotfolderMode mode;
  int boxes = 0;
  QString boxStyle;
  bool tickBox = false;
  bool acceptBox = true;
};

TEST(HotfolderMode, TurningOnWatchesTheCurrentFolderAndTurningOffListsItAgain) {
  ModeUnderTest t;
  // With this preference present the box receives the dialog style; the next test leaves it out
  // and expects an empty one.
  t.window.ints.insert("DialogsFont", 1);
  t.mode.toggle();
  EXPECT_EQ(t.boxes, 1);
  EXPECT_EQ(t.boxStyle, "dialog-style");
  EXPECT_EQ(t.window.mode, 4);
  EXPECT_EQ(t.window.cacheMode, 4);
  EXPECT_TRUE(t.window.actionChecked);
  EXPECT_EQ(t.window.actionText, "Stop Hotfolder mode");
  EXPECT_EQ(t.window.caption, "Hotfolder: /photos/in");
  EXPECT_EQ(t.window.watched.folder, "/photos/in");
  // No preference for the period or for pairing is stored, so these two values are the defaults.
  EXPECT_EQ(t.window.watched.refreshPeriodMs, 1500);
  EXPECT_EQ(t.window.watched.flags, HF_PAIR_RAW_JPEG);
  EXPECT_EQ(t.window.calls.first(), "slideshow off 1") << "the slideshow ends first";

  t.window.calls.clear();
  t.mode.toggle();
  EXPECT_EQ(t.window.mode, 0);
  EXPECT_EQ(t.window.cacheMode, 0);
  EXPECT_FALSE(t.window.actionChecked);
  EXPECT_EQ(t.window.actionText, "Hotfolder mode");
  EXPECT_EQ(t.window.caption, "/photos/in");
  // The watch ends before the refresh, and the exact list shows that nothing else happens on the
  // way out.
  EXPECT_EQ(t.window.calls, QStringList({"feedback Hotfolder mode off 500", "stop watch", "refresh"}));
}

TEST(HotfolderMode, TheInformationBoxDeclinedWithItsCheckBoxLeavesTheModeOffAndIsNotShownAgain) {
  ModeUnderTest t;
  t.tickBox = true;
  t.acceptBox = false;
  t.mode.turnOn();
  EXPECT_EQ(t.window.mode, 0);
  EXPECT_EQ(t.window.cacheMode, 0);
  EXPECT_TRUE(t.window.lastUsed.value("DisableHotfolderWarning").toBool());
  EXPECT_TRUE(t.boxStyle.isEmpty()) << "no dialog style without \"DialogsFont\"";
  // acceptBox is still false, yet the mode comes on: once the tick is stored the callback is not
  // asked, and a skipped box counts as accepted.
  t.mode.turnOn();
  EXPECT_EQ(t.boxes, 1);
  EXPECT_EQ(t.window.count("feedback Hotfolder mode 500"), 1);
  EXPECT_EQ(t.window.mode, 4);
}

// With true, a call outside the mode is a no-op; with false, the folder is refreshed even though
// the mode was not on.
TEST(HotfolderMode, TurningOffOnlyIfActiveDoesNothingOutsideTheMode) {
  ModeUnderTest t;
  t.mode.turnOff(true);
  EXPECT_TRUE(t.window.calls.isEmpty());
  t.mode.turnOff(false);
  EXPECT_EQ(t.window.count("refresh"), 1);
}

TEST(HotfolderMode, WatchParametersFromThePreferences) {
  ModeUnderTest t;
  t.window.folder.clear();
  t.window.opened = "/opened";
  t.window.ints = {{"HotFolderForcedRefresh", 1}, {"JoinRawAndJpeg", 1}, {"HotFolderJoinFilesMode", 2},
                   {"HotFolderCheckMetadata", 1}, {"HotFolderSortOrder", 1}};
  // Taken as seconds this is 0.4 ms, which becomes 0 in whole milliseconds. The empty current
  // folder above makes the opened folder the one to watch.
  t.window.floats.insert("HotFolderRefreshPeriod", 0.0004f);
  const hotfolder_params_t p = t.mode.makeParams();
  EXPECT_EQ(p.folder, "/opened");
  EXPECT_EQ(p.refreshPeriodMs, 0);
  EXPECT_EQ(p.flags, HF_PAIR_RAW_JPEG | HF_WAIT_FOR_PAIR | HF_CHECK_FILES | HF_ORDER_BY_TIME);
}

TEST(HotfolderMode, ABatchOpensItsLastFileUnderTheProcessingLock) {
  const DualFileInfoList batch{DualFileInfo(QFileInfo("/in/1.cr2")), DualFileInfo(QFileInfo("/in/2.cr2"))};
  const struct {
    int raise;
    bool fullscreen;
    int priority;
    bool grid;
    // RaiseWindowOnDrop 1 raises the window only in full screen, 2 does so outside it too, and 0
    // not even in full screen. In the same way ThumbnailDecoderPriority 1 pauses the fetcher only
    // outside the grid, 2 also in the grid, and 0 not at all.
    bool raised, paused;
  } cases[] = {
      {1, false, 1, false, false, true}, {1, true, 1, true, true, false}, {2, false, 2, true, true, true},
      {0, true, 0, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raise << " " << c.fullscreen << " " << c.priority << " " << c.grid);
    ModeUnderTest t;
    t.window.ints = {{"RaiseWindowOnDrop", c.raise}, {"ThumbnailDecoderPriority", c.priority}};
    t.window.fullscreen = c.fullscreen;
    t.window.grid = c.grid;
    t.mode.openBatch(batch);
    QStringList expected;
    if (c.raised) expected << "raise";
    expected << "fetcher threads /in/2.cr2"
             << "start caches"
             << "clear pager"
             << "lock"
             << "clear thumbnails";
    if (c.paused) expected << "pause fetcher";
    expected << "open start"
             << "open 2.cr2";
    EXPECT_EQ(t.window.calls, expected);
  }
  // An empty batch has no last file, so it must return before taking the lock or touching the
  // caches.
  ModeUnderTest t;
  t.mode.openBatch({});
  EXPECT_TRUE(t.window.calls.isEmpty());
}

}  // namespace
