// The thumbnail controller: open requests, the selection modes, the moves
// between files and the signal for a changed current file.
#include "thumbnails/thumbnail_data.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QWidget>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "context/kmo_context.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/log_capture.h"
#include "tests/support/thumbnails/thumb_model_fixture.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_film_strip_item.h"
#include "thumbnails/kmo_thumb_view.h"

namespace {

using kmo::test::dualFiles;
using kmo::test::metadataItem;
using kmo::test::numberedPaths;

class ThumbnailDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = std::make_unique<QWidget>();
    thumbs = std::make_unique<thumbnail_data_t>(context, 0u, 0u, 0u, QSize(), nullptr, nullptr, parent.get());
    QList<DualFileInfo> sortMissing, filterMissing;
    static const dateRangeFilter ranges;
    thumbs->model->setDataList(dualFiles(numberedPaths(6)), true, nullptr, 1, sortMissing, filterSettings(),
                               filterMissing, ranges, false, false);
  }
  void TearDown() override {
    thumbs.reset();
    parent.reset();
  }

  QModelIndex row(int r) const { return thumbs->model->index(r, 0); }
  QString path(int r) const { return thumbs->model->data(row(r), TMR_PATH).toString(); }

  KMO_Context context;
  std::unique_ptr<QWidget> parent;
  std::unique_ptr<thumbnail_data_t> thumbs;
};

// Both views show the controller's model through the cell painter, the grid
// as wrapping icons scrolled by the pixel; each view's clicks, double
// clicks, marks and mouse commands reach the controller.
TEST_F(ThumbnailDataTest, BothViewsAreSetUpAndTheirSignalsReachTheController) {
  KMO_ThumbView* grid = thumbs->gridView;
  ASSERT_TRUE(grid && thumbs->filmstripView);
  EXPECT_EQ(grid->objectName(), QStringLiteral("Grid"));
  EXPECT_EQ(thumbs->filmstripView->objectName(), QStringLiteral("Filmstrip"));
  EXPECT_EQ(grid->viewMode(), QListView::IconMode);
  EXPECT_EQ(grid->resizeMode(), QListView::Adjust);
  EXPECT_EQ(grid->flow(), QListView::LeftToRight);
  EXPECT_EQ(grid->layoutMode(), QListView::SinglePass);
  EXPECT_EQ(grid->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
  thumbs->setupSelectionMode(true, false);
  const auto clearChecks = [&] {
    for (int k = 0; k < 6; ++k)
      if (thumbs->model->data(row(k), TMR_CHECKED).toBool()) thumbs->model->changeCheckByIndex(row(k));
  };
  int r = 0;
  for (KMO_ThumbView* view : {grid, thumbs->filmstripView}) {
    SCOPED_TRACE(qPrintable(view->objectName()));
    EXPECT_EQ(view->model(), thumbs->model);
    EXPECT_NE(qobject_cast<KMO_FilmStripItem*>(view->itemDelegate()), nullptr);

    emit view->itemCLK(row(r), true);
    EXPECT_EQ(thumbs->model->data(row(r), TMR_ACTIVE_STATE).toInt(), 1);
    thumbs->thumbq.clear();

    QSignalSpy activated(thumbs.get(), &thumbnail_data_t::fileActivated);
    emit view->itemDCL(row(r + 1));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toString(), path(r + 1));

    emit view->itemCheckChanged(row(r + 2));
    EXPECT_EQ(thumbs->model->checkedFilesList(), QStringList{path(r + 2)});
    emit view->itemCheckChanged(row(r + 2));
    EXPECT_EQ(thumbs->model->checkedCount(), 0);
    emit view->itemShiftClicked(row(r + 2), false);
    EXPECT_GT(thumbs->model->checkedCount(), 0);
    clearChecks();

    QSignalSpy fast(thumbs.get(), &thumbnail_data_t::openFileFast);
    emit view->itemNextSelect(row(r + 1), true);
    emit view->itemPrevSelect(row(r + 2), true);
    EXPECT_EQ(fast.count(), 2);
    clearChecks();

    QSignalSpy mouse(thumbs.get(), &thumbnail_data_t::ev_mouseclick);
    emit view->ev_mouseclick(QStringLiteral("SelectCurrent"), QPoint(3, 4));
    ASSERT_EQ(mouse.count(), 1);
    EXPECT_EQ(mouse[0][0].toString(), QStringLiteral("SelectCurrent"));
    r += 3;
  }
}

TEST_F(ThumbnailDataTest, ClickQueuesTheFileOnceAndMarksItQueued) {
  thumbs->thumbIndexChanged(row(2), true);
  EXPECT_EQ(thumbs->model->data(row(2), TMR_ACTIVE_STATE).toInt(), 1);
  EXPECT_EQ(thumbs->activeIndex(), row(2));
  EXPECT_EQ(thumbs->getFile(500), path(2));  // urgent: served at the next poll

  // Once the file is shown, another click on it queues nothing.
  thumbs->setFileActivationState(path(2), 3, false);
  thumbs->thumbIndexChanged(row(2), true);
  EXPECT_TRUE(thumbs->thumbq.isEmpty());
  EXPECT_EQ(thumbs->getFile(0), QString());
}

// Held signals keep a queued file quiet until they are let go, and then it
// is announced once; an empty queue announces nothing. Clearing the queue
// silences the views; starting it again lets them speak and resumes a
// paused thumbnail fetch, answering whether it was paused.
TEST_F(ThumbnailDataTest, HeldSignalsAnnounceAQueuedFileOnceLetGoAndTheQueueRestartsTheViews) {
  QSignalSpy queued(thumbs.get(), &thumbnail_data_t::fileQueued);
  thumbs->holdControllerSignals(true);
  thumbs->queueFile(path(1), false);
  EXPECT_EQ(queued.count(), 0);
  thumbs->holdControllerSignals(false);
  EXPECT_EQ(queued.count(), 1);
  EXPECT_EQ(thumbs->getFile(0), path(1));
  thumbs->holdControllerSignals(true);
  thumbs->holdControllerSignals(false);
  EXPECT_EQ(queued.count(), 1) << "nothing was queued";
  thumbs->queueFile(path(2), true);
  EXPECT_EQ(queued.count(), 2);

  thumbs->clearFiles();
  EXPECT_TRUE(thumbs->thumbq.isEmpty());
  for (KMO_ThumbView* view : {thumbs->gridView, thumbs->filmstripView}) EXPECT_TRUE(view->signalsBlocked());
  for (const int paused : {1, 0}) {
    SCOPED_TRACE(paused);
    thumbs->clearFiles();
    thumbs->decoder->fetchPaused = paused;
    EXPECT_EQ(thumbs->startThumbQueue(), paused != 0);
    EXPECT_EQ(int(thumbs->decoder->fetchPaused), 0);
    for (KMO_ThumbView* view : {thumbs->gridView, thumbs->filmstripView}) EXPECT_FALSE(view->signalsBlocked());
  }
}

// Without an active row the grid's chosen file is none, or, where the
// first file is asked for, the first listed file while it is on disk; an
// active row names its own file.
TEST_F(ThumbnailDataTest, TheChosenFileFallsBackOnTheFirstListedFileOnDiskOnly) {
  EXPECT_EQ(thumbs->selectedFileName(true), QString()) << "the listed files are not on disk";
  QTemporaryDir dir;
  const QStringList onDisk = numberedPaths(3, dir.path());
  for (const QString& p : onDisk) ASSERT_TRUE(QFile(p).open(QIODevice::WriteOnly));
  QList<DualFileInfo> sortMissing, filterMissing;
  static const dateRangeFilter ranges;
  thumbs->model->setDataList(dualFiles(onDisk), true, nullptr, 1, sortMissing, filterSettings(), filterMissing,
                             ranges, false, false);
  ASSERT_FALSE(thumbs->activeIndex().isValid());
  EXPECT_EQ(thumbs->selectedFileName(false), QString());
  EXPECT_EQ(thumbs->selectedFileName(true), onDisk[0]);
  thumbs->setFileActivationState(onDisk[2], 3, false);
  EXPECT_EQ(thumbs->selectedFileName(false), onDisk[2]);
  EXPECT_EQ(thumbs->selectedFileName(true), onDisk[2]);
  thumbs->setFileActivationState(QString(), 0, false);
  QFile::remove(onDisk[0]);
  EXPECT_EQ(thumbs->selectedFileName(true), QString());

  // A list of one file names it once it is active.
  thumbs->model->setDataList(dualFiles({onDisk[1]}), true, nullptr, 1, sortMissing, filterSettings(), filterMissing,
                             ranges, false, false);
  thumbs->setFileActivationState(onDisk[1], 3, false);
  EXPECT_EQ(thumbs->activeIndex(), row(0));
  EXPECT_EQ(thumbs->selectedFileName(false), onDisk[1]);
}

TEST_F(ThumbnailDataTest, CallsWhileInitializingAreDroppedAndLogged) {
  LogCapture log;
  thumbs->initializing = true;
  thumbs->thumbIndexChanged(row(1), true);
  EXPECT_FALSE(thumbs->startThumbQueue());
  EXPECT_EQ(thumbs->selectedFileName(true), QString());
  EXPECT_TRUE(thumbs->thumbq.isEmpty());
  EXPECT_EQ(LogCapture::count("ignored while initializing"), 3);
  thumbs->initializing = false;
}

TEST_F(ThumbnailDataTest, MovingToTheActiveRowQueuesNothingAndMarksItShown) {
  thumbs->setupSelectionMode(false, false);
  // The row is only queued so far; the move marks it shown.
  thumbs->setFileActivationState(path(3), 1, false);
  QSignalSpy selection(context.selectionModel(), &QItemSelectionModel::selectionChanged);
  QSignalSpy current(context.selectionModel(), &QItemSelectionModel::currentChanged);
  QSignalSpy position(thumbs.get(), &thumbnail_data_t::filePositionChanged);
  thumbs->moveToFileByIndex(true, row(3), false, true);
  EXPECT_TRUE(thumbs->thumbq.isEmpty());
  EXPECT_EQ(thumbs->model->data(row(3), TMR_ACTIVE_STATE).toInt(), 3);
  ASSERT_EQ(position.count(), 1);
  EXPECT_EQ(position[0][0].toInt(), 3);
  EXPECT_EQ(context.selectionModel()->currentIndex(), row(3));
  EXPECT_TRUE(context.selectionModel()->selectedIndexes().isEmpty());
  EXPECT_EQ(selection.count() + current.count(), 0);
}

// A move to another row: the fast way asks for the file at once, the other
// queues it; either marks the row queued, and only a move asked to select
// in the view makes the row the selection's current one. A click on no row
// leaves no file active.
TEST_F(ThumbnailDataTest, MovesToAnotherRowOpenOrQueueItAndClickOnNothingClears) {
  thumbs->setupSelectionMode(false, false);
  const struct {
    int row;
    bool select, fast;
  } moves[] = {{1, true, true}, {4, false, true}, {2, true, false}, {5, false, false}};
  int current = -1;
  for (const auto& m : moves) {
    SCOPED_TRACE(m.row);
    QSignalSpy fast(thumbs.get(), &thumbnail_data_t::openFileFast);
    thumbs->moveToFileByIndex(m.select, row(m.row), m.fast, true);
    EXPECT_EQ(thumbs->model->data(row(m.row), TMR_ACTIVE_STATE).toInt(), 1);
    EXPECT_EQ(thumbs->activeIndex(), row(m.row));
    ASSERT_EQ(fast.count(), m.fast ? 1 : 0);
    if (m.fast) EXPECT_EQ(fast[0][0].toString(), path(m.row));
    if (m.fast) EXPECT_TRUE(fast[0][1].toBool()) << "a fast open is always urgent";
    if (!m.fast) {
      EXPECT_EQ(thumbs->getFile(500), path(m.row));
    }
    thumbs->thumbq.clear();
    if (m.select) current = m.row;
    EXPECT_EQ(context.selectionModel()->currentIndex().row(), current);
  }
  QSignalSpy position(thumbs.get(), &thumbnail_data_t::filePositionChanged);
  thumbs->thumbIndexChanged(QModelIndex(), true);
  EXPECT_TRUE(thumbs->model->data(row(0), TMR_ACTIVE_PATH).toString().isEmpty());
  ASSERT_EQ(position.count(), 1);
  EXPECT_EQ(position[0][0].toInt(), -1);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(thumbs->model->data(row(r), TMR_ACTIVE_STATE).toInt(), 0) << r;
  EXPECT_TRUE(thumbs->thumbq.isEmpty());
}

// A row's path names a file from two characters on: a click or a move to a
// shorter one leaves no file active and queues nothing; a two-character one
// is queued and marked like any other.
TEST_F(ThumbnailDataTest, ClicksAndMovesTakePathsFromTwoCharactersOn) {
  thumbs->setupSelectionMode(false, false);
  QList<DualFileInfo> sortMissing, filterMissing;
  static const dateRangeFilter ranges;
  thumbs->model->setDataList(dualFiles({QStringLiteral("/a"), QStringLiteral("b"), QStringLiteral("/c")}), true,
                             nullptr, 1, sortMissing, filterSettings(), filterMissing, ranges, false, false);
  ASSERT_EQ(thumbs->model->rowCount(), 3);
  int shortRow = -1;
  for (int r = 0; r < 3; ++r)
    if (path(r).size() == 1) shortRow = r;
  ASSERT_GE(shortRow, 0);
  const int twoRow = (shortRow + 1) % 3;
  ASSERT_EQ(path(twoRow).size(), 2);
  const struct {
    const char* name;
    bool move;
  } ways[] = {{"click", false}, {"move", true}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const auto go = [&](int r) {
      if (way.move)
        thumbs->moveToFileByIndex(false, row(r), false, true);
      else
        thumbs->thumbIndexChanged(row(r), true);
    };
    go(twoRow);
    EXPECT_EQ(thumbs->model->data(row(twoRow), TMR_ACTIVE_STATE).toInt(), 1);
    EXPECT_EQ(thumbs->activeIndex(), row(twoRow));
    EXPECT_EQ(thumbs->getFile(500), path(twoRow));
    thumbs->thumbq.clear();
    go(shortRow);
    EXPECT_FALSE(thumbs->activeIndex().isValid());
    for (int r = 0; r < 3; ++r) EXPECT_EQ(thumbs->model->data(row(r), TMR_ACTIVE_STATE).toInt(), 0) << r;
    EXPECT_TRUE(thumbs->thumbq.isEmpty());
  }
}

TEST_F(ThumbnailDataTest, MarkAndMoveAtTheLastRowTogglesOnlyWhenAskedForTheEnd) {
  thumbs->setupSelectionMode(true, false);
  thumbs->moveToNextPrevSelect(1, row(5), true, false);
  EXPECT_EQ(thumbs->model->checkedCount(), 0);
  thumbs->moveToNextPrevSelect(1, row(5), true, true);
  EXPECT_EQ(thumbs->model->checkedFilesList(), QStringList{path(5)});

  // Without a file to start from nothing moves and nothing is marked.
  QSignalSpy moved(thumbs.get(), &thumbnail_data_t::openFileFast);
  for (const int step : {1, -1}) thumbs->moveToNextPrevSelect(step, QModelIndex(), true, false);
  EXPECT_EQ(moved.count(), 0);
  EXPECT_EQ(thumbs->model->checkedFilesList(), QStringList{path(5)});

  // Forward marks the file left, backward the file arrived at.
  QSignalSpy fast(thumbs.get(), &thumbnail_data_t::openFileFast);
  thumbs->moveToNextPrevSelect(1, row(1), true, false);
  thumbs->moveToNextPrevSelect(-1, row(4), true, false);
  EXPECT_EQ(fast.count(), 2);
  EXPECT_EQ(thumbs->model->checkedFilesList(), (QStringList{path(1), path(3), path(5)}));
}

// The mark commands of the own selection mode: the next and previous moves
// mark the file left and the file arrived at, a click on the check mark
// toggles its file, a Shift-click marks as the model's range rule says.
TEST_F(ThumbnailDataTest, MarkCommandsToggleTheFilesTheyName) {
  thumbs->setupSelectionMode(true, false);
  QSignalSpy fast(thumbs.get(), &thumbnail_data_t::openFileFast);
  QSignalSpy queued(thumbs.get(), &thumbnail_data_t::fileQueued);
  thumbs->moveToNextSelect(row(1), true);
  EXPECT_EQ(thumbs->model->checkedFilesList(), QStringList{path(1)});
  EXPECT_EQ(thumbs->activeIndex(), row(2));
  thumbs->moveToPrevSelect(row(4), false);
  EXPECT_EQ(thumbs->model->checkedFilesList(), (QStringList{path(1), path(3)}));
  EXPECT_EQ(thumbs->activeIndex(), row(3));
  EXPECT_EQ(fast.count() + queued.count(), 2);

  thumbs->itemCheckedUnchecked(row(0));
  EXPECT_EQ(thumbs->model->checkedFilesList(), (QStringList{path(0), path(1), path(3)}));
  thumbs->itemCheckedUnchecked(row(0));
  thumbs->itemCheckedUnchecked(QModelIndex());
  EXPECT_EQ(thumbs->model->checkedFilesList(), (QStringList{path(1), path(3)}));

  for (bool invert : {false, true}) {
    SCOPED_TRACE(invert);
    for (int r = 0; r < 6; ++r)
      if (thumbs->model->data(row(r), TMR_CHECKED).toBool()) thumbs->model->changeCheckByIndex(row(r));
    thumbs->model->changeCheckByIndex(row(1));
    thumbs->itemShiftClicked(row(4), invert);
    const QStringList clicked = thumbs->model->checkedFilesList();
    for (int r = 0; r < 6; ++r)
      if (thumbs->model->data(row(r), TMR_CHECKED).toBool()) thumbs->model->changeCheckByIndex(row(r));
    thumbs->model->changeCheckByIndex(row(1));
    thumbs->model->changeCheckByShiftClickIndex(row(4), int(thumbs->shiftClickRangeStart),
                                                invert != thumbs->shiftClickExpand);
    EXPECT_EQ(clicked, thumbs->model->checkedFilesList());
    EXPECT_NE(clicked, QStringList{path(1)}) << "the click marked a range";
  }
  // The range's own files are marked either way; a mark outside it stays
  // only when the click extends (the preference, turned round by the
  // modifier).
  const bool expandBefore = thumbs->shiftClickExpand;
  for (bool extend : {false, true})
    for (bool invert : {false, true}) {
      SCOPED_TRACE(testing::Message() << "extend " << extend << ", invert " << invert);
      thumbs->shiftClickExpand = extend;
      for (int r = 0; r < 6; ++r)
        if (thumbs->model->data(row(r), TMR_CHECKED).toBool()) thumbs->model->changeCheckByIndex(row(r));
      thumbs->model->changeCheckByIndex(row(5));
      thumbs->model->changeCheckByIndex(row(1));
      thumbs->itemShiftClicked(row(3), invert);
      const QStringList range = {path(1), path(2), path(3)};
      EXPECT_EQ(thumbs->model->checkedFilesList(), invert != extend ? range + QStringList{path(5)} : range);
    }
  thumbs->shiftClickExpand = expandBefore;
}

// In the standard mode the mark-and-move commands extend the selection by
// one file through the shown view, as Shift and an arrow would; with no
// view shown nothing moves. In the own mode a click on nothing also leaves
// the filmstrip without a current file.
TEST_F(ThumbnailDataTest, StandardModeMarkAndMoveExtendsTheSelectionThroughTheShownView) {
  thumbs->setupSelectionMode(false, false);
  QItemSelectionModel* selection = context.selectionModel();
  ASSERT_NE(selection, nullptr);
  KMO_ThumbView* strip = thumbs->filmstripView;
  strip->setViewMode(QListView::ListMode);
  strip->setFlow(QListView::LeftToRight);
  strip->setParent(parent.get());
  thumbs->gridView->setParent(parent.get());
  thumbs->gridView->hide();
  const auto selectedRows = [&] {
    QList<int> rows;
    for (const QModelIndex& index : selection->selectedIndexes()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  const auto start = [&] {
    selection->setCurrentIndex(row(2), QItemSelectionModel::ClearAndSelect);
  };

  start();
  thumbs->moveToNextPrevSelect(1, row(2), false, false);
  EXPECT_EQ(selectedRows(), QList<int>{2}) << "no view is shown";

  parent->resize(800, 200);
  strip->setGeometry(0, 0, 800, 200);
  parent->show();
  ASSERT_TRUE(strip->isVisible());
  const struct {
    int step;
    QList<int> rows;
    int current;
  } cases[] = {{1, {2, 3}, 3}, {-1, {1, 2}, 1}, {2, {2, 3}, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    start();
    thumbs->moveToNextPrevSelect(c.step, row(2), false, false);
    EXPECT_EQ(selectedRows(), c.rows);
    EXPECT_EQ(selection->currentIndex(), row(c.current));
  }
  parent->hide();

  thumbs->setupSelectionMode(true, false);
  strip->setCurrentIndex(row(3));
  thumbs->thumbIndexChanged(QModelIndex(), true);
  EXPECT_FALSE(strip->currentIndex().isValid());
}

// Activating a file moves the views' current row to it in the program's own
// selection mode, or when asked; in the shared mode, unasked, the views keep
// their row. Clearing the active file clears the row in the own mode only.
TEST_F(ThumbnailDataTest, TheViewsFollowTheActiveFileInTheirOwnModeOrWhenAsked) {
  const struct {
    bool own, asked, follows;
  } cases[] = {{true, false, true}, {true, true, true}, {false, true, true}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "own " << c.own << " asked " << c.asked);
    thumbs->setupSelectionMode(c.own, false);
    for (KMO_ThumbView* view : {thumbs->filmstripView, thumbs->gridView}) view->setCurrentIndex(row(1));
    thumbs->setFileActivationState(path(4), 3, c.asked);
    for (KMO_ThumbView* view : {thumbs->filmstripView, thumbs->gridView})
      EXPECT_EQ(view->currentIndex().row(), c.follows ? 4 : 1);
    thumbs->setFileActivationState(QString(), 0, false);
    for (KMO_ThumbView* view : {thumbs->filmstripView, thumbs->gridView})
      EXPECT_EQ(view->currentIndex().isValid(), !c.own);
  }
}

TEST_F(ThumbnailDataTest, StandardModeTakesOverTheCheckedFiles) {
  thumbs->setupSelectionMode(true, false);
  for (int r : {0, 2, 4}) thumbs->model->changeCheckByIndex(row(r));
  thumbs->setupSelectionMode(false, false);
  ASSERT_NE(context.selectionModel(), nullptr);
  EXPECT_TRUE(thumbs->isStandardSelectionMode());
  EXPECT_FALSE(context.selectionModel()->currentIndex().isValid());
  QList<int> rows;
  for (const QModelIndex& index : context.selectionModel()->selectedIndexes()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (QList<int>{0, 2, 4}));
  EXPECT_EQ(thumbs->filmstripView->selectionModel(), context.selectionModel());
  EXPECT_EQ(thumbs->gridView->selectionModel(), context.selectionModel());

  thumbs->setupSelectionMode(true, false);
  EXPECT_EQ(context.selectionModel(), nullptr);
  EXPECT_FALSE(thumbs->isStandardSelectionMode());
}

// In the standard mode the shared selection drives the checked files: a
// selection that only adds rows checks them, one that only takes rows away
// unchecks them, and both at once do both. The own mode ignores it.
TEST_F(ThumbnailDataTest, StandardModeSelectionChecksAndUnchecksTheFiles) {
  auto checked = [this] {
    QList<int> rows;
    for (int r = 0; r < 6; ++r)
      if (thumbs->model->data(row(r), TMR_CHECKED).toBool()) rows << r;
    return rows;
  };
  thumbs->setupSelectionMode(false, false);
  QItemSelectionModel* selection = context.selectionModel();
  ASSERT_NE(selection, nullptr);
  selection->select(QItemSelection(row(1), row(2)), QItemSelectionModel::Select);
  EXPECT_EQ(checked(), (QList<int>{1, 2}));
  selection->select(row(1), QItemSelectionModel::Deselect);
  EXPECT_EQ(checked(), (QList<int>{2}));
  selection->select(row(4), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(checked(), (QList<int>{4}));

  // A view in its own mode keeps the checks to itself.
  thumbs->filmstripView->ownSelectionMode = true;
  selection->select(row(0), QItemSelectionModel::Select);
  EXPECT_EQ(checked(), (QList<int>{4}));
}

// The standard mode is set up again after every change of the preferences:
// an activation still opens the file once.
TEST_F(ThumbnailDataTest, StandardModeSetUpTwiceActivatesOnce) {
  thumbs->setupSelectionMode(false, false);
  thumbs->setupSelectionMode(false, true);
  QSignalSpy activated(thumbs.get(), &thumbnail_data_t::fileActivated);
  emit thumbs->gridView->activated(row(1));
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated[0][0].toString(), path(1));
  EXPECT_TRUE(thumbs->filmstripView->noOpenDelay);
  EXPECT_FALSE(thumbs->gridView->noOpenDelay);

  // Back in the own check-mark mode, a view's activation opens nothing:
  // its double click does.
  thumbs->setupSelectionMode(true, false);
  activated.clear();
  for (KMO_ThumbView* view : {thumbs->gridView, thumbs->filmstripView}) emit view->activated(row(2));
  EXPECT_EQ(activated.count(), 0);
  EXPECT_FALSE(thumbs->filmstripView->noOpenDelay);
}

TEST_F(ThumbnailDataTest, CurrentFileUpdatedOnlyForShownRolesOfTheCurrentRow) {
  thumbs->setFileActivationState(path(2), 3, false);
  struct {
    const char* name;
    int row;
    QVector<int> roles;
    bool emits;
  } cases[] = {
      {"activation change", 2, {TMR_ACTIVE_STATE, TMR_ACTIVE_PATH, Qt::BackgroundRole}, false},
      {"rating", 2, {TMR_RATING_LABEL}, true},
      {"all roles", 2, {}, true},
      {"an unshown role", 2, {TMR_CHECKED}, false},
      {"another row", 3, {TMR_RATING_LABEL}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QSignalSpy updated(thumbs.get(), &thumbnail_data_t::currentFileUpdated);
    emit thumbs->model->dataChanged(row(c.row), row(c.row), c.roles);
    EXPECT_EQ(updated.count(), c.emits ? 1 : 0);
  }
}

// Scrolling reaches the views its mask names (1 the filmstrip, 2 the grid,
// 0 both); a click on a row brings it into both views, and nothing scrolls
// while the controller is setting up.
TEST_F(ThumbnailDataTest, ScrollingReachesTheViewsItsMaskNamesAndAClickBringsTheRowIntoBoth) {
  QList<DualFileInfo> sortMissing, filterMissing;
  static const dateRangeFilter ranges;
  thumbs->model->setDataList(dualFiles(numberedPaths(80)), true, nullptr, 1, sortMissing, filterSettings(),
                             filterMissing, ranges, false, false);
  KMO_ThumbView* strip = thumbs->filmstripView;
  KMO_ThumbView* grid = thumbs->gridView;
  ASSERT_TRUE(strip && grid);
  parent->resize(540, 220);
  strip->setGeometry(0, 0, 260, 200);
  grid->setGeometry(270, 0, 260, 200);
  strip->show();
  grid->show();
  parent->show();
  QCoreApplication::processEvents();
  const auto shows = [](KMO_ThumbView* view, const QModelIndex& index) {
    return view->viewport()->rect().intersects(view->visualRect(index));
  };
  const auto home = [&] {
    for (KMO_ThumbView* view : {strip, grid}) view->scrollTo(row(0), QAbstractItemView::PositionAtTop);
  };
  const QModelIndex far = row(70);
  home();
  ASSERT_FALSE(shows(strip, far));
  ASSERT_FALSE(shows(grid, far));

  const struct {
    unsigned views;
    bool strip, grid;
  } cases[] = {{0u, true, true}, {1u, true, false}, {2u, false, true}, {3u, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "views " << c.views);
    home();
    thumbs->scrollOnly(far, QAbstractItemView::PositionAtCenter, c.views);
    EXPECT_EQ(shows(strip, far), c.strip);
    EXPECT_EQ(shows(grid, far), c.grid);
  }

  home();
  thumbs->initializing = true;
  thumbs->scrollOnly(far, QAbstractItemView::PositionAtCenter, 0u);
  thumbs->thumbIndexChanged(far, false);
  thumbs->initializing = false;
  EXPECT_FALSE(shows(strip, far));
  EXPECT_FALSE(shows(grid, far));

  thumbs->thumbIndexChanged(far, false);
  EXPECT_TRUE(shows(strip, far));
  EXPECT_TRUE(shows(grid, far));
  parent->hide();
}

// The cache trim first marks as just used the files a shown view has in
// sight and a view's width of cells before and after them, so their thumbnails
// survive; rows out of sight and hidden views mark nothing, and a list
// shorter than ten rows is left alone.
TEST_F(ThumbnailDataTest, CacheCleanupMarksTheRowsInAndAroundTheShownViewAsUsed) {
  KMO_MetadataCache& cache = thumbs->decoder->metadataCache();
  const auto lastUse = [&](const QString& file) {
    KMO_MetadataCache::EntryMap::const_accessor entry;
    return cache.entries.find(entry, file.toLower()) ? entry->second.lastUse : -1;
  };
  const auto load = [&](int rows) {
    QList<DualFileInfo> sortMissing, filterMissing;
    static const dateRangeFilter ranges;
    thumbs->model->setDataList(dualFiles(numberedPaths(rows)), true, nullptr, 1, sortMissing, filterSettings(),
                               filterMissing, ranges, false, false);
    for (int r = 0; r < rows; ++r) cache.put(path(r), metadataItem(MDI_EXIF));
  };
  KMO_ThumbView* grid = thumbs->gridView;
  parent->resize(300, 220);
  grid->setGeometry(0, 0, 260, 200);
  grid->show();
  thumbs->filmstripView->hide();
  parent->show();
  QCoreApplication::processEvents();
  cache.useCounter = 1;  // every mark then stands above a stored entry's 0

  load(9);
  grid->scrollTo(row(0), QAbstractItemView::PositionAtTop);
  thumbs->cacheCleanup(0);
  for (int r = 0; r < 9; ++r) EXPECT_EQ(lastUse(path(r)), 0) << "short list, row " << r;

  // Ten rows are enough, and a view scrolled to its first row counts.
  load(10);
  grid->scrollTo(row(0), QAbstractItemView::PositionAtTop);
  QCoreApplication::processEvents();
  ASSERT_EQ(grid->_getVisibleRange().x(), 0);
  thumbs->cacheCleanup(0);
  EXPECT_GT(lastUse(path(0)), 0);
  cache.useCounter = 1;

  load(80);
  const QModelIndex middle = row(40);
  grid->scrollTo(middle, QAbstractItemView::PositionAtCenter);
  QCoreApplication::processEvents();
  const QPoint seen = grid->_getVisibleRange();
  const int first = seen.x(), last = seen.y();
  ASSERT_GT(first, 0);
  ASSERT_LT(last, 79);
  const int margin = (grid->width() + 2) / (thumbs->gridParams.itemSize().width() + 2);
  ASSERT_GT(margin, 0);
  thumbs->cacheCleanup(0);
  for (int r = 0; r < 80; ++r) {
    const bool near = r >= first - margin && r <= last + margin;
    EXPECT_EQ(lastUse(path(r)) > 0, near) << "row " << r << " seen " << first << ".." << last << " margin " << margin;
  }
  parent->hide();
}

TEST_F(ThumbnailDataTest, HiddenViewsReportNoVisibleRows) {
  const QRect range = thumbs->getVisibleRange();
  EXPECT_EQ(range.left(), -2);
  EXPECT_EQ(range.right(), -2);
  EXPECT_EQ(range.top(), -2);
  EXPECT_EQ(range.bottom(), -2);
}

}  // namespace
