/*
 * Builds real main windows and checks what their construction leaves behind: which objects exist,
 * which timelines run, and which values reached the views, menus and reader tables. Most tests
 * write to the "Prefs" store or prepare a command line first, build the window, compare its state,
 * and then remove the keys they wrote. Order matters, because the settings, the composition and an
 * injected creation failure have to be in place before the window is constructed. These outlive a
 * single window, as do the file-type tables, so tests put them back for the ones that run later in
 * the same process.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEasingCurve>
#include <QMessageBox>
#include <QTimer>
#include <QAction>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeLine>

#include <vector>

#include "app/base/folder_names.h"
#include "app/composition_root.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "culling/control/culling_controller.h"
#include "culling/control/window_culling.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "exif/exif_window_settings.h"
#include "folders/base/kmo_collator.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "help/help_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "panels/kmo_xmp_feedback.h"
#include "shortcuts/base/kmo_keyact.h"
#include "shortcuts/base/kmo_user_event.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/control/thumbnails_list_receiver.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/after_display_answers.h"
#include "views/control/display_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/creation_check.h"
#include "window/kmo_window_state.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

// The stored preference is 1 in both cases, so only the command line differs. With "-newinstance"
// the preference stands and bit 0x10 is set; "-EnableRaw" overrides it and the bit is clear.
TEST(MainWindowConstruction, RawCacheGetsTheOptionWordOfThePreferencesAndTheCommandLine) {
  KMO_Settings("Prefs").setValue(pref_key::DisableRawDecoding, 1);
  const struct {
    const char* arg;
    bool rawDisabled;
  } cases[] = {{"-newinstance", true}, {"-EnableRaw", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    // The window takes a writable char* array, which a string literal cannot provide. Both byte
    // arrays are declared before the window and so are destroyed after it, keeping argv valid for
    // the window's whole life.
    QByteArray program("kelmora"), arg(c.arg);
    char* argv[] = {program.data(), arg.data()};
    KMO_MainWindow window(false, KMO_MainWindow::OpenGL21, false, 2, argv);
    ASSERT_TRUE(window.root().caches.rawCache());
    // Equality with corvidFlags() shows that the cache got the window's own word. The bit test on
    // the next line ties that word to the case, since two equal but wrong words would pass the
    // first check.
    EXPECT_EQ(window.root().caches.rawCache()->optionWord(), window.corvidFlags());
    EXPECT_EQ((window.root().caches.rawCache()->optionWord() & 0x10) != 0, c.rawDisabled);
  }
  KMO_Settings("Prefs").remove(pref_key::DisableRawDecoding);
}

TEST(MainWindowConstruction, EndsWithEveryComponentRunningAndTheTimelinesAsScheduled) {
  KMO_MainWindow window(false);
  ASSERT_FALSE(window.constructionFailed());
  EXPECT_TRUE(window.root().caches.jpegCache() && window.root().caches.h265Engine() &&
              window.root().rawProcessor && window.openingRoad());
  ASSERT_TRUE(window.root().caches.threadController());
  // A controller object alone is not enough; a worker thread has to be registered with it as well.
  EXPECT_NE(window.root().caches.threadController()->firstThread(THR_WORKER), nullptr);
  ASSERT_TRUE(window.root().caches.fileNameCacheThread());
  EXPECT_TRUE(window.root().caches.fileNameCacheThread()->isRunning());
  // A running thread does not show that the cache uses it. The cache's thread affinity has to be
  // that thread, because Qt delivers queued calls and events in the thread an object belongs to.
  EXPECT_EQ(window.root().caches.fileNameCache()->thread(), window.root().caches.fileNameCacheThread());
  // Running: white balance, periodic work, update check.
  for (QTimeLine* timeline : {window.root().animatedWBTimeline, window.root().periodicTimeline,
                              window.help().updateCheckTimeline()})
    EXPECT_EQ(timeline->state(), QTimeLine::Running);
  EXPECT_EQ(window.root().periodicTimeline->endFrame(), 101);
  EXPECT_EQ(window.root().animatedWBTimeline->endFrame(), 51);
  // In milliseconds, so 6000000 is 100 minutes.
  EXPECT_EQ(window.help().updateCheckTimeline()->duration(), 6000000);
  // Both loop for ever over ten seconds, frame by frame at an even pace.
  for (QTimeLine* timeline : {window.root().animatedWBTimeline, window.root().periodicTimeline}) {
    // The end frames differ, 51 and 101, so the number in the trace tells which timeline failed.
    SCOPED_TRACE(timeline->endFrame());
    EXPECT_EQ(timeline->duration(), 10000);
    EXPECT_EQ(timeline->startFrame(), 0);
    // QTimeLine takes a loop count of 0 as endless. A count of 1 would stop the timeline after its
    // first ten seconds.
    EXPECT_EQ(timeline->loopCount(), 0);
    // A QTimeLine starts out with an ease-in-out curve, so the even pace has to be set explicitly.
    // With it, 101 frames in 10000 ms come about 99 ms apart, and 51 frames about 196 ms.
    EXPECT_EQ(timeline->easingCurve().type(), QEasingCurve::Linear);
  }
}

TEST(MainWindowConstruction, AFailedStepStopsConstructionAndLeavesLaterMembersUnmade) {
  // The text names the object whose creation is to fail and must match the name used where it is
  // created. It is set before the window exists because the constructor does all the creating.
  kmo_failCreationForTest(QStringLiteral("H.265 engine"));
  {
    KMO_MainWindow window(false);
    EXPECT_TRUE(window.constructionFailed());
    // The raw cache is made before the H.265 engine and the JPEG cache after it, so these two
    // checks enclose the point where construction stopped.
    EXPECT_TRUE(window.root().caches.rawCache());
    EXPECT_FALSE(window.root().caches.jpegCache());
    EXPECT_EQ(window.root().caches.fileNameCacheThread(), nullptr);
    // A timeline that is missing and one that was made but not started are both accepted; only a
    // running one fails.
    EXPECT_FALSE(window.root().periodicTimeline &&
                 window.root().periodicTimeline->state() == QTimeLine::Running);
  }
  // Ends the injected failure, which would otherwise stop the windows of later tests. The checks
  // above are EXPECTs, so a failing one does not return from the test before this line.
  kmo_failCreationForTest(QString());
}

// A composition root whose call is missing, or answers true without making
// its objects, stops the construction at that call's step, and the window
// tears down what the steps before made.
TEST(MainWindowConstruction, ARootCallThatHandsOverNothingStopsConstructionAtItsStep) {
  using call_t = kmo_composition_t::make_engines_t kmo_composition_t::*;
  // The destructor restores the composition on every way out of the test. Being declared ahead of
  // the loop, it runs after the last window of the loop is gone.
  struct RestoreRoot {
    ~RestoreRoot() { KMO_MainWindow::setComposition(composition::calls()); }
  } restore;
  // Claims success but leaves the engines structure untouched, so only the window's own check of
  // what it received can notice. The lambda captures nothing, which lets it convert to the plain
  // function pointer the table holds.
  const kmo_composition_t::make_engines_t makesNothing = [](KMO_MainWindow&, const kmo_window_state_t&, kmo_window_engines_t&) {
    return true;
  };
  const struct {
    const char* name;
    // A pointer to member picks the entry of the composition to replace, so one loop body serves
    // every step.
    call_t call;
    kmo_composition_t::make_engines_t replacement;
    // False for the first two rows: the thread controller comes before the raw cache, and in the
    // second row the raw cache's own step makes nothing. The later rows stop after the cache was
    // made.
    bool rawCacheMade;
  } cases[] = {
      {"thread controller", &kmo_composition_t::makeThreadController, makesNothing, false},
      {"raw cache", &kmo_composition_t::makeRawCache, makesNothing, false},
      {"raw processor", &kmo_composition_t::makeRawProcessor, makesNothing, true},
      {"timelines", &kmo_composition_t::makeTimelines, makesNothing, true},
      {"H.265 engine", &kmo_composition_t::makeH265Engine, makesNothing, true},
      {"non-RAW cache", &kmo_composition_t::makeJpegCache, makesNothing, true},
      {"file-name cache", &kmo_composition_t::makeFileNameCache, makesNothing, true},
      {"file-name cache, no call", &kmo_composition_t::makeFileNameCache, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so exactly one call differs from the real composition and no
    // replacement carries over from the row before.
    kmo_composition_t calls = composition::calls();
    calls.*c.call = c.replacement;
    KMO_MainWindow::setComposition(calls);
    KMO_MainWindow window(false);
    EXPECT_TRUE(window.constructionFailed());
    EXPECT_EQ(window.root().caches.rawCache() != nullptr, c.rawCacheMade);
    // Holds for every row, because even the last step replaced is the one that would have made
    // this thread.
    EXPECT_EQ(window.root().caches.fileNameCacheThread(), nullptr);
    // The opening road is made only after the engine steps, so it stays null whichever of them
    // fails.
    EXPECT_EQ(window.openingRoad(), nullptr);
    EXPECT_FALSE(window.root().periodicTimeline &&
                 window.root().periodicTimeline->state() == QTimeLine::Running);
  }
}

// Preferences that construction hands to the thumbnail views, the image
// views and the menus, each way round.
TEST(MainWindowConstruction, ThePreferencesReachTheViewsAndTheDatabaseEntry) {
  // Declared outside the loop so that the folder outlasts both windows that use it as their
  // thumbnail database path; it is deleted when the test ends.
  QTemporaryDir database;
  ASSERT_TRUE(database.isValid());
  KMO_Settings("Prefs").setValue(pref_key::p_ThumbnailDatabasePath, database.path());
  for (const int on : {0, 1}) {
    SCOPED_TRACE(on);
    KMO_Settings("Prefs").setValue(pref_key::ThumbnailDragEnabled, on);
    KMO_Settings("Prefs").setValue(pref_key::p_ThumbnailDatabaseUse, on);
    KMO_Settings("Prefs").setValue(pref_key::UseScrollbarsInSingleView2, on);
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    EXPECT_EQ(window.thumbnailData()->gridView->dragEnabled(), on == 1);
    EXPECT_EQ(window.thumbnailData()->filmstripView->dragEnabled(), on == 1);
    QAction* clear = window.keyact().action_map.value(QStringLiteral("ClearThumbsDB"));
    // The map gives a null pointer for an unknown name, so a missing menu entry stops the test
    // here instead of crashing on the next line.
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->isEnabled(), on == 1);
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    // Index -1 is a valid view of the grid too, so the loop covers four views, -1 to 2.
    for (int view = -1; view < 3; ++view) EXPECT_EQ(window.gui().viewGrid->view(view)->scrollBarPolicy, policy) << view;
  }
  for (const QString& key : {pref_key::p_ThumbnailDatabasePath, pref_key::ThumbnailDragEnabled,
                             pref_key::p_ThumbnailDatabaseUse, pref_key::UseScrollbarsInSingleView2})
    KMO_Settings("Prefs").remove(key);
}

// The window's own setup and what it derives from the preferences and the
// command line.
TEST(MainWindowConstruction, TheWindowsSetupAndWhatItTakesFromThePreferences) {
  // The GPS source is stored as 1 in both cases. The second expects 0 all the same, because with
  // XMP off the stored source is not used.
  struct Case {
    int gpsStatus, useXmp, gpsSource, ignoreDashes;
    const char* arg;
    bool rawSwitchAllowed;
  } cases[] = {{1, 1, 1, 1, "-newinstance", true}, {0, 0, 1, 0, "-ENABLERAW", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    KMO_Settings prefs("Prefs");
    prefs.setValue(pref_key::UseGPSStatus, c.gpsStatus);
    prefs.setValue(pref_key::UseXMP, c.useXmp);
    prefs.setValue(pref_key::GPSDataSource, c.gpsSource);
    prefs.setValue(pref_key::IgnoreDashesOnFileSort, c.ignoreDashes);
    prefs.sync();
    QByteArray program("kelmora"), arg(c.arg);
    char* argv[] = {program.data(), arg.data()};
    KMO_MainWindow window(false, KMO_MainWindow::OpenGL21, false, 2, argv);
    ASSERT_FALSE(window.constructionFailed());
    EXPECT_EQ(window.windowTitle(), "Kelmora");
    EXPECT_EQ(window.minimumSize(), QSize(400, 300));
    EXPECT_EQ(window.contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    // The switch is spelled "-ENABLERAW" here and "-EnableRaw" in the raw cache test, and both
    // take effect, so its letter case must not matter.
    EXPECT_EQ(window.root().disableRawAllowed, c.rawSwitchAllowed);
    EXPECT_EQ(window.root().exifSettings.useGPS, c.gpsStatus > 0);
    EXPECT_EQ(window.root().exifSettings.gpsDataSource, c.useXmp > 0 ? c.gpsSource : 0);
    EXPECT_EQ(KMO_Collator::ignoreDashFlag.load(), c.ignoreDashes);
  }
  KMO_Settings prefs("Prefs");
  for (const QString& key : {pref_key::UseGPSStatus, pref_key::UseXMP, pref_key::GPSDataSource,
                             pref_key::IgnoreDashesOnFileSort})
    prefs.remove(key);
}

// The folder preferences reach what the construction makes: the tree's
// disabled prefixes, and the folder tree filter's submenu, which simple
// folder handling takes away.
TEST(MainWindowConstruction, TheFolderPreferencesReachTheTreeAndItsFilterMenu) {
  for (const int simple : {0, 1}) {
    SCOPED_TRACE(simple);
    KMO_Settings prefs("Prefs");
    prefs.setValue(pref_key::SimpleFoldersHandling, simple);
    // Two paths separated by a semicolon, which is why two prefixes are expected below.
    prefs.setValue(pref_key::DisableFolderPaths, QStringLiteral("/Media/Photos/Old;/srv/archive"));
    prefs.sync();
    KMO_MainWindow window(false);
    ASSERT_FALSE(window.constructionFailed());
    QAction* filterMenu = window.keyact().submenu_actions.value(112);
    ASSERT_NE(filterMenu, nullptr);
    EXPECT_EQ(filterMenu->isVisible(), simple == 0);
    EXPECT_EQ(filterMenu->isEnabled(), simple == 0);
    // A missing tree is accepted, but only with simple folder handling; the else branch fails the
    // test if the full handling lacks one.
    if (window.root().foldersData && window.root().foldersData->tree) {
      const QStringList wanted = mkDisabledPrefixes(window.prefs());
      // The expected set comes from the same helper function the program offers, so an empty
      // result on both sides would compare equal. Requiring two entries first rules that out.
      ASSERT_EQ(wanted.size(), 2);
      EXPECT_EQ(window.root().foldersData->tree->mkDisablePrefixes(),
                QSet<QString>(wanted.begin(), wanted.end()));
    } else {
      EXPECT_EQ(simple, 1) << "the full folder handling has its tree";
    }
  }
  KMO_Settings prefs("Prefs");
  prefs.remove(pref_key::SimpleFoldersHandling);
  prefs.remove(pref_key::DisableFolderPaths);
}

// Every view the construction makes knows the keys it handles itself and
// the scroll bars' width; the image views open the file menu on a right
// click when the registry gives the right button to it.
TEST(MainWindowConstruction, EveryViewGetsItsKeysScrollBarWidthAndRightClick) {
  KMO_Settings("Prefs").setValue(pref_key::ScrollBarsWidth, 17);
  KMO_MainWindow window(false);
  ASSERT_FALSE(window.constructionFailed());
  // Confirms that 17 lies within the allowed range. Were it clamped to another width, the
  // comparison in the loop would fail for a reason that has nothing to do with the views.
  ASSERT_EQ(prefClamped(window.prefs(), pref_key::ScrollBarsWidth), 17);
  // A made-up right click, looked up in the window's own shortcut registry. The expected value for
  // the views thus follows the registry, and the check after the lookup makes sure it is true, so
  // the loop does not merely compare false with false.
  KMO_UserEvent rightClick;
  rightClick.type = KMO_UserEvent::Mouse;
  rightClick.mouse.button = Qt::RightButton;
  const bool menuOnRightClick =
      window.keyact().shortcuts.mouseActionLookup(rightClick) == QLatin1String("FileContextMenu");
  EXPECT_TRUE(menuOnRightClick) << "the registry's right button";
  for (int view = -1; view < 3; ++view) {
    SCOPED_TRACE(view);
    const KMO_View* v = window.gui().viewGrid->view(view);
    EXPECT_EQ(v->scrollBarWidth, 17);
    EXPECT_FALSE(v->specialKeys.isEmpty());
    EXPECT_EQ(v->rightClickContextMenu, menuOnRightClick);
  }
  for (const KMO_ThumbView* strip : {window.thumbnailData()->gridView, window.thumbnailData()->filmstripView}) {
    SCOPED_TRACE(strip == window.thumbnailData()->gridView ? "grid" : "filmstrip");
    EXPECT_FALSE(strip->nextFileKeys.isEmpty());
  }
  KMO_Settings("Prefs").remove(pref_key::ScrollBarsWidth);
}

// The thumbnail views' selection takes its mode from the preferences at
// construction: the program's own marks or the views' selection, and the
// filmstrip opening a file without delay when none is set.
TEST(MainWindowConstruction, TheThumbnailSelectionModeFollowsThePreferences) {
  // Opening without delay needs both conditions: a delay of 0 and the views' own selection. The
  // first row has delay 0 but uses the program's marks, so it expects false; in the third the 400
  // delay does.
  const struct {
    int own, delay;
    bool noDelay;
  } cases[] = {{1, 0, false}, {0, 0, true}, {0, 400, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.own << " " << c.delay);
    KMO_Settings prefs("Prefs");
    prefs.setValue(QStringLiteral("KMOOwnSelectionMode"), c.own);
    prefs.setValue(pref_key::FilmstripFileOpenDelay, c.delay);
    prefs.sync();
    KMO_MainWindow window(false);
    ASSERT_FALSE(window.constructionFailed());
    const thumbnail_data_t& t = *window.thumbnailData();
    EXPECT_EQ(t.model->ownSelection, c.own == 1);
    for (const KMO_ThumbView* view : {t.gridView, t.filmstripView}) {
      EXPECT_EQ(view->ownSelectionMode, c.own == 1);
      // When the program keeps its own marks, Qt's selection is switched off entirely, so that two
      // selections cannot exist side by side. Otherwise the usual Ctrl and Shift selection
      // applies.
      EXPECT_EQ(view->selectionMode(),
                c.own ? QAbstractItemView::NoSelection : QAbstractItemView::ExtendedSelection);
    }
    EXPECT_EQ(t.filmstripView->noOpenDelay, c.noDelay);
    // The grid does not take part in this setting, even in the row where the filmstrip opens
    // without delay.
    EXPECT_FALSE(t.gridView->noOpenDelay);
  }
  KMO_Settings prefs("Prefs");
  prefs.remove(QStringLiteral("KMOOwnSelectionMode"));
  prefs.remove(pref_key::FilmstripFileOpenDelay);
}

// The file-type preferences reach the program's file-type tables at
// construction, each switch and list its own part.
TEST(MainWindowConstruction, TheFileTypePreferencesReachTheFileTypeTables) {
  // The order counts: the code below writes the four switches to indexes 0 to 3 and the two
  // extension lists to 4 and 5.
  const QStringList keys{"analyzeRGBFileContent", "TIFFSupport", "PNGSupport", "HEICSupport",
                         pref_key::AdditionalTIFFExts, pref_key::HEICExtensions};
  // The first four rows turn on one switch each, so a value that reached the wrong table shows up.
  // The last turns on the three formats together.
  const struct {
    int analyse, tiff, png, heic;
  } cases[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.analyse << c.tiff << c.png << c.heic);
    {
      KMO_Settings prefs("Prefs");
      prefs.setValue(keys[0], c.analyse);
      prefs.setValue(keys[1], c.tiff);
      prefs.setValue(keys[2], c.png);
      prefs.setValue(keys[3], c.heic);
      prefs.setValue(keys[4], QStringLiteral("tifx"));
      prefs.setValue(keys[5], QStringLiteral("hif"));
    }
    KMO_MainWindow window(false);
    ASSERT_FALSE(window.constructionFailed());
    EXPECT_EQ(file_type_detector::fileContentAnalyzeMode(), c.analyse == 1);
    // Extensions are stored in lower case and come back in upper case. The extra TIFF list is kept
    // even when TIFF support is off, while the HEIC list on the next line is empty without its
    // switch; support for TIFF shows only in the combined set.
    EXPECT_EQ(file_type_detector::addTiffExt(), QSet<QString>{QStringLiteral("TIFX")});
    EXPECT_EQ(file_type_detector::heicExt(), c.heic ? QSet<QString>{QStringLiteral("HIF")} : QSet<QString>());
    const QSet<QString> rgb = file_type_detector::allRGBExt();
    EXPECT_EQ(rgb.contains(QStringLiteral("TIF")) && rgb.contains(QStringLiteral("TIFX")), c.tiff == 1);
    EXPECT_EQ(rgb.contains(QStringLiteral("PNG")), c.png == 1);
    EXPECT_EQ(rgb.contains(QStringLiteral("HIF")), c.heic == 1);
    EXPECT_TRUE(rgb.contains(QStringLiteral("JPG")));
  }
  {
    KMO_Settings prefs("Prefs");
    for (const QString& key : keys) prefs.remove(key);
  }
  // The tables belong to the program and not to a window, so they still hold the last case's
  // values. Building a window after the keys are removed fills them from the defaults again, which
  // is why this comes last.
  KMO_MainWindow defaults(false);  // the tables as the other tests know them
}

// The road's information box: the window's dialog style when asked for
// it, the plain look otherwise, and the road's title and text.
TEST(MainWindowConstruction, TheRoadsInformationBoxTakesTheDialogStyleOnlyWhenAsked) {
  KMO_MainWindow window(false);
  ASSERT_FALSE(window.constructionFailed());
  const QString style = QStringLiteral("QMessageBox { font-size: 15pt; }");
  window.stateForTest().style.dialogStyle = style;
  for (const bool styled : {true, false}) {
    SCOPED_TRACE(styled);
    QStringList seen;
    // The information box is modal and holds up the test until it is closed. This timer keeps
    // firing in the box's event loop, where it can read the box and then accept it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // Everything is recorded before the box is accepted, in the same order as the expected
        // list below. The last entry is "1" when the box's parent is the window under test.
        seen << box->windowTitle() << box->text() << box->styleSheet() << QString::number(box->icon())
             << QString::number(int(box->standardButtons())) << QString::number(box->parentWidget() == &window);
        box->accept();
      }
    });
    // Started before the call, which returns only once the box is closed. The timer repeats, so a
    // tick that finds no active box does nothing and the next one tries again.
    closer.start(10);
    window.openingRoad()->display().showInformation(QStringLiteral("Title"), QStringLiteral("Text"), styled);
    // Exact equality also proves that a single box was seen, since a second one would append six
    // more strings.
    EXPECT_EQ(seen, (QStringList{"Title", "Text", styled ? style : QString(),
                                 QString::number(QMessageBox::Information), QString::number(int(QMessageBox::Ok)),
                                 "1"}));
  }
}

// The hooks the construction gives the opening road and the controllers,
// each reaching the part it names: the recent lists, the XMP switch, the
// focus peaking of the controls and the feedback overlay.
TEST(MainWindowConstruction, TheRoadsAndControllersHooksReachTheirParts) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  KMO_FileListWindowPort& list = window.thumbnailsController()->listReceiver();
  list.rememberFolder(QStringLiteral("/photos/shoot"));
  // value(0) gives an empty string for an empty list, so a hook that reached nothing fails the
  // comparison rather than crashing.
  EXPECT_EQ(window.root().actions.recentFolders().value(0), QStringLiteral("/photos/shoot"));
  KMO_AfterDisplayWindowPort& after = window.displayController()->afterDisplay().port();
  after.rememberCurrentFile(QStringLiteral("/photos/shoot/a.cr2"));
  EXPECT_EQ(window.root().actions.recentFiles().value(0), QStringLiteral("/photos/shoot/a.cr2"));

  // Compares two live answers instead of a fixed value: the port has to report whatever the
  // culling part decides.
  EXPECT_EQ(after.xmpWritable(), window.cullingController()->cullingParts().culling.xmpWritable());

  KMO_MainDisplayAdapter& display = window.openingRoad()->display();
  // Two different modes in turn, so an adapter that gave a constant answer, or kept its first one,
  // would fail on one of them.
  for (const int mode : {0, 2}) {
    window.displayController()->controls().setFocusPeaking(mode);
    EXPECT_EQ(display.focusPeakingState(), mode);
  }
  QWidget* overlay = window.gui().xmpFeedback;
  ASSERT_NE(overlay, nullptr);
  // A child widget counts as visible only while its ancestors are shown, so the window has to be
  // on screen before the overlay's visibility means anything.
  window.show();
  overlay->show();
  ASSERT_TRUE(overlay->isVisible());
  display.hideFeedbackOverlay();
  EXPECT_FALSE(overlay->isVisible());
  window.hide();
}

// The image size limits and the thumbnail database's options the
// construction publishes to the readers, each from its own preference.
TEST(MainWindowConstruction, TheReadersLimitsAndDatabaseOptionsComeFromTheirPreferences) {
  const std::pair<const pref_key_t*, int> limits[] = {
      {&pref_key::MaxPNGPreviewMpix, GP_PNG_PREVIEW_LIMIT},    {&pref_key::MaxPNGMpix, GP_PNG_LIMIT},
      {&pref_key::MaxTIFFPreviewMpix, GP_TIFF_PREVIEW_LIMIT},  {&pref_key::MaxTIFFMpix, GP_TIFF_LIMIT},
      {&pref_key::MaxHEICPreviewMpix, GP_HEIC_PREVIEW_LIMIT},  {&pref_key::MaxHEICMpix, GP_HEIC_LIMIT},
      {&pref_key::MaxTIFFForRAWCheck, GP_TIFF_RAW_CHECK_SIZE},
  };
  // The keys are in the same order as values[] below, which is written to them by index.
  const QStringList db{QStringLiteral("p_ThumbnailDatabaseUse"), pref_key::ThumbnailDatabaseThumbSize,
                       pref_key::ThumbnailDatabaseThumbCompression, pref_key::ThumbnailDatabasePixMinProcTime,
                       QStringLiteral("ThumbnailDatabaseFilesProcessing")};
  // The flags depend on several preferences together. Use alone, with size 1, compression 0 and no
  // file processing, gives just 0x1, while the second row has use off and still expects flags.
  const struct {
    int use, size, compression, minMs, files;
    qint64 flags;
  } cases[] = {{1, 0, 2, 321, 0, 0x1 | 0x2 | 0x4}, {0, 1, 1, 45, 1, 0x8 | 0x20}, {1, 1, 0, 7, 0, 0x1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minMs);
    {
      KMO_Settings prefs("Prefs");
      // Each limit gets its own number, 11 to 17 in table order, so two limits that were swapped
      // would not compare equal.
      int mpix = 11;
      for (const auto& limit : limits) prefs.setValue(*limit.first, mpix++);
      prefs.setValue(pref_key::TIFFSupportMode, c.use + 1);
      const int values[] = {c.use, c.size, c.compression, c.minMs, c.files};
      for (int i = 0; i < db.size(); ++i) prefs.setValue(db[i], values[i]);
    }
    KMO_MainWindow window(false);
    ASSERT_FALSE(window.constructionFailed());
    // Limits are stored in megapixels and published as pixels, 1048576 to the megapixel: 11
    // becomes 11534336. The clamped preference is the reference, so a stored value outside its
    // range would be expected at the nearest bound.
    for (const auto& limit : limits)
      EXPECT_EQ(runtimeInt64(limit.second), qint64(prefClamped(window.prefs(), *limit.first)) * 1048576)
          << qPrintable(*limit.first);
    EXPECT_EQ(runtimeInt64(GP_PNG_PREVIEW_LIMIT), 11 * 1048576) << "the stored value, not a default";
    EXPECT_EQ(runtimeInt64(GP_TIFF_SUPPORT_MODE), c.use + 1);
    // One 64-bit word carries both parts, the flags in the upper half and the minimum time in the
    // lower. For the first row that is 7 shifted by 32, plus 321, or 30064771393. The flags are
    // held as qint64 because shifting a 32-bit int that far is undefined.
    EXPECT_EQ(runtimeInt64(GP_THUMB_DB), (c.flags << 32) | c.minMs);
  }
  KMO_Settings prefs("Prefs");
  for (const auto& limit : limits) prefs.remove(*limit.first);
  prefs.remove(pref_key::TIFFSupportMode);
  for (const QString& key : db) prefs.remove(key);
}

// The splash is made and shown for a start without a command line unless
// the preferences turn it off; a first start's report keeps it hidden.
TEST(MainWindowConstruction, TheSplashFollowsTheCommandLineAndThePreference) {
  // The third row leaves the preference at its permissive value, so the command line alone keeps
  // the splash from being made.
  const struct {
    bool noCommandLine;
    int disabled;
    bool made;
  } cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.noCommandLine << " " << c.disabled);
    KMO_Settings("Prefs").setValue(pref_key::DisableSplashScreen, c.disabled);
    KMO_MainWindow window(c.noCommandLine);
    ASSERT_FALSE(window.constructionFailed());
    EXPECT_EQ(window.root().splash != nullptr, c.made);
    // Whether bit 0x1000 is set depends on the settings the run finds, so the check follows the
    // report instead of assuming one outcome.
    if (window.root().splash)
      EXPECT_EQ(window.root().splash->isVisible(), !(window.root().loadReport & 0x1000));
  }
  KMO_Settings("Prefs").remove(pref_key::DisableSplashScreen);
}

namespace {

// What each of the root's engine steps answered, in order.
std::vector<bool>& rootAnswers() {
  // Shared by all windows of the process and created on first use. Nothing empties it by itself,
  // so it must be cleared before each construction whose answers are to be counted.
  static std::vector<bool> answers;
  return answers;
}

// The step is a template argument because the composition holds plain function pointers, which
// cannot carry captured state. Each instantiation is its own function with the required signature,
// and it passes the real answer on unchanged, so construction proceeds just as without the
// recording.
template <kmo_composition_t::make_engines_t Step>
bool answerRecorded(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_window_engines_t& made) {
  const bool ok = Step(w, state, made);
  rootAnswers().push_back(ok);
  return ok;
}

}  // namespace

// Each object the root's engine steps make: when it cannot be made, the
// step that makes it answers failure itself (not only the window's check
// of what it handed over), construction stops at that step and the steps
// after it never run.
TEST(MainWindowConstruction, AnEngineStepThatCannotMakeItsObjectAnswersFailure) {
  // Undoes both process-wide changes, the recording composition and the injected failure, even
  // when an ASSERT leaves the test early.
  struct RestoreRoot {
    ~RestoreRoot() {
      KMO_MainWindow::setComposition(composition::calls());
      kmo_failCreationForTest(QString());
    }
  } restore;
  kmo_composition_t calls = composition::calls();
  calls.makeThreadController = &answerRecorded<&composition::makeThreadController>;
  calls.makeRawCache = &answerRecorded<&composition::makeRawCache>;
  calls.makeRawProcessor = &answerRecorded<&composition::makeRawProcessor>;
  calls.makeTimelines = &answerRecorded<&composition::makeTimelines>;
  calls.makeH265Engine = &answerRecorded<&composition::makeH265Engine>;
  calls.makeJpegCache = &answerRecorded<&composition::makeJpegCache>;
  calls.makeFileNameCache = &answerRecorded<&composition::makeFileNameCache>;
  KMO_MainWindow::setComposition(calls);
  const struct {
    const char* object;
    // The count is the failing step's place in the construction order. Three objects share step 1
    // and two share step 7; no row has 4, the timelines' step, because none of the objects listed
    // is made there.
    size_t stepsRun;  // the failing step last
  } cases[] = {
      {"metadata thread controller", 1}, {"thumbnail-database writer", 1}, {"metadata result receiver", 1},
      {"raw-image cache", 2},            {"main raw processor", 3},        {"H.265 engine", 5},
      {"non-RAW image cache", 6},        {"file-name cache", 7},           {"file-name cache thread", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    rootAnswers().clear();
    kmo_failCreationForTest(QString::fromLatin1(c.object));
    KMO_MainWindow window(false);
    EXPECT_TRUE(window.constructionFailed());
    // Must be an ASSERT: calling back() on an empty vector is undefined, so the test has to stop
    // if no step was recorded.
    ASSERT_EQ(rootAnswers().size(), c.stepsRun);
    EXPECT_FALSE(rootAnswers().back());
    // Written as step + 1 < size because the size is unsigned, and subtracting 1 from an empty one
    // would wrap round. With one recorded step the loop does not run at all.
    for (size_t step = 0; step + 1 < rootAnswers().size(); ++step) EXPECT_TRUE(rootAnswers()[step]) << step;
  }
  // With nothing failing every step answers success.
  rootAnswers().clear();
  // The last row's failure is still in force after the loop and has to be cleared before this
  // window is built.
  kmo_failCreationForTest(QString());
  KMO_MainWindow window(false);
  EXPECT_FALSE(window.constructionFailed());
  EXPECT_EQ(rootAnswers().size(), 7u);
  EXPECT_EQ(rootAnswers(), std::vector<bool>(7, true));
}
