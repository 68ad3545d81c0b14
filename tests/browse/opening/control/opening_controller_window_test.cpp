// The opening controller's answers about the window around the road, on a
// constructed window: a folder change follows the browsing mode in the
// hot-folder command and the folder tree, and marks the folder in the tree;
// a folder picked in the folder panel with Ctrl held limits the tree.
#include <functional>

#include <QAction>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <QStatusBar>
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_cache_control_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opened_file_interface.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/opening_window_side.h"
#include "browse/opening/control/paging_commands.h"
#include "browse/opening/control/rename_follow_up.h"
#include "browse/opening/control/secondary_openings.h"
#include "browse/opening/control/thumb_open_queue.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/kmo_secondary_opening_road.h"
#include "browse/opening/secondary_display_adapter.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "exif/exif_table.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_histogram_window.h"
#include "processing/raw_processor.h"
#include "processing/sub_image_data.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/rename_result.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_state.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace opening_controller_window_test {
namespace {

TEST(OpeningControllerWindow, AFolderChangeFollowsTheBrowsingMode) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.foldersController()->foldersOpened();  // the folder tree starts with its panel
  ASSERT_TRUE(window.root().foldersData && window.openingRoad());
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString folder = QDir(root.path()).absolutePath();
  QAction* hotfolder = window.keyact().action_map.value(QStringLiteral("HotfolderMode"));
  ASSERT_TRUE(hotfolder);
  KMO_OpeningWindowPort& opening = window.openingController()->windowSide();
  bool& nonFolderBrowsing = window.root().foldersData->view->nonFolderBrowsing;

  // The tree's mode before the change; hot-folder mode leaves it as it was.
  const struct {
    browsingMode_t mode;
    QString folder;
    bool treeBefore, hotfolderEnabled, treeAfter;
  } cases[] = {
      {BrowseFolder, folder, true, true, false},       {BrowseSubfolders, folder, false, false, true},
      {BrowseFixedList, folder, false, false, true},   {BrowseHotfolder, folder, true, true, true},
      {BrowseHotfolder, folder, false, true, false},   {BrowseFolder, QString(), false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << qPrintable(c.folder));
    window.openingRoad()->browsing().browsingMode = c.mode;
    nonFolderBrowsing = c.treeBefore;
    hotfolder->setEnabled(!c.hotfolderEnabled);
    opening.currentFolderChanged(c.folder);
    EXPECT_EQ(hotfolder->isEnabled(), c.hotfolderEnabled);
    EXPECT_EQ(nonFolderBrowsing, c.treeAfter);
  }
  window.openingRoad()->browsing().browsingMode = BrowseFolder;

  // The folder is marked in the folder tree through the folders controller.
  opening.currentFolderChanged(folder);
  const auto marked = [&] {
    return window.root().foldersData->pathOf(window.root().foldersData->view->currentIndex());
  };
  EXPECT_TRUE(kmo::test::waitFor([&] { return marked() == folder; }, 10000)) << qPrintable(marked());
}

// The folder panel's and the favourites' own signals reach the opening
// controller through their connections: with Ctrl held they limit the
// folder tree to the folder, with Ctrl and Shift to its parent.
TEST(OpeningControllerWindow, FolderPanelPicksWithCtrlLimitTheFolderTree) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.foldersController()->foldersOpened();
  folders_data_t* folders = window.root().foldersData;
  ASSERT_TRUE(folders && folders->tree && window.gui().foldersWindow);
  KMO_FavoriteFoldersView* favorites = window.gui().foldersWindow->favoritePanel->view;
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString parent = QDir(root.path()).absolutePath();
  const QString folder = parent + QStringLiteral("/day 1");
  ASSERT_TRUE(QDir().mkpath(folder));
  // The tree reads its levels down to the folder.
  window.openingController()->windowSide().currentFolderChanged(folder);
  ASSERT_TRUE(kmo::test::waitFor([&] { return folders->indexOf(folder).isValid(); }, 10000));

  // The deferred start-up lets the folder panel's signals through.
  folders->blockSignals(false);

  // The program's idea of the held keys follows the key events it gets.
  const auto hold = [&](Qt::KeyboardModifiers keys) {
    QTest::keyPress(&window, Qt::Key_Control, keys);
    ASSERT_EQ(QGuiApplication::keyboardModifiers(), keys);
  };
  const struct {
    const char* request;
    Qt::KeyboardModifiers keys;
    std::function<void()> emitIt;
    QString limitedTo;
  } cases[] = {
      {"favourite clicked again", Qt::ControlModifier, [&] { emit favorites->sameClicked(folder); }, folder},
      {"favourite chosen", Qt::ControlModifier | Qt::ShiftModifier, [&] { emit favorites->favoriteChanged(folder); },
       parent},
      {"tree folder chosen", Qt::ControlModifier, [&] { emit folders->currentFolderChanged(folder); }, folder},
      {"no keys", Qt::NoModifier, [&] { emit favorites->sameClicked(folder); }, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    folders->restrictFoldersTree(QString());
    hold(c.keys);
    c.emitIt();
    EXPECT_EQ(folders->tree->limitFolder, c.limitedTo);
  }
  hold(Qt::NoModifier);
}

}  // namespace

// A secondary window named after the file it shows offers no preset to
// copy when its image holds no raw data: the title's preset, its tip and
// the copy button's tip are cleared, whatever the file before left there,
// in whichever of the three windows it is shown.
TEST(OpeningControllerWindow, ASecondaryWindowWithoutRawDataOffersNoPresetToCopy) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_SecondaryOpeningRoad* road = window.openingController()->secondaryOpenings().road();
  ASSERT_TRUE(road && window.gui().viewGrid);
  KMO_ViewGrid* grid = window.gui().viewGrid;
  for (int w = 0; w < 3; ++w) ASSERT_TRUE(grid->title(w) && grid->title(w)->copySettingsButton && grid->title(w)->fileNameLabel);
  const auto offer = [](KMO_ViewTitle* title) {
    title->preset.flags |= raw_processing_preset_t::VALID;
    title->presetTip = QStringLiteral("Copy RAW settings to main window<br/>Exposure: 1.0EV");
    title->copySettingsButton->setEnabled(true);
    title->copySettingsButton->setToolTip(title->presetTip);
  };
  // Each window's own title takes the name and loses the offer; the other
  // windows' titles keep theirs.
  for (int named = 0; named < 3; ++named) {
    SCOPED_TRACE(named);
    for (int w = 0; w < 3; ++w) offer(grid->title(w));
    const QString file = QStringLiteral("/photos/a%1.jpg").arg(named);
    road->display().nameWindow(file, named);
    for (int w = 0; w < 3; ++w) {
      SCOPED_TRACE(testing::Message() << "title " << w);
      KMO_ViewTitle* title = grid->title(w);
      const bool own = w == named;
      EXPECT_EQ(bool(title->preset.flags & raw_processing_preset_t::VALID), !own);
      EXPECT_EQ(title->presetTip.isEmpty(), own) << qPrintable(title->presetTip);
      EXPECT_EQ(title->copySettingsButton->isEnabled(), !own);
      EXPECT_EQ(title->copySettingsButton->toolTip().isEmpty(), own);
      if (own) {
        EXPECT_EQ(title->fileNameLabel->property("_fullpath").toString(), file);
        EXPECT_EQ(title->fileNameLabel->property("_type").toString(), QStringLiteral("J"));
      }
    }
  }
}

// An orientation stored in a file's XMP sidecar turns the image in a
// secondary window and fits it to the window again as if the user had
// zoomed there: that window leads the locked windows from then on. A file
// whose XMP data are not read (no sidecar, XMP off for its type or in the
// preferences) is shown upright and leads nothing.
TEST(OpeningControllerWindow, AnXmpTurnInASecondaryWindowFitsItAgainAsTheUsersOwnZoom) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_SecondaryOpeningRoad* road = window.openingController()->secondaryOpenings().road();
  KMO_ViewGrid* grid = window.gui().viewGrid;
  ASSERT_TRUE(road && grid && grid->scene(1) && grid->view(1) && grid->title(1) && grid->title(1)->lockButton);
  // An unlocked window: a locked one follows the primary window instead.
  grid->title(1)->lockButton->setCheckable(true);
  {
    const QSignalBlocker quiet(grid->title(1)->lockButton);
    grid->title(1)->lockButton->setChecked(false);
  }
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const auto image = [&](const QString& name, int sidecarOrientation) {
    const QString path = QDir(root.path()).absoluteFilePath(name + QStringLiteral(".jpg"));
    QFile(path).open(QIODevice::WriteOnly);
    if (sidecarOrientation > 0) {
      QFile sidecar(QDir(root.path()).absoluteFilePath(name + QStringLiteral(".xmp")));
      EXPECT_TRUE(sidecar.open(QIODevice::WriteOnly));
      sidecar.write(QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                   "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                                   "rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
                                   "tiff:Orientation=\"%1\"/></rdf:RDF></x:xmpmeta>")
                        .arg(sidecarOrientation)
                        .toUtf8());
    }
    return path;
  };
  QMap<QString, qint32>& prefs = window.stateForTest().prefs.ints;
  const struct {
    const char* name;
    int sidecar;
    bool xmpForType;
    int useXmp;
    int orientation;
    bool leads;
  } cases[] = {
      {"turned right", 6, true, 1, 6, true},   {"turned over", 3, true, 1, 3, true},
      {"turned left", 8, true, 1, 8, true},    {"no sidecar", 0, true, 1, 1, false},
      {"off for its type", 6, false, 1, 1, false}, {"off in the preferences", 6, true, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prefs[pref_key::UseXMP] = c.useXmp;
    const QString file = image(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')), c.sidecar);
    grid->leadingWindow = -2;
    grid->scene(1)->orientation = 5;
    grid->view(1)->fitMode = KMO_FIT_SCREEN;
    road->display().prepareParameters(file, nullptr, c.xmpForType);
    road->display().showInWindow(nullptr, 1, false);
    EXPECT_EQ(grid->scene(1)->orientation, c.orientation);
    EXPECT_EQ(grid->leadingWindow, c.leads ? 1 : -2);
  }
  prefs[pref_key::UseXMP] = 1;
}

// Without a raw decoder's flip a secondary window takes the preview's
// stored orientation where the preview keeps it (and then no XMP turn),
// else the preview's EXIF orientation, else the external image's; with
// none of them the image stands upright.
TEST(OpeningControllerWindow, ASecondaryWindowTakesThePreviewsOrTheExternalImagesOrientation) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_SecondaryOpeningRoad* road = window.openingController()->secondaryOpenings().road();
  KMO_ViewGrid* grid = window.gui().viewGrid;
  ASSERT_TRUE(road && grid && grid->scene(1) && grid->view(1) && grid->rawProcessor);
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString plain = QDir(root.path()).absoluteFilePath(QStringLiteral("plain.jpg"));
  QFile(plain).open(QIODevice::WriteOnly);
  // A file whose sidecar turns the image over.
  const QString turned = QDir(root.path()).absoluteFilePath(QStringLiteral("turned.jpg"));
  QFile(turned).open(QIODevice::WriteOnly);
  QFile sidecar(QDir(root.path()).absoluteFilePath(QStringLiteral("turned.xmp")));
  ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
  sidecar.write("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                "rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
                "tiff:Orientation=\"3\"/></rdf:RDF></x:xmpmeta>");
  sidecar.close();
  KMO_RawProcessor& processor = *grid->rawProcessor;
  window.stateForTest().prefs.ints[pref_key::UseXMP] = 1;
  const struct {
    const char* what;
    bool sidecar, keepsStored;
    int stored, previewExif, externalExif;
    int orientation;
  } cases[] = {
      {"the preview keeps its stored orientation, no turn", true, true, 6, 8, 5, 6},
      {"the preview keeps its stored orientation", false, true, 7, 8, 5, 7},
      {"the preview's EXIF orientation", false, false, 6, 8, 5, 8},
      {"the external image's EXIF orientation", false, false, 6, 0, 5, 5},
      {"nothing known", false, false, 6, 0, 0, 1},
      {"nothing known, turned over", true, false, 6, 0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grid->scene(1)->orientation = 2;
    road->display().prepareParameters(c.sidecar ? turned : plain, nullptr, true);
    for (int i = 0; i < 3; ++i) {
      processor.images[i].flags = 0;
      processor.images[i].orientation = 0;
      processor.imageMeta[i].exif.tags = EXIF_Table();
    }
    if (c.keepsStored) processor.images[1].flags |= SUBIMAGE_NO_XMP;
    processor.images[1].orientation = c.stored;
    if (c.previewExif) {
      processor.images[1].flags |= SUBIMAGE_METADATA;
      exif_item_set_int(processor.imageMeta[1].exif.tags, 274, c.previewExif);
    }
    if (c.externalExif) {
      processor.images[2].flags |= SUBIMAGE_METADATA;
      exif_item_set_int(processor.imageMeta[2].exif.tags, 274, c.externalExif);
    }
    road->display().showInWindow(nullptr, 1, false);
    EXPECT_EQ(grid->scene(1)->orientation, c.orientation);
  }
  for (int i = 0; i < 3; ++i) {
    processor.images[i].flags = 0;
    processor.imageMeta[i].exif.tags = EXIF_Table();
  }
}

// The raw cache's "busy" answer reaches the road, which counts it and asks
// again; once the retries have run out it gives up and starts counting
// afresh.
TEST(OpeningControllerWindow, ABusyRawCacheAnswerCountsAsARetryOfTheOpening) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  KMO_CorvidMultiCache* raws = window.root().caches.rawCache();
  ASSERT_NE(raws, nullptr);
  KMO_OpeningState& state = window.openingRoad()->state();
  ASSERT_FALSE(state.closing);
  state.corvidRetryCount = 20;
  emit raws->corvidBusy(QStringLiteral("/nowhere/a.dng"), QString(), 1);
  EXPECT_TRUE(kmo::test::waitFor([&] { return state.corvidRetryCount == 0; }, 10000))
      << "the retries ran out: " << state.corvidRetryCount;
}

// A "busy" answer for a secondary window gives the opening up: the
// processing lock it held is let go.
TEST(OpeningControllerWindow, ABusyRawCacheAnswerForASecondaryWindowLetsTheLockGo) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  KMO_CorvidMultiCache* raws = window.root().caches.rawCache();
  ASSERT_NE(raws, nullptr);
  KMO_ProcessingLock& lock = window.openingRoad()->lock();
  ASSERT_TRUE(lock.verbose_mutex_trylock(1000, false));
  ASSERT_TRUE(lock.isHeld());
  emit raws->corvidBusy2(QStringLiteral("/nowhere/a.dng"), QString(), 1);
  EXPECT_TRUE(kmo::test::waitFor([&] { return !lock.isHeld(); }, 10000));
}

// How a secondary window zooms the image it is given: locked to the
// primary window it follows it; else it fits the screen or the width as
// the "zoom on next file" preference or the primary window's fit asks, and
// an empty primary window leaves a window that showed an image before as
// it was.
TEST(OpeningControllerWindow, ASecondaryWindowZoomsItsNewImageAsThePreferenceAndThePrimaryWindowSay) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_SecondaryOpeningRoad* road = window.openingController()->secondaryOpenings().road();
  KMO_ViewGrid* grid = window.gui().viewGrid;
  ASSERT_TRUE(road && grid && grid->view(1) && grid->view(-1) && grid->title(1) && grid->title(1)->lockButton);
  QMap<QString, qint32>& prefs = window.stateForTest().prefs.ints;
  const struct {
    const char* name;
    bool locked;
    int zoomNextFile;
    KMO_View_Fitmode primaryFit;
    bool hadImage;
    KMO_View_Fitmode fit;
  } cases[] = {
      {"fit screen asked", false, 2, KMO_FIT_NONE, true, KMO_FIT_SCREEN},
      {"primary fits the screen", false, 0, KMO_FIT_SCREEN, true, KMO_FIT_SCREEN},
      {"fit width asked", false, 3, KMO_FIT_NONE, true, KMO_FIT_WIDTH},
      {"fit width asked, primary fits the screen", false, 3, KMO_FIT_SCREEN, true, KMO_FIT_WIDTH},
      {"first image of the window", false, 0, KMO_FIT_NONE, false, KMO_FIT_SCREEN},
      {"next image of the window", false, 0, KMO_FIT_NONE, true, KMO_FIT_NONE},
      {"locked", true, 2, KMO_FIT_SCREEN, false, KMO_FIT_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prefs[pref_key::ImageZoomNextFile] = c.zoomNextFile;
    grid->view(-1)->fitMode = c.primaryFit;
    grid->title(1)->lockButton->setCheckable(true);
    {
      const QSignalBlocker quiet(grid->title(1)->lockButton);
      grid->title(1)->lockButton->setChecked(c.locked);
    }
    grid->view(1)->fitMode = KMO_FIT_NONE;
    grid->leadingWindow = 0;
    road->display().prepareParameters(QStringLiteral("/photos/none.jpg"), nullptr, false);
    road->display().showInWindow(nullptr, 1, c.hadImage);
    EXPECT_EQ(grid->view(1)->fitMode, c.fit);
    // Following a locked window starts the lead anew.
    EXPECT_EQ(grid->leadingWindow, c.locked ? -2 : 0);
  }
  prefs[pref_key::ImageZoomNextFile] = 0;
  grid->view(-1)->fitMode = KMO_FIT_SCREEN;
}

// A file or a folder dropped on any of the window's drop targets (the
// filmstrip, the grid of thumbnails, the image views, the message labels
// over the views and over the grid) opens: the road takes the dropped
// folder, or the folder of the dropped file, as its opened folder.
TEST(OpeningControllerWindow, EveryDropTargetOpensWhatIsDroppedOnIt) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  QTimer watchdog;
  closeDisplayReports(watchdog);
  const QString workingFolder = QDir::currentPath();
  thumbnail_data_t* thumbs = window.thumbnailData();
  KMO_ViewGrid* grid = window.gui().viewGrid;
  ASSERT_TRUE(thumbs && thumbs->filmstripView && thumbs->gridView && grid && grid->messageLabel &&
              window.gui().gridMessageLabel);
  KMO_DND_Label* gridLabel = window.gui().gridMessageLabel;
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  KMO_OpeningState& state = window.openingRoad()->state();
  const struct {
    const char* target;
    bool file;
    std::function<void(const QString&)> drop;
  } cases[] = {
      {"filmstrip file", true, [&](const QString& p) { emit thumbs->filmstripView->ev_fileDropped(p); }},
      {"filmstrip folder", false,
       [&](const QString& p) { emit thumbs->filmstripView->ev_folderDropped(p, 0); }},
      {"grid file", true, [&](const QString& p) { emit thumbs->gridView->ev_fileDropped(p); }},
      {"grid folder", false, [&](const QString& p) { emit thumbs->gridView->ev_folderDropped(p, 0); }},
      {"views file", true, [&](const QString& p) { emit grid->ev_fileDropped(p, false); }},
      {"views folder", false, [&](const QString& p) { emit grid->ev_folderDropped(p, 0); }},
      {"view label file", true, [&](const QString& p) { emit grid->messageLabel->ev_fileDropped(p); }},
      {"view label folder", false,
       [&](const QString& p) { emit grid->messageLabel->ev_folderDropped(p, 0); }},
      {"grid label file", true, [&](const QString& p) { emit gridLabel->ev_fileDropped(p); }},
      {"grid label folder", false, [&](const QString& p) { emit gridLabel->ev_folderDropped(p, 0); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const QString folder = QDir(root.path()).absoluteFilePath(QString::number(n++));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList files = writeBarFiles(folder, {QStringLiteral("a.dng")});
    ASSERT_EQ(files.size(), 1);
    c.drop(c.file ? files[0] : folder);
    EXPECT_EQ(state.openedFolder, folder);
    if (c.file && state.openedFolder == folder)
      EXPECT_TRUE(kmo::test::waitFor([&] { return state.currentFile == files[0]; }, 30000))
          << qPrintable(state.currentFile);
    kmo::test::settle(30);
    ASSERT_TRUE(kmo::test::waitFor([&] { return !window.openingRoad()->lock().isHeld(); }, 30000));
  }
  EXPECT_TRUE(window.openingController()->openCommands().folderOpenedSinceStart());
  QDir::setCurrent(workingFolder);
}

// The controller's and its command objects' other connections, each made
// once at set-up: the thumbnail views' steps and scrolls, the queue of
// chosen thumbnails, the filmstrip's visibility, the favourites' and the
// folder tree's activations, the caches' answers for the secondary windows
// and the queued-open timer.
TEST(OpeningControllerWindow, EveryViewAndCacheSignalIsConnectedOnce) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.foldersController()->foldersOpened();
  KMO_OpeningController* o = window.openingController();
  thumbnail_data_t* t = window.thumbnailData();
  ASSERT_TRUE(o && t && t->filmstripView && t->gridView && window.gui().filmstripWindow &&
              window.gui().foldersWindow && window.root().foldersData && window.root().caches.rawCache() &&
              window.root().caches.jpegCache());
  KMO_FavoriteFoldersView* favorites = window.gui().foldersWindow->favoritePanel->view;
  KMO_CorvidMultiCache* raw = window.root().caches.rawCache();
  using C = KMO_OpeningController;
  using OC = KMO_OpenCommands;
  using Q = KMO_ThumbOpenQueue;
  using S = KMO_SecondaryOpenings;
  KMO_OpenCommands* open = &o->openCommands();
  KMO_ThumbOpenQueue* queue = &o->thumbOpenQueue();
  KMO_SecondaryOpenings* secondary = &o->secondaryOpenings();
  using P = KMO_PagingCommands;
  KMO_PagingCommands* paging = &o->paging();
  QTimer* timer = nullptr;
  for (QTimer* child : queue->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isSingleShot() && child->timerType() == Qt::PreciseTimer) timer = child;
  ASSERT_NE(timer, nullptr);
  const struct {
    const char* name;
    std::function<bool()> disconnectIt;
  } cases[] = {
      {"filmstrip visibility",
       [&] {
         return QObject::disconnect(window.gui().filmstripWindow, &KMO_Filmstrip::filmstripVisibilityChanged,
                                    paging, &P::filmstripViewChanged);
       }},
      {"file queued",
       [&] { return QObject::disconnect(t, &thumbnail_data_t::fileQueued, queue, &Q::scheduleQueuedOpen); }},
      {"position",
       [&] {
         return QObject::disconnect(t, &thumbnail_data_t::filePositionChanged, paging, &P::positionChanged);
       }},
      {"filmstrip next",
       [&] {
         return QObject::disconnect(t->filmstripView, &KMO_ThumbView::nextFileFast, paging, &P::nextFile);
       }},
      {"filmstrip prev",
       [&] {
         return QObject::disconnect(t->filmstripView, &KMO_ThumbView::prevFileFast, paging, &P::prevFile);
       }},
      {"grid prev",
       [&] { return QObject::disconnect(t->gridView, &KMO_ThumbView::prevFileFast, paging, &P::prevFile); }},
      {"filmstrip scrolled",
       [&] {
         return QObject::disconnect(t->filmstripView, &KMO_ThumbView::panelScrolled, paging,
                                    &P::filmstripViewChanged);
       }},
      {"grid scrolled",
       [&] {
         return QObject::disconnect(t->gridView, &KMO_ThumbView::panelScrolled, paging,
                                    &P::filmstripViewChanged);
       }},
      {"favourite activated",
       [&] {
         return QObject::disconnect(favorites, &KMO_FavoriteFoldersView::favoriteActivated, open,
                                    &OC::openThumbnailFolderAndFile);
       }},
      {"tree folder activated",
       [&] {
         return QObject::disconnect(window.root().foldersData, &folders_data_t::currentFolderActivated, open,
                                    &OC::openThumbnailFolderAndFile);
       }},
      {"raw answer",
       [&] {
         return QObject::disconnect(raw, &KMO_CorvidMultiCache::processedFile2, secondary,
                                    &S::openFile2CorvidOnly);
       }},
      {"raw answer with jpeg",
       [&] {
         return QObject::disconnect(raw, &KMO_CorvidMultiCache::processedFile2JpegExists, secondary,
                                    &S::openFile2JpegExists);
       }},
      {"jpeg answer",
       [&] {
         return QObject::disconnect(window.root().caches.jpegCache(), &KMO_JpegCache::processedJpegFile2,
                                    secondary, &S::openFile2CorvidAndJpeg);
       }},
      {"queued open timer",
       [&] { return QObject::disconnect(timer, &QTimer::timeout, queue, &Q::openFileQueuedByThumbView); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.disconnectIt());
    EXPECT_FALSE(c.disconnectIt());
  }
}

// A folder chosen in the folder tree or the favourites, or activated there
// (a double click), opens: the road takes it as its opened folder.
TEST(OpeningControllerWindow, AFolderChosenOrActivatedInThePanelOpens) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  QTimer watchdog;
  closeDisplayReports(watchdog);
  const QString workingFolder = QDir::currentPath();
  window.foldersController()->foldersOpened();
  folders_data_t* folders = window.root().foldersData;
  ASSERT_TRUE(folders && window.gui().foldersWindow);
  folders->blockSignals(false);
  KMO_FavoriteFoldersView* favorites = window.gui().foldersWindow->favoritePanel->view;
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  KMO_OpeningState& state = window.openingRoad()->state();
  const struct {
    const char* request;
    std::function<void(const QString&)> emitIt;
  } cases[] = {
      {"favourite chosen", [&](const QString& f) { emit favorites->favoriteChanged(f); }},
      {"favourite activated", [&](const QString& f) { emit favorites->favoriteActivated(f); }},
      {"tree folder chosen", [&](const QString& f) { emit folders->currentFolderChanged(f); }},
      {"tree folder activated", [&](const QString& f) { emit folders->currentFolderActivated(f); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    const QString folder = QDir(root.path()).absoluteFilePath(QStringLiteral("f%1").arg(n++));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(writeBarFiles(folder, {QStringLiteral("a.dng")}).size(), 1);
    c.emitIt(folder);
    EXPECT_EQ(state.openedFolder, folder);
    kmo::test::settle(30);
    ASSERT_TRUE(kmo::test::waitFor([&] { return !window.openingRoad()->lock().isHeld(); }, 30000));
  }
  QDir::setCurrent(workingFolder);
}

// The controller's answers and requests about the window around the road,
// each read back from the window part it names.
TEST(OpeningControllerWindow, ItsWindowRequestsReachThePartsTheyName) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  KMO_OpeningController& o = *window.openingController();
  // The road's ports as the road holds them.
  KMO_OpeningWindowPort& place = o.windowSide();
  KMO_RoadInterfacePort& ui = o.openedFile();
  KMO_CacheControlPort& caches = o.windowSide();
  KMO_OpeningState& state = window.openingRoad()->state();
  const kmo_gui_t& gui = window.gui();
  ASSERT_TRUE(gui.bottomBar.exifData && gui.histogramWindow && gui.foldersWindow && window.statusBar());

  state.prefetchStreak = 4;
  place.setCurrentFolder(QStringLiteral("/shots/day 3"));
  EXPECT_EQ(window.context().currentFolder(), QStringLiteral("/shots/day 3"));
  EXPECT_EQ(state.prefetchStreak, 0);
  // The interface that follows an opened file sets it alike.
  state.prefetchStreak = 4;
  ui.setCurrentFolder(QStringLiteral("/shots/day 4"));
  EXPECT_EQ(window.context().currentFolder(), QStringLiteral("/shots/day 4"));
  EXPECT_EQ(state.prefetchStreak, 0);

  // A file set by the road becomes the context's current file, and its
  // folder the current folder.
  const QString savedDir = QDir::currentPath();
  QTemporaryDir shots;
  ASSERT_TRUE(shots.isValid());
  const QString shot = QDir(shots.path()).filePath(QStringLiteral("a.dng"));
  ui.setCurrentFile(shot, 0);
  EXPECT_EQ(window.context().currentFile(), shot);
  EXPECT_EQ(window.context().currentFolder(), QDir(shots.path()).absolutePath());
  QDir::setCurrent(savedDir);

  state.currentImageIndex = 1;
  state.requestedImageIndex = 2;
  ui.noFile(0, false);
  EXPECT_EQ(state.currentImageIndex, -1);
  EXPECT_EQ(state.requestedImageIndex, -1);

  gui.bottomBar.exifData->setText(QStringLiteral("1/250 f/8"));
  ui.clearExifDisplay();
  EXPECT_EQ(gui.bottomBar.exifData->text(), QString());

  QAction* full = window.keyact().action_map.value(QStringLiteral("Fullscreen"));
  ASSERT_NE(full, nullptr);
  full->setCheckable(true);
  for (bool on : {true, false}) {
    full->setChecked(on);
    EXPECT_EQ(place.fullscreenChecked(), on);
  }

  gui.foldersWindow->setManualVisible(false);
  place.showFolderPanel();
  EXPECT_TRUE(gui.foldersWindow->manualVisible);

  EXPECT_FALSE(ui.histogramDisabled());
  ui.disableHistogram(true);
  EXPECT_TRUE(gui.histogramWindow->disabled);
  EXPECT_TRUE(ui.histogramDisabled());

  for (bool on : {false, true}) {
    ui.setStatusBarUpdatesEnabled(on);
    EXPECT_EQ(window.statusBar()->updatesEnabled(), on);
  }
  QAction* next = window.keyact().action_map.value(QStringLiteral("NextFile"));
  ASSERT_NE(next, nullptr);
  for (bool on : {false, true, false}) {
    ui.setActionEnabled(QStringLiteral("NextFile"), on);
    EXPECT_EQ(next->isEnabled(), on);
  }

  gui.foldersWindow->setManualVisible(false);
  ui.showFoldersPanel();
  EXPECT_TRUE(gui.foldersWindow->manualVisible);

  window.thumbnailData()->decoder->fetchPaused = 0;
  caches.pauseThumbnailFetcher();
  EXPECT_EQ(int(window.thumbnailData()->decoder->fetchPaused), 1);

  window.root().caches.stopAllCaches();
  ASSERT_FALSE(state.cachesRunning);
  caches.startAllCaches();
  EXPECT_TRUE(state.cachesRunning);

  window.root().rawProcessor->images[0].name = QStringLiteral("raw");
  ui.clearMainProcessorData();
  EXPECT_TRUE(window.root().rawProcessor->images[0].name.isEmpty());

  const QString workingFolder = QDir::currentPath();
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  place.setProcessCurrentDir(elsewhere.path());
  EXPECT_EQ(QDir::currentPath(), QDir(elsewhere.path()).canonicalPath());
  QDir::setCurrent(workingFolder);

  // The window's features get what the road hands them.
  QStringList handed;
  const QMetaObject::Connection menu = QObject::connect(
      &o.openedFile(), &KMO_OpenedFileInterface::fileMenuFollows,
      [&](int opts, const QString& path, bool noFiles, int count, unsigned flags) {
        handed
            << QStringLiteral("menu %1 %2 %3 %4 %5").arg(opts).arg(path).arg(noFiles).arg(count).arg(flags);
      });
  const QMetaObject::Connection follows =
      QObject::connect(&o.openedFile(), &KMO_OpenedFileInterface::displayControlsFollow,
                       [&](bool keep) { handed << QStringLiteral("follows %1").arg(keep); });
  ui.fileMenuSetupOps(3, QStringLiteral("/photos/a.dng"), false, 7, 2u);
  ui.setWBSB(true);
  ui.setWBSB(false);
  EXPECT_EQ(handed, QStringList({QStringLiteral("menu 3 /photos/a.dng 0 7 2"), QStringLiteral("follows 1"),
                                 QStringLiteral("follows 0")}));
  QObject::disconnect(menu);
  QObject::disconnect(follows);
}

// A thumbnail chosen while the window still starts waits the open delay
// and asks again; once the window closes nothing waits any more.
TEST(OpeningControllerWindow, AQueuedOpenWaitsWhileTheWindowStarts) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.thumbnailData()->decoder->fetchPaused = 1;
  KMO_ThumbOpenQueue* o = &window.openingController()->thumbOpenQueue();
  QTimer* timer = nullptr;
  for (QTimer* child : o->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isSingleShot() && child->timerType() == Qt::PreciseTimer) timer = child;
  ASSERT_NE(timer, nullptr);
  window.stateForTest().prefs.ints[pref_key::FilmstripFileOpenDelay] = 120;
  const struct {
    int startup;
    bool waits;
  } cases[] = {{0, true}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startup);
    timer->stop();
    window.root().startupState = c.startup;
    o->openFileQueuedByThumbView();
    EXPECT_EQ(timer->isActive(), c.waits);
    if (c.waits) EXPECT_EQ(timer->interval(), 120);
  }
  timer->stop();
}

namespace {

class OpeningRenameWindow : public kmo::test::ListedBarFilesWindow {};

// A rename passed on through the window: the recent files' names and their
// entries follow the renamed file, the metadata cache keeps its record
// under the new name, and the checked files are checked again under their
// new names; a selection of files none renamed is left as it is.
TEST_F(OpeningRenameWindow, ARenameReachesTheRecentFilesTheCacheAndTheCheckedFiles) {
  const QString renamed = paths[2];
  rename_result_t rename;
  KMO_Undo_filePair pair;
  pair.from = paths[0];
  pair.to = renamed;
  rename.files << pair;
  rename.renameMap.insert(paths[0].toLower(), renamed);

  QStringList& recent = window.root().actions.recentFiles();
  recent = QStringList{paths[1], paths[0]};
  window.root().actions.updateRecentFileActions();
  KMO_MetadataCache& cache = window.thumbnailData()->decoder->metadataCache();
  cache.removeEntry(renamed);
  cache.put(paths[0], SharedMetadataCacheItem(new MetadataCacheItem));

  window.openingController()->renameFollowUp().rewriteForRename(rename);
  EXPECT_EQ(recent, (QStringList{paths[1], renamed}));
  const QList<QAction*>& entries = window.root().actions.recentFileActions();
  ASSERT_GE(entries.size(), 2);
  EXPECT_EQ(entries[1]->data().toString(), renamed);
  EXPECT_EQ(entries[1]->text(), QDir::toNativeSeparators(QStringLiteral("&2 ") + renamed));
  EXPECT_EQ(entries[0]->data().toString(), paths[1]);
  const QStringList keys = cache.cacheKeys();
  EXPECT_TRUE(keys.contains(renamed.toLower()));
  EXPECT_FALSE(keys.contains(paths[0].toLower()));

  KMO_ThumbModel& model = *window.thumbnailData()->model;
  const struct {
    QStringList checked, after;
  } cases[] = {
      {{paths[0], paths[1]}, {paths[1], renamed}},
      {{paths[1]}, {paths[1], paths[0]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qPrintable(c.checked.join(' ')));
    model.setSelectionByPaths({paths[1], paths[0]}, true, false);
    window.openingController()->renameFollowUp().rewriteRenamedSelection(c.checked, rename);
    QStringList checked = model.checkedFilesList();
    checked.sort();
    QStringList after = c.after;
    after.sort();
    EXPECT_EQ(checked, after);
  }
}

}  // namespace
}  // namespace opening_controller_window_test
