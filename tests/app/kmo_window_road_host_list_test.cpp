// The main window's answers about the displayed list and its folder, over
// the real window: a delivered list follows the sort order and filter the
// filtering pass applies, a folder change puts the filter aside for
// "Enable file filtering", the place in the list survives a re-filter, and
// the folder answers reach the caption, the panels, the metadata pipeline,
// the bottom bar and the busy cursor.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/opening/base/kmo_busy_cursor.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opened_file_interface.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/opening_window_side.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/control/folders_controller.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_two_width_label.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/file_filter_commands.h"
#include "thumbnails/control/sort_filter_requests.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/control/thumbnails_list_receiver.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/after_display_answers.h"
#include "views/control/display_controller.h"
#include "views/control/zoom_control.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "window/kmo_controllers.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_road_host.h"
#include "window/status_texts.h"
#include "window/window_actions.h"

namespace {

// Under this order the files a, b, c are listed as c, b, a.
constexpr unsigned kReverseNameSort = 0x10001;

// Gives each test a new window and a temporary folder. Tests send lists in through deliver, which
// takes the same getFileList call for new and refreshed lists, and read the result from the
// thumbnail model or from the window's parts.
class RoadHostList : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    window.root().startupState = 1;
    thumbs = window.thumbnailData();
    // With fetching paused, queued jobs stay in the queue where a test can count them, and the
    // empty test files are not read in the background. A test that needs the fetcher running sets
    // this to 0 itself.
    thumbs->decoder->fetchPaused = 1;
  }

  QString path(const QString& name) const { return folder.filePath(name); }

  // Creates every named file on disk before taking its QFileInfo, so each entry describes an
  // existing file. Opening with WriteOnly also empties a file that already has content, so this
  // helper cannot be used for a file whose bytes matter.
  DualFileInfoList files(const QStringList& names) const {
    DualFileInfoList list;
    for (const QString& name : names) {
      QFile(path(name)).open(QIODevice::WriteOnly);
      list << DualFileInfo(QFileInfo(path(name)));
    }
    return list;
  }

  // With fc_flags::NewList the list counts as a folder newly opened, which puts the current filter
  // aside. With flags 0 it is a refresh of the same folder, which keeps the filter.
  void deliver(const QStringList& names, unsigned flags) {
    window.openingController()->openCommands().getFileList(files(names), folder.path(), flags, QString(),
                                                           rename_result_t(), QStringList());
  }

  // Reads the displayed list, that is, the names left after filtering and in sorted order, not the
  // list as delivered.
  QStringList shown() const {
    QStringList names;
    for (const fileInfoData& f : thumbs->model->displayedList) names << f.name;
    return names;
  }

  // Gives nullptr for a name that is not in the map.
  QAction* action(const char* id) const { return window.keyact().action_map.value(QString::fromLatin1(id)); }

  // Declared before the window and therefore destroyed after it, so the directory still exists
  // while the window shuts down.
  QTemporaryDir folder;
  KMO_MainWindow window;
  // Points into the window, which owns it; it is set in SetUp once the construction is known to
  // have succeeded.
  thumbnail_data_t* thumbs = nullptr;
};

TEST_F(RoadHostList, NewAndRefreshedListsKeepTheSortOrderAndFilterOfThePass) {
  KMO_FilesFilterPass& pass = window.thumbnailsController()->hosts().filter()->pass;
  // These compare addresses, not values. The opening road, the window's context and the filter
  // pass must share one list state, or a sort order or filter set through one of them would not
  // reach the others.
  ASSERT_EQ(&window.openingRoad()->listState(), &window.context().listState());
  ASSERT_EQ(&pass.lastSortOrder, &window.context().listState().sortOrder);
  ASSERT_EQ(&pass.currentFilter, &window.context().listState().currentFilter);

  // The order the panel shows and the pass applied.
  window.gui().sortFilterWindow->setSortOrder(kReverseNameSort);
  // The panel and the shared state are set to the same order by hand, because the state is what
  // the pass reads and the panel is what the user sees.
  window.context().listState().sortOrder = kReverseNameSort;
  deliver({"a.dng", "b.dng", "c.dng"}, fc_flags::NewList);
  EXPECT_EQ(shown(), (QStringList{"c.dng", "b.dng", "a.dng"}));
  // A file added from outside: the refreshed list keeps the order.
  deliver({"a.dng", "b.dng", "c.dng", "d.dng"}, 0);
  EXPECT_EQ(shown(), (QStringList{"d.dng", "c.dng", "b.dng", "a.dng"}));

  // A name filter the pass applied holds for the next refresh too.
  window.thumbnailsController()->sortFilter().filterByNameSet(QStringLiteral("b"), false);
  window.services().fileList->doFilesFilter(5);
  ASSERT_EQ(shown(), (QStringList{"b.dng"}));
  // The new bz.dng also contains "b", so it passes the filter and, in reverse order, comes before
  // b.dng. The other names stay hidden, which shows that the refresh applied both filter and
  // order.
  deliver({"a.dng", "b.dng", "bz.dng", "c.dng", "d.dng"}, 0);
  EXPECT_EQ(shown(), (QStringList{"bz.dng", "b.dng"}));
}

// The folder reloaded (its list read again as a whole): the checked files
// still listed stay checked; a file gone takes its mark along.
TEST_F(RoadHostList, AReloadedFolderKeepsTheCheckMarksOfTheFilesStillListed) {
  deliver({"a.dng", "b.dng", "c.dng"}, fc_flags::NewList);
  thumbs->model->setSelectionByPaths({path("a.dng"), path("c.dng")}, true, false);
  ASSERT_EQ(thumbs->model->checkedCount(), 2);
  // The file is removed from disk as well as left out of the next list, so the two agree about
  // what the folder holds.
  QFile::remove(path("c.dng"));
  deliver({"a.dng", "b.dng"}, 0x2 | fc_flags::DropLockStates);
  // Of the marks on a.dng and c.dng only the first survives, and this one mark is enough to keep
  // "DeSelectAll" enabled.
  EXPECT_EQ(thumbs->model->checkedFilesList(), QStringList{path("a.dng")});
  EXPECT_TRUE(action("DeSelectAll")->isEnabled());
}

TEST_F(RoadHostList, AFolderChangePutsTheFilterAsideAndEnableFileFilteringBringsItBack) {
  deliver({"a.dng", "b.dng"}, fc_flags::NewList);
  filterSettings rejected;
  rejected.addCode(0x201);
  // Recall makes the remembered filter the current one, so planting it here gives the pass a
  // filter to apply without going through the panel.
  window.thumbnailsController()->hosts().filter()->pass.rememberedFilter = rejected;
  window.thumbnailsController()->filterCommands().recallCurrentFiltering();
  window.services().fileList->doFilesFilter(5);
  ASSERT_EQ(window.context().listState().currentFilter.criteria, rejected.criteria);

  deliver({"c.dng"}, fc_flags::NewList);
  // The criteria move from the current filter to the saved one. The folder statistics must be
  // emptied too, since they hold filter settings of their own.
  EXPECT_TRUE(window.context().listState().currentFilter.criteria.isEmpty());
  EXPECT_EQ(window.context().listState().savedFilter.criteria, rejected.criteria);
  EXPECT_TRUE(thumbs->folderStats.currentFilterSettings(QString(), false).criteria.isEmpty());
  ASSERT_TRUE(action("FolderFilterToggle")->isEnabled());
  EXPECT_EQ(action("FolderFilterToggle")->text(), QStringLiteral("Enable file filtering"));

  // Switching on takes the criteria back from the saved filter, and the action's text changes to
  // name the opposite step.
  window.thumbnailsController()->filterCommands().toggleFileFiltering();  // V
  window.services().fileList->doFilesFilter(10);
  EXPECT_EQ(window.context().listState().currentFilter.criteria, rejected.criteria);
  EXPECT_EQ(action("FolderFilterToggle")->text(), QStringLiteral("Disable file filtering"));
  window.thumbnailsController()->filterCommands().toggleFileFiltering();
  window.services().fileList->doFilesFilter(15);
  EXPECT_TRUE(window.context().listState().currentFilter.criteria.isEmpty());

  // Remember keeps the filter in force for Recall.
  window.thumbnailsController()->filterCommands().toggleFileFiltering();
  window.services().fileList->doFilesFilter(20);
  // The remembered filter still holds the criteria planted at the start. Emptying it first means
  // that the match below can only come from rememberCurrentFiltering.
  window.thumbnailsController()->hosts().filter()->pass.rememberedFilter = filterSettings();
  window.thumbnailsController()->filterCommands().rememberCurrentFiltering();
  EXPECT_EQ(window.thumbnailsController()->hosts().filter()->pass.rememberedFilter.criteria,
            rejected.criteria);
  EXPECT_TRUE(action("FolderFilterRecall")->isEnabled());
}

TEST_F(RoadHostList, ThePlaceInTheListIsRememberedAndRestoredAroundARefilter) {
  deliver({"a.dng", "b.dng", "c.dng"}, fc_flags::NewList);
  thumbs->setFileActivationState(path("b.dng"), 3, true);
  KMO_WindowFilterHost& host = *window.thumbnailsController()->hosts().filter();
  // Bit 0x1 of the answer tells that a place was remembered.
  EXPECT_TRUE(host.rememberPosition() & 0x1);
  // The active file and the thumbnail queue are both cleared, so b.dng can return to the queue
  // only from the remembered place.
  thumbs->setFileActivationState(QString(), 0, false);
  thumbs->thumbq.clear();
  host.restorePosition(true);
  EXPECT_EQ(thumbs->thumbq.take(0), path("b.dng"));

  // A forced place names the file the caller gives.
  EXPECT_TRUE(host.rememberPositionAround(2, path("c.dng"), QString()) & 0x1);
  thumbs->thumbq.clear();
  host.restorePosition(true);
  EXPECT_EQ(thumbs->thumbq.take(0), path("c.dng"));

  // A type other than 0 stands for an undo whose selection is still to be restored; dropping it
  // sets the type back to 0.
  window.context().listState().pendingUndo.type = 5;
  host.dropUndoSelection();
  EXPECT_EQ(window.context().listState().pendingUndo.type, 0);
}

// The filter asks the decoder for the metadata it lacks, as metadata jobs,
// and takes them back when it no longer needs them.
TEST_F(RoadHostList, TheFilterQueuesTheMetadataItLacksAndClearsTheQueue) {
  KMO_WindowFilterHost& host = *window.thumbnailsController()->hosts().filter();
  ASSERT_TRUE(thumbs->decoder);
  KMO_MetadataDecoder& decoder = *thumbs->decoder;
  // The decoder must stay paused while the jobs are counted, or it could take them from the queue
  // between the request and the check.
  decoder.fetchPaused = 1;
  const int before = decoder.pendingMetadataJobs();
  // Neither file is created: the request queues a job for each entry without needing the file to
  // exist.
  host.requestMetadata({DualFileInfo(QFileInfo(path("m1.dng"))), DualFileInfo(QFileInfo(path("m2.dng")))});
  EXPECT_EQ(decoder.pendingMetadataJobs(), before + 2);
  host.clearMetadataQueue();
  // The clearing empties the whole metadata queue, so the count goes to 0 and not back to the
  // number from before the request.
  EXPECT_EQ(decoder.pendingMetadataJobs(), 0);
  decoder.fetchPaused = 0;
}

TEST_F(RoadHostList, AFolderBrowsedToSelectsTheFileLastShownThere) {
  KMO_FileListWindowPort& host = window.thumbnailsController()->listReceiver();
  // The recent files are searched from the front. The first entry lies in another folder and is
  // passed over, so b.dng is found before a.dng; a folder without an entry gives an empty string.
  window.root().actions.recentFiles() =
      QStringList{QStringLiteral("/elsewhere/x.dng"), path("b.dng"), path("a.dng")};
  EXPECT_EQ(host.lastShownFileIn(folder.path()), path("b.dng"));
  EXPECT_EQ(host.lastShownFileIn(QStringLiteral("/nowhere")), QString());

  thumbs->thumbq.clear();
  // The flag 0x40 makes the delivery choose the file last shown in the folder. The result is b.dng
  // although a.dng comes first in the list.
  deliver({"a.dng", "b.dng", "c.dng"}, 0x40 | fc_flags::NewList);
  EXPECT_EQ(thumbs->thumbq.take(0), path("b.dng"));
}

// The selection commands follow the list: none while it is empty;
// deselecting and saving the selection also wait for a checked file. A
// filter put aside is offered back under the text given.
TEST_F(RoadHostList, TheSelectionCommandsFollowTheListAndItsCheckMarks) {
  KMO_FileListWindowPort& host = window.thumbnailsController()->listReceiver();
  deliver({"a.dng", "b.dng"}, fc_flags::NewList);
  // The list commands follow the switch alone, while the checked commands need the switch and a
  // checked file. The last row shows that a checked file does not enable them when the switch is
  // off.
  const struct {
    bool on;
    QStringList checked;
    bool listCommands, checkedCommands;
  } cases[] = {
      {true, {}, true, false},
      {true, {path("b.dng")}, true, true},
      {false, {path("b.dng")}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.on << " " << c.checked.size());
    thumbs->model->setSelectionByPaths(c.checked, true, false);
    for (const char* id : {"SelectAll", "InvertSelect", "SelectByRatingLabel", "DeSelectAll", "SaveSelectionToFile"}) {
      ASSERT_NE(action(id), nullptr) << id;
      // Each action starts in the state opposite to the switch, so the list commands pass only if
      // the call really changes them.
      action(id)->setEnabled(!c.on);
    }
    host.enableFilesSelectionActions(c.on);
    for (const char* id : {"SelectAll", "InvertSelect", "SelectByRatingLabel"})
      EXPECT_EQ(action(id)->isEnabled(), c.listCommands) << id;
    for (const char* id : {"DeSelectAll", "SaveSelectionToFile"})
      EXPECT_EQ(action(id)->isEnabled(), c.checkedCommands) << id;
  }

  QAction* toggle = action("FolderFilterToggle");
  ASSERT_NE(toggle, nullptr);
  // Disabled first, so that finding it enabled shows the offer did it.
  toggle->setEnabled(false);
  host.offerFilterRestore(QStringLiteral("Restore filter: 3 stars"));
  EXPECT_TRUE(toggle->isEnabled());
  EXPECT_EQ(toggle->text(), QStringLiteral("Restore filter: 3 stars"));
}

TEST_F(RoadHostList, FolderAnswersReachTheWindowsParts) {
  KMO_FileListWindowPort& host = window.thumbnailsController()->listReceiver();
  // The caption is shortened to the width on screen, so the window needs a size and a finished
  // layout before the text is set.
  window.resize(1200, 800);
  window.show();
  QCoreApplication::processEvents();

  // The caption, shortened in the middle to the visible page.
  const QString longFolder = QStringLiteral("/photos/") + QString(400, QLatin1Char('x')) + QStringLiteral("/day");
  host.setFolderCaption(longFolder);
  const QString caption = window.gui().gridHeaderLabel1->text();
  EXPECT_TRUE(caption.startsWith(QStringLiteral("/photos/")));
  EXPECT_TRUE(caption.endsWith(QStringLiteral("/day")));
  EXPECT_LT(caption.size(), longFolder.size());
  host.setFolderCaption(QString());
  EXPECT_TRUE(window.gui().gridHeaderLabel1->text().isEmpty());

  window.gui().foldersWindow->setManualVisible(false);
  window.openingController()->openedFile().showFoldersPanel();
  EXPECT_TRUE(window.gui().foldersWindow->manualVisible);

  // The metadata cache keeps the listed folders when it trims its entries.
  KMO_FileListMetadataPort& thumbnails = window.thumbnailsController()->listMetadata();
  // Folder names are kept in lower case, so "/Photos/Day1" is stored as "/photos/day1". Each call
  // replaces the earlier set, and an empty list clears it.
  thumbnails.setListFolders({QStringLiteral("/Photos/Day1"), QStringLiteral("/photos/day2")});
  EXPECT_EQ(thumbs->decoder->metadataCache().keptFolders,
            (QSet<QString>{QStringLiteral("/photos/day1"), QStringLiteral("/photos/day2")}));
  thumbnails.setListFolders({});
  EXPECT_TRUE(thumbs->decoder->metadataCache().keptFolders.isEmpty());

  // The fetcher paused while a file opens resumes with the lock's release.
  thumbs->decoder->fetchPaused = 0;
  window.openingController()->windowSide().pauseThumbnailFetcher();
  EXPECT_EQ(thumbs->decoder->fetchPaused, 1u);
  ASSERT_TRUE(window.openingRoad()->lock().waitForProcessing(1, 30, QString(), false, false));
  window.openingRoad()->lock().clearProcessingLocks_ex(false, false, false);
  EXPECT_EQ(thumbs->decoder->fetchPaused, 0u);

  // The busy cursor of a large file is given back at the lock's release.
  QWidget* viewport = window.gui().viewGrid->view(-1)->viewport();
  // The cross is not a widget's default cursor, so getting it back shows that the shape from
  // before the wait cursor was remembered and not merely reset.
  viewport->setCursor(Qt::CrossCursor);
  window.openingRoad()->busyCursor().tempChangeCursor(Qt::WaitCursor);
  ASSERT_EQ(viewport->cursor().shape(), Qt::WaitCursor);
  window.openingController()->windowSide().restoreCursor();
  EXPECT_EQ(viewport->cursor().shape(), Qt::CrossCursor);
  window.displayController()->zoom().statusPort().restoreCursor(true, Qt::OpenHandCursor);
  EXPECT_EQ(viewport->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(RoadHostList, MovingToAFolderWithoutFilesLeavesNoFileNameBehind) {
  window.show();
  deliver({"old.dng"}, fc_flags::NewList);
  // No file is opened in this test, so the name is put into the bottom bar directly. The check
  // that it is there gives the later empty text its meaning.
  window.root().statusTexts.updateStatusBarFilename(false, QStringLiteral("old.dng"));
  ASSERT_FALSE(window.gui().bottomBar.fileName->text().isEmpty());
  deliver({}, fc_flags::NewList);
  EXPECT_TRUE(window.gui().bottomBar.fileName->text().isEmpty());

  window.root().statusTexts.updateStatusBarFilename(false, QStringLiteral("old.dng"));
  // Clearing the image through the folders road is a second way to end up without a file, and it
  // must empty the name just as the empty list does.
  window.foldersController()->road().clearImage();
  EXPECT_TRUE(window.gui().bottomBar.fileName->text().isEmpty());
}

TEST_F(RoadHostList, AShownTiffPngOrHeicFileFindsItsThumbnailRow) {
  KMO_AfterDisplayWindowPort& display = window.displayController()->afterDisplay().port();
  const QString png = path("p.png");
  QImage(8, 8, QImage::Format_RGB32).save(png);
  deliver({"a.dng"}, fc_flags::NewList);
  // The list is passed directly because the files helper would empty the PNG just saved. Flags 0
  // make it a refresh that adds the image to a folder already listed.
  window.openingController()->openCommands().getFileList(
      {DualFileInfo(QFileInfo(path("a.dng"))), DualFileInfo(QFileInfo(png))}, folder.path(), 0, QString(),
      rename_result_t(), QStringList());
  EXPECT_TRUE(display.isTiffPngOrHeic(png));
  EXPECT_FALSE(display.isTiffPngOrHeic(path("a.dng")));
  const int row = display.thumbnailRow(png);
  ASSERT_GE(row, 0);
  EXPECT_EQ(display.thumbnailRow(path("gone.png")), -1);
  EXPECT_FALSE(display.rowHasThumbnail(row));
  EXPECT_FALSE(display.rowMetadataFlag1000(row));
  // Row 99 lies far beyond the two listed files; the answer must be false, not a read outside the
  // list.
  EXPECT_FALSE(display.rowHasThumbnail(99));

  // The queues are emptied first, so the single job counted afterwards is the one requested here.
  thumbs->decoder->clearQueues();
  display.requestThumbnail(png, 0x10009E, 2);
  EXPECT_EQ(thumbs->decoder->pendingThumbnailJobs(), 1);
}

}  // namespace
