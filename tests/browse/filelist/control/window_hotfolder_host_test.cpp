// The window's side of hot-folder mode and the slideshow, on a constructed
// window: each answer reads the window part it names, each request changes
// that part and nothing else of what is looked at.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QStackedWidget>
#include <QTimeLine>
#include <QTemporaryDir>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/filelist/control/window_hotfolder_host.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_xmp_feedback.h"
#include "prefs/base/kmo_interface_style.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_state.h"
#include "window/window_caches.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_hotfolder_host_window_test {
namespace {

class HotfolderHostWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quietWindow(window));
    ASSERT_TRUE(window.browseModesController() && window.openingRoad());
  }
  KMO_MainWindow window;
  KMO_WindowHotfolderHost host{*window.browseModesController()};
};

// The preferences, the stored last-used values and the dialog style.
TEST_F(HotfolderHostWindow, ItReadsThePreferencesAndKeepsTheLastUsedValues) {
  kmo_window_state_t state = window.stateForTest();
  state.prefs.ints[pref_key_t::fromStored(QStringLiteral("HostTestInt"))] = 7;
  state.prefs.floats[pref_key_t::fromStored(QStringLiteral("HostTestFloat"))] = 2.5f;
  EXPECT_EQ(host.intPref(pref_key_t::fromStored(QStringLiteral("HostTestInt")), 3), 7);
  EXPECT_EQ(host.intPref(pref_key_t::fromStored(QStringLiteral("HostTestMissing")), 3), 3);
  EXPECT_FLOAT_EQ(host.floatPref(pref_key_t::fromStored(QStringLiteral("HostTestFloat")), 1.f), 2.5f);
  EXPECT_FLOAT_EQ(host.floatPref(pref_key_t::fromStored(QStringLiteral("HostTestMissing")), 1.5f), 1.5f);

  EXPECT_TRUE(host.lastUsedBool(QStringLiteral("HostTestNeverStored"), true));
  EXPECT_EQ(host.lastUsedInt(QStringLiteral("HostTestNeverStored"), 11), 11);
  for (bool value : {true, false}) {
    host.storeLastUsedBool(QStringLiteral("HostTestBool"), value);
    EXPECT_EQ(host.lastUsedBool(QStringLiteral("HostTestBool"), !value), value);
  }
  for (int value : {5, 0}) {
    host.storeLastUsedInt(QStringLiteral("HostTestIntStored"), value);
    EXPECT_EQ(host.lastUsedInt(QStringLiteral("HostTestIntStored"), 9), value);
  }
  state.style.dialogStyle = QStringLiteral("QWidget { color: #654321; }");
  EXPECT_EQ(host.dialogStyleSheet(), state.style.dialogStyle);
}

// The browsing mode and the file-name cache's mode, the opened folder, the
// command's check mark and text, the full-screen mark, the grid, the
// thumbnail fetcher, the open start and the slideshow's timeline.
TEST_F(HotfolderHostWindow, ItsRequestsChangeTheWindowPartTheyName) {
  KMO_OpeningRoad& road = *window.openingRoad();
  for (browsingMode_t mode : {BrowseHotfolder, BrowseSubfolders, BrowseFolder}) {
    host.setBrowsingMode(int(mode));
    EXPECT_EQ(road.browsing().browsingMode, mode);
    EXPECT_EQ(host.browsingMode(), int(mode));
  }
  ASSERT_NE(window.root().caches.fileNameCache(), nullptr);
  for (int mode : {4, 0}) {
    host.setCacheMode(mode);
    EXPECT_EQ(window.root().caches.fileNameCache()->cacheMode.load(), mode);
  }
  road.state().openedFolder = QStringLiteral("/shots/day 2");
  EXPECT_EQ(host.openedFolder(), QStringLiteral("/shots/day 2"));

  QAction* hot = window.keyact().action_map.value(QStringLiteral("HotfolderMode"));
  ASSERT_NE(hot, nullptr);
  for (bool on : {true, false}) {
    hot->setCheckable(false);
    host.setHotfolderAction(on, on ? QStringLiteral("Hot folder: on") : QStringLiteral("Hot folder"));
    EXPECT_TRUE(hot->isCheckable());
    EXPECT_EQ(hot->isChecked(), on);
    EXPECT_EQ(hot->text(), on ? QStringLiteral("Hot folder: on") : QStringLiteral("Hot folder"));
  }
  QAction* full = window.keyact().action_map.value(QStringLiteral("Fullscreen"));
  ASSERT_NE(full, nullptr);
  full->setCheckable(true);
  for (bool on : {true, false}) {
    full->setChecked(on);
    EXPECT_EQ(host.fullscreenChecked(), on);
  }
  QStackedWidget* central = window.gui().centralStack;
  ASSERT_TRUE(central && central->count() > 1);
  for (int page : {1, 0}) {
    central->setCurrentIndex(page);
    EXPECT_EQ(host.gridShown(), page == 1);
  }

  window.thumbnailData()->decoder->fetchPaused = 0;
  host.pauseThumbnailFetcher();
  EXPECT_EQ(int(window.thumbnailData()->decoder->fetchPaused), 1);

  const int serial = road.state().openingSerial;
  const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
  host.markOpenStart();
  EXPECT_EQ(road.state().openingSerial, serial + 1);
  EXPECT_GE(road.state().openStartTime, before);
  EXPECT_LE(road.state().openStartTime, QDateTime::currentMSecsSinceEpoch() * 1000);

  EXPECT_FALSE(host.processingBusy());

  // A hot-folder file taken over starts the caches stopped before it.
  window.root().caches.stopAllCaches();
  ASSERT_FALSE(road.state().cachesRunning);
  host.startAllCaches();
  EXPECT_TRUE(road.state().cachesRunning);

  QTimeLine* timeline = window.browseModesController()->slideshowState().timeline;
  ASSERT_NE(timeline, nullptr);
  using B = KMO_BrowseModesController;
  host.attachTimeline(true);
  host.attachTimeline(true);
  EXPECT_TRUE(QObject::disconnect(timeline, &QTimeLine::frameChanged, window.browseModesController(),
                                  &B::slideshowNextFileSlot));
  EXPECT_FALSE(QObject::disconnect(timeline, &QTimeLine::frameChanged, window.browseModesController(),
                                   &B::slideshowNextFileSlot));
  host.attachTimeline(true);
  host.attachTimeline(false);
  EXPECT_FALSE(QObject::disconnect(timeline, &QTimeLine::frameChanged, window.browseModesController(),
                                   &B::slideshowNextFileSlot));
}

// The controller's own switch turns hot-folder mode on over the current
// folder, the warning once declined, and off again: the browsing mode and
// the menu entry follow each turn.
TEST_F(HotfolderHostWindow, TheControllersSwitchTurnsHotFolderModeOnAndOff) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  window.openingRoad()->state().currentFolder = folder.path();
  KMO_Settings("LastUsed").setValue(QStringLiteral("DisableHotfolderWarning"), true);
  QAction* entry = window.keyact().action_map.value(QStringLiteral("HotfolderMode"));
  ASSERT_TRUE(entry);
  browsingMode_t& mode = window.openingRoad()->browsing().browsingMode;
  window.browseModesController()->turnHotfolderOn();
  EXPECT_EQ(mode, BrowseHotfolder);
  EXPECT_TRUE(entry->isChecked());
  EXPECT_EQ(entry->text(), QStringLiteral("Stop Hotfolder mode"));
  window.browseModesController()->turnHotfolderOff(true);
  EXPECT_EQ(mode, BrowseFolder);
  EXPECT_FALSE(entry->isChecked());
  EXPECT_EQ(entry->text(), QStringLiteral("Hotfolder mode"));
  KMO_Settings("LastUsed").remove(QStringLiteral("DisableHotfolderWarning"));
}

// The feedback shows the text centred over the window and goes after its
// time, unless a newer text took its place.
TEST_F(HotfolderHostWindow, TheFeedbackShowsCentredAndGoesAfterItsTime) {
  window.resize(900, 600);
  window.show();
  KMO_XMP_Feedback* feedback = window.gui().xmpFeedback;
  ASSERT_TRUE(feedback && feedback->textLabel);
  host.showFeedback(QStringLiteral("Hot folder mode on"), 50);
  EXPECT_EQ(feedback->textLabel->text(), QStringLiteral("Hot folder mode on"));
  EXPECT_TRUE(feedback->isVisible());
  const QPoint centre = feedback->pos() + QPoint(feedback->width() / 2, feedback->height() / 2);
  EXPECT_LE((centre - window.geometry().center()).manhattanLength(), 2);
  EXPECT_TRUE(kmo::test::waitFor([&] { return !feedback->isVisible(); }, 10000));

  host.showFeedback(QStringLiteral("first"), 30);
  host.showFeedback(QStringLiteral("second"), 5000);
  kmo::test::settle(200);
  EXPECT_TRUE(feedback->isVisible());
  EXPECT_EQ(feedback->textLabel->text(), QStringLiteral("second"));
}

}  // namespace
}  // namespace app_hotfolder_host_window_test
