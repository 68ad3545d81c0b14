// The window's side of paging, opening by row, prefetch, reload and the
// benchmark, on a constructed window listing three files: each answer
// reads the window part it names, each request changes that part.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <QScrollBar>
#include "app/base/action_features.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/control/benchmark_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_window.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/thumb_area_adapter.h"
#include "context/kmo_context.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "widgets/kmo_gui.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_paging_window_test {
namespace {

class PagingWindow : public kmo::test::ListedBarFilesWindow {
 protected:
  void SetUp() override {
    ListedBarFilesWindow::SetUp();
    if (HasFatalFailure()) return;
    parts = &window.openingController()->pagingWindow();
  }
  void TearDown() override {
    if (parts) parts->setBoxes(nullptr);
    ListedBarFilesWindow::TearDown();
  }
  KMO_PagingWindow* parts = nullptr;
};

// The benchmark's dialog and summary box as a test answers them.
class AnsweredBoxes : public KMO_BenchmarkBoxes {
 public:
  bool askBenchmark(unsigned settings, int& c, int& ch) override {
    asked << settings;
    c = count;
    ch = choice;
    return accept;
  }
  void showSummary(const QString& title, const QString& text) override { shown << title + ": " + text; }

  QList<unsigned> asked;
  int count = 0, choice = 0;
  bool accept = false;
  QStringList shown;
};

// The list's rows as paging, prefetch and reload read them.
TEST_F(PagingWindow, TheRowsAreTheListedFiles) {
  EXPECT_EQ(parts->rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(parts->pathOfRow(row), paths[row]);
    EXPECT_EQ(parts->rowOfPath(paths[row]), row);
    QString path, paired = QStringLiteral("stale");
    EXPECT_TRUE(parts->rowFiles(row, path, paired));
    EXPECT_EQ(path, paths[row]);
    EXPECT_TRUE(paired.isEmpty());
  }
  QString path, paired;
  EXPECT_FALSE(parts->rowFiles(3, path, paired));
  EXPECT_EQ(parts->rowOfPath(dir.filePath("other.dng")), -1);

  const QList<DualFileInfo> items = parts->itemsOfRows({2, 7, -1, 0});
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].mainFile.filePath(), paths[2]);
  EXPECT_EQ(items[1].mainFile.filePath(), paths[0]);
  const QList<DualFileInfo> byPath = parts->itemsOfPaths({paths[1], dir.filePath("other.dng")});
  ASSERT_EQ(byPath.size(), 1);
  EXPECT_EQ(byPath[0].mainFile.filePath(), paths[1]);

  // Without the context's selection the filmstrip's current row is set.
  ASSERT_EQ(window.context().selectionModel(), nullptr);
  KMO_ThumbView* strip = window.thumbnailData()->filmstripView;
  ASSERT_NE(strip, nullptr);
  for (int row : {2, 0, 1}) {
    parts->selectRow(row);
    EXPECT_EQ(strip->currentIndex().row(), row);
  }

  // With the views' shared selection, the row becomes its current and only
  // selected one.
  window.thumbnailData()->setupSelectionMode(false, false);
  QItemSelectionModel* shared = window.context().selectionModel();
  ASSERT_NE(shared, nullptr);
  for (int row : {2, 0}) {
    SCOPED_TRACE(row);
    parts->selectRow(row);
    EXPECT_EQ(shared->currentIndex().row(), row);
    ASSERT_EQ(shared->selectedIndexes().size(), 1);
    EXPECT_EQ(shared->selectedIndexes().first().row(), row);
  }
}

// The position button, the step buttons, the shown file, the grid, the
// grid's raw reading and the caches' contents.
TEST_F(PagingWindow, TheDisplayPartsFollowTheRequests) {
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  ASSERT_TRUE(bar.filePosition && bar.prevFile && bar.nextFile);
  parts->setPositionText(QStringLiteral("2 / 3"));
  EXPECT_EQ(bar.filePosition->text(), QStringLiteral("2 / 3"));
  for (bool on : {false, true}) {
    parts->setPositionEnabled(on);
    EXPECT_EQ(bar.filePosition->isEnabled(), on);
  }
  for (bool previous : {false, true})
    for (bool next : {false, true}) {
      parts->setPrevNextButtons(previous, next);
      EXPECT_EQ(bar.prevFile->isEnabled(), previous);
      EXPECT_EQ(bar.nextFile->isEnabled(), next);
    }

  KMO_OpeningState& state = window.openingRoad()->state();
  state.currentFile = paths[1];
  EXPECT_EQ(parts->currentFile(), paths[1]);
  EXPECT_EQ(parts->pagingFile(), paths[1]);

  QStackedWidget* central = window.gui().centralStack;
  ASSERT_TRUE(central && central->count() > 1);
  for (int page : {1, 0}) {
    central->setCurrentIndex(page);
    EXPECT_EQ(parts->gridShown(), page == 1);
  }
  QAction* rawRead = window.keyact().action_map.value(QStringLiteral("GridRawRead"));
  ASSERT_NE(rawRead, nullptr);
  rawRead->setCheckable(true);
  for (bool on : {true, false}) {
    rawRead->setChecked(on);
    EXPECT_EQ(parts->gridRawRead(), on);
  }

  int decoding = -7;
  parts->rawContents(&decoding);
  EXPECT_GE(decoding, 0);
  decoding = -7;
  parts->jpegContents(&decoding);
  EXPECT_GE(decoding, 0);
  EXPECT_GE(parts->activeMetadataWorkers(), 0);
}

// The file paging starts from: the shown file; with none shown, the
// grid's active file while the grid shows without raw reading (no file
// when the grid has none active, never the first listed), else nothing.
TEST_F(PagingWindow, PagingStartsFromTheShownFileElseTheGridsActiveOne) {
  KMO_OpeningState& state = window.openingRoad()->state();
  for (const auto& c : gridFileCases()) {
    SCOPED_TRACE(c.name);
    state.currentFile = rowPath(c.shown);
    ASSERT_TRUE(setGridState(c.active, c.grid, c.rawRead));
    EXPECT_EQ(parts->pagingFile(), rowPath(c.takes));
    EXPECT_EQ(parts->gridActiveFile(), rowPath(c.active));
  }
  ASSERT_TRUE(setGridState(-1, false, false));
  state.currentFile.clear();
}

// Prefetch sorts files by kind from their names.
TEST_F(PagingWindow, FileKindsComeFromTheNames) {
  using K = KMO_PrefetchPort;
  const struct {
    const char* name;
    K::Kind kind;
  } cases[] = {{"a.jpg", K::Jpeg}, {"a.JPEG", K::Jpeg}, {"a.png", K::Png},   {"a.heic", K::Heif},
               {"a.tif", K::Tiff}, {"a.tiff", K::Tiff}, {"a.dng", K::Other}, {"a.cr2", K::Other}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parts->fileKind(QStringLiteral("/shots/") + QString::fromLatin1(c.name)), c.kind);
  }
}

// The benchmark's question and summary go to the window's dialog and box,
// with what the run asks and gives.
TEST_F(PagingWindow, TheBenchmarkAsksAndReportsThroughTheWindow) {
  AnsweredBoxes boxes;
  boxes.count = 12;
  boxes.choice = 2;
  boxes.accept = true;
  parts->setBoxes(&boxes);
  int count = 0, choice = 0;
  EXPECT_TRUE(parts->askBenchmark(0x15u, count, choice));
  EXPECT_EQ(boxes.asked, QList<unsigned>{0x15u});
  EXPECT_EQ(count, 12);
  EXPECT_EQ(choice, 2);
  boxes.accept = false;
  EXPECT_FALSE(parts->askBenchmark(0u, count, choice));

  // The benchmark command asks through the same dialog; declined, it ends there.
  boxes.asked.clear();
  window.openingController()->benchmark().runBenchmark();
  EXPECT_EQ(boxes.asked.size(), 1);

  parts->showSummary(QStringLiteral("Benchmark"), QStringLiteral("3 files"));
  EXPECT_EQ(boxes.shown, QStringList({QStringLiteral("Benchmark: 3 files")}));
}

// The paging's switches are the window's feature set as it is now, and a
// row's marks are the list's own until the views share one selection.
TEST_F(PagingWindow, TheSwitchesFollowTheFeatureSetAndTheMarksTheSelectionMode) {
  const quint32 features = window.root().featureSet;
  const quint32 both = FEATURE_KEYS_AS_BATCH | FEATURE_LARGE_JUMPS;
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "switched on" : "switched off");
    window.root().featureSet = on ? features | both : features & ~both;
    EXPECT_EQ(parts->singleFileKeysAsBatch(), on);
    EXPECT_EQ(parts->largeJumps(), on);
  }
  window.root().featureSet = features;

  ASSERT_EQ(window.context().selectionModel(), nullptr);
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(parts->ownSelection(row)) << row;
  window.thumbnailData()->setupSelectionMode(false, false);
  ASSERT_NE(window.context().selectionModel(), nullptr);
  EXPECT_FALSE(parts->ownSelection(0));
}

// The thumbnail area as the filmstrip code reads it: the rows, the views'
// sizes and cells, the open queue, and the counts it hands the decoder.
TEST_F(PagingWindow, TheThumbnailAreaAnswersFromTheWindowsThumbnails) {
  thumbnail_data_t& thumbs = *window.thumbnailData();
  KMO_ThumbAreaAdapter area(thumbs);
  EXPECT_EQ(area.rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(area.pathOfRow(row), paths[row]);
    EXPECT_EQ(area.rowOfPath(paths[row]), row);
  }
  EXPECT_EQ(area.pathOfRow(3), QString());
  EXPECT_EQ(area.pathOfRow(-1), QString());
  EXPECT_EQ(area.rowOfPath(QString()), -1);
  EXPECT_EQ(area.rowOfPath(dir.filePath("other.dng")), -1);
  ASSERT_TRUE(thumbs.filmstripView && thumbs.gridView);
  EXPECT_EQ(area.filmstripViewSize(), thumbs.filmstripView->size());
  EXPECT_EQ(area.gridViewWidth(), thumbs.gridView->width());
  EXPECT_EQ(area.filmstripScrollBarWidth(), thumbs.filmstripView->verticalScrollBar()->width());
  EXPECT_EQ(area.filmstripItemRect(1), thumbs.filmstripView->visualRect(thumbs.model->index(1, 0)));
  EXPECT_EQ(area.filmstripCellSize(), thumbs.filmstripParams.itemSize());
  EXPECT_EQ(area.gridCellSize(), thumbs.gridParams.itemSize());
  EXPECT_EQ(area.openRequestsQueued(), !thumbs.thumbq.isEmpty());
  EXPECT_EQ(area.isStandardSelectionMode(), thumbs.isStandardSelectionMode());
  const QList<DualFileInfo> rows = area.filesOfRows(QPoint(1, 2), true, 0, false);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].mainFile.filePath(), paths[1]);
  EXPECT_EQ(rows[1].mainFile.filePath(), paths[2]);
  // The active row follows the file made active and the move asked for.
  area.setFileActivationState(paths[2], 2, false);
  EXPECT_EQ(area.activeRow(), 2);
  area.moveToFileByIndex(true, 0, false, true);
  EXPECT_EQ(area.activeRow(), 0);
  for (const bool block : {true, false}) {
    area.blockThumbSignals(block);
    EXPECT_EQ(thumbs.filmstripView->signalsBlocked(), block);
    EXPECT_EQ(thumbs.gridView->signalsBlocked(), block);
  }
  for (int n : {7, 0}) {
    area.setThumbnailsRequested(n);
    EXPECT_EQ(thumbs.thumbnailsRequested, n);
    area.setVisibleThumbnails(n + 1);
    EXPECT_EQ(int(thumbs.decoder->visibleThumbnails), n + 1);
  }

  // Before the list's model is made the area has no rows to answer.
  KMO_ThumbModel* const model = thumbs.model;
  thumbs.model = nullptr;
  EXPECT_EQ(area.rowCount(), 0);
  EXPECT_EQ(area.pathOfRow(0), QString());
  EXPECT_EQ(area.rowOfPath(paths[0]), -1);
  EXPECT_TRUE(area.filesOfRows(QPoint(0, 2), true, 0, false).isEmpty());
  thumbs.model = model;
}

}  // namespace
}  // namespace app_paging_window_test
