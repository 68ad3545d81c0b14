// The filter pass's host in the constructed main window: each of its calls
// reaches the window part it names (the filter commands, the checked-files
// report, the message over the thumbnails, the feedback overlay, the date
// range editor, the undo record and the pass's own request word).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScreen>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "browse/filelist/base/browsing_mode.h"
#include "context/kmo_context.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_xmp_feedback.h"
#include "tests/support/thumbnails/thumb_records.h"
#include "thumbnails/base/files_filter_pass.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/sort_filter_requests.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filter_host.h"

namespace app_window_filter_host_test {

namespace {

using kmo::test::ratedRecord;

class WindowFilterHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    host = window.thumbnailsController()->hosts().filter();
    ASSERT_NE(host, nullptr);
  }
  QAction* action(const char* id) { return window.keyact().action_map.value(QLatin1String(id)); }

  KMO_MainWindow window;
  KMO_WindowFilterHost* host = nullptr;
};

// The filter commands the pass switches: enabled state, and the toggle's text.
TEST_F(WindowFilterHost, TheFilterCommandsFollowThePass) {
  const struct {
    const char* id;
    std::function<void(bool)> set;
  } cases[] = {
      {"FolderFilterRemember", [&](bool on) { host->setRememberEnabled(on); }},
      {"FolderFilterRecall", [&](bool on) { host->setRecallEnabled(on); }},
      {"FolderFilterToggle", [&](bool on) { host->setToggleAction(on, on ? "Disable file filtering" : "Enable file filtering"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_NE(action(c.id), nullptr);
    for (bool on : {true, false, true}) {
      c.set(on);
      EXPECT_EQ(action(c.id)->isEnabled(), on);
    }
  }
  host->setToggleAction(false, QStringLiteral("Enable file filtering"));
  EXPECT_EQ(action("FolderFilterToggle")->text(), QStringLiteral("Enable file filtering"));
  EXPECT_TRUE(action("FolderFilterRemember")->isEnabled()) << "each call switches its own command only";
}

// A change of the checked files the pass reports is announced to the
// window's listeners as it came.
TEST_F(WindowFilterHost, TheCheckedFilesReportIsAnnouncedAsItCame) {
  QSignalSpy spy(&window.context(), &KMO_Context::selectionChanged);
  const QSet<QString> added{QStringLiteral("/p/a.cr2")}, removed{QStringLiteral("/p/b.cr2"), QStringLiteral("/p/c.cr2")};
  host->selectionCountChanged(4, KMO_SELECTION_CHANGED_FLAGS(2), added, removed);
  ASSERT_EQ(spy.count(), 1);
  const QList<QVariant> args = spy.takeFirst();
  EXPECT_EQ(args.at(0).toInt(), 4);
  EXPECT_EQ(args.at(2).value<QSet<QString>>(), added);
  EXPECT_EQ(args.at(3).value<QSet<QString>>(), removed);
}

// The pass's requests and the undo record it drops.
TEST_F(WindowFilterHost, RequestsGoToThePassAndTheUndoSelectionIsDropped) {
  KMO_FileListState& list = window.context().listState();
  list.pendingWork.storeRelease(0);
  host->requestFiltering();
  EXPECT_EQ(list.pendingWork.loadAcquire(), quint32(FFW_FILTER));
  EXPECT_EQ(host->pass.statsDirty.loadAcquire(), 0);
  host->setStatsDirty();
  EXPECT_EQ(host->pass.statsDirty.loadAcquire(), 1);
  list.pendingWork.storeRelease(0);

  list.pendingUndo.type = 5;
  list.pendingUndo.files = QStringList{QStringLiteral("/p/a.cr2")};
  host->dropUndoSelection();
  EXPECT_EQ(list.pendingUndo.type, 0);
  EXPECT_TRUE(list.pendingUndo.files.isEmpty());
}

// What the pass asks of the window's state: the start-up, the grid, the
// shown file and the active thumbnail.
TEST_F(WindowFilterHost, ItAnswersFromTheWindowsState) {
  window.root().startupState = 0;
  EXPECT_FALSE(host->startupComplete());
  window.root().startupState = 1;
  EXPECT_TRUE(host->startupComplete());
  EXPECT_EQ(host->preference(pref_key_t::fromStored(QStringLiteral("NoSuchPreference")), 17), 17);
  EXPECT_EQ(host->fontHeight(), QFontMetrics(window.font()).height());

  window.gui().centralStack->setCurrentIndex(1);
  EXPECT_TRUE(host->gridVisible());
  window.gui().centralStack->setCurrentIndex(0);
  EXPECT_FALSE(host->gridVisible());

  kmo::test::loadRecords(*window.thumbnailData()->model,
                         {ratedRecord("/p/bay.cr2", 0), ratedRecord("/p/beach.cr2", 2), ratedRecord("/p/city.cr2", 0)});
  host->markActiveFile(QStringLiteral("/p/beach.cr2"));
  EXPECT_EQ(host->activeRow(), 1);
  host->clearActiveFile();
  EXPECT_EQ(host->activeRow(), -1);
}

// The message over the thumbnails the pass sets and clears.
TEST_F(WindowFilterHost, TheMessageIsSetAndCleared) {
  KMO_Filmstrip* strip = window.gui().filmstripWindow;
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(strip->messageLabel, nullptr);
  host->setMessageText(QStringLiteral("No files match the filter"));
  EXPECT_EQ(strip->messageLabel->text(), QStringLiteral("No files match the filter"));
  host->disableMessage();
  EXPECT_TRUE(strip->messageLabel->text().isEmpty());
  EXPECT_EQ(strip->stack->currentIndex(), 0);
}

// The feedback overlay shows the text set before it runs, and goes again
// once its time is over.
TEST_F(WindowFilterHost, TheFeedbackShowsTheTextSetBeforeItForItsTime) {
  KMO_XMP_Feedback* overlay = window.gui().xmpFeedback;
  ASSERT_NE(overlay, nullptr);
  host->setFeedbackText(QStringLiteral("Filter: 3 of 9"));
  host->runVisualFeedback(20);
  EXPECT_EQ(overlay->textLabel->text(), QStringLiteral("Filter: 3 of 9"));
  EXPECT_FALSE(overlay->isHidden());
  EXPECT_TRUE(QTest::qWaitFor([overlay] { return overlay->isHidden(); }, 20000));
}

// The feedback overlay sits centred across the page shown, its lower edge
// at five sixths of the page's height: over the image view, or over the
// grid's page while the grid is shown.
TEST_F(WindowFilterHost, TheFeedbackSitsCentredLowOverThePageShown) {
  kmo_gui_t& gui = window.stateForTest().gui;
  KMO_XMP_Feedback* overlay = gui.xmpFeedback;
  ASSERT_TRUE(overlay && gui.centralStack && gui.gridStack && gui.viewGrid->container(-1));
  window.setGeometry(60, 40, 900, 640);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  host->setFeedbackText(QStringLiteral("Filter: 3 of 9"));
  for (const int grid : {0, 1}) {
    SCOPED_TRACE(grid);
    gui.centralStack->setCurrentIndex(grid);
    QApplication::processEvents();
    const QWidget* page =
        grid ? gui.gridStack->currentWidget() : gui.viewGrid->container(-1)->pages->currentWidget();
    ASSERT_TRUE(page && page->isVisible());
    ASSERT_EQ(page->geometry().topLeft(), QPoint(0, 0));
    overlay->hide();
    host->runVisualFeedback(60000);
    EXPECT_FALSE(overlay->isHidden());
    const QPoint corner = page->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(overlay->pos(), QPoint(corner.x() + page->width() / 2 - overlay->width() / 2,
                                      corner.y() + 5 * page->height() / 6 - overlay->height()));
  }
  gui.centralStack->setCurrentIndex(0);
}

// The date range editor: loaded and shown, its size, and its answer.
TEST_F(WindowFilterHost, TheDateRangeEditorIsLoadedRunAndAnswered) {
  KMO_DateRangeEdit* editor = window.gui().dateRangeEdit;
  ASSERT_NE(editor, nullptr);
  host->loadEditor(1026, 3, 9, 1);
  EXPECT_TRUE(editor->isVisible());
  const QList<int> loaded = editor->getParams();
  ASSERT_EQ(loaded.size(), 4);
  EXPECT_EQ(loaded.at(0), 1026);
  EXPECT_EQ(loaded.at(1), 3);
  EXPECT_EQ(loaded.at(3), 1);
  EXPECT_EQ(host->editorSize(), editor->size());
  editor->hide();

  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    QTimer closer;
    QPoint shownAt;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() == editor) {
        shownAt = editor->pos();
        if (accept)
          editor->accept();
        else
          editor->reject();
      }
    });
    closer.start(10);
    QList<int> params{-1};
    EXPECT_EQ(host->runEditor(QPoint(40, 30), &params), accept);
    EXPECT_EQ(shownAt, QPoint(40, 30));
    EXPECT_EQ(params, accept ? loaded : QList<int>{-1});
  }
}

// The sort panel's date-range request, handed on by the thumbnails
// controller, runs the window's editor loaded with that range.
TEST_F(WindowFilterHost, TheThumbnailsControllerOpensTheDateRangeEditorForTheRangeAsked) {
  KMO_DateRangeEdit* editor = window.gui().dateRangeEdit;
  ASSERT_NE(editor, nullptr);
  QList<QList<int>> shown;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != editor) return;
    shown << editor->getParams();
    editor->reject();
  });
  closer.start(10);
  window.thumbnailsController()->sortFilter().editDateRange(DATE_RANGE_FIRST + 1, QPoint(200, 150));
  ASSERT_EQ(shown.size(), 1);
  ASSERT_FALSE(shown[0].isEmpty());
  EXPECT_EQ(shown[0].at(0), int(DATE_RANGE_FIRST + 1));
}

// The pass's other calls, each read back where it lands: the metadata
// reader's queue, the selection model's and the thumbnails' signals, the
// grid's statistics switch, the sort panel's order and the browsing mode.
TEST_F(WindowFilterHost, ItsOtherCallsReachTheirWindowParts) {
  window.root().startupState = 1;
  thumbnail_data_t& thumbs = *window.thumbnailData();
  thumbs.decoder->fetchPaused = 1;
  thumbs.decoder->clearQueues();
  const QList<DualFileInfo> files{DualFileInfo(QFileInfo(QStringLiteral("/p/a.cr2"))),
                                  DualFileInfo(QFileInfo(QStringLiteral("/p/b.cr2")))};
  host->requestMetadata(files);
  EXPECT_EQ(thumbs.decoder->pendingMetadataJobs(), 2);
  host->clearMetadataQueue();
  EXPECT_EQ(thumbs.decoder->pendingMetadataJobs(), 0);

  // The views' own selection: the program's marks, no selection model.
  EXPECT_FALSE(host->isStandardSelectionMode());
  thumbs.setupSelectionMode(false, false);
  EXPECT_TRUE(host->isStandardSelectionMode());
  QItemSelectionModel* selection = window.context().selectionModel();
  ASSERT_NE(selection, nullptr);
  host->blockSelectionSignals();
  EXPECT_TRUE(selection->signalsBlocked());
  host->unlockSelectionSignals();
  EXPECT_FALSE(selection->signalsBlocked());
  for (const bool blocked : {true, false}) {
    host->setControllerSignalsBlocked(blocked);
    EXPECT_EQ(thumbs.signalsBlocked(), blocked);
  }

  QAction* rawRead = action("GridRawRead");
  ASSERT_NE(rawRead, nullptr);
  const struct {
    bool grid, rawRead, without;
  } grids[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const auto& g : grids) {
    SCOPED_TRACE(testing::Message() << g.grid << " " << g.rawRead);
    window.gui().centralStack->setCurrentIndex(g.grid ? 1 : 0);
    rawRead->setChecked(g.rawRead);
    EXPECT_EQ(host->gridWithoutRawRead(), g.without);
  }
  rawRead->setChecked(false);
  window.gui().centralStack->setCurrentIndex(0);

  for (const unsigned order : {1u, 5u}) {
    window.gui().sortFilterWindow->setSortOrder(order);
    EXPECT_EQ(host->panelSortOrder(), window.gui().sortFilterWindow->getSortOrder());
    EXPECT_EQ(host->panelSortOrder(), order);
  }
  EXPECT_EQ(host->browsingMode(), int(BrowseFolder));
  EXPECT_EQ(host->currentFile(), window.context().currentFile());

  // The place the editor may take: the window's frame on its screen.
  const QRect area = host->allowedArea(window.frameGeometry().center());
  EXPECT_FALSE(area.isEmpty());
  EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(area));
}

}  // namespace

}  // namespace app_window_filter_host_test
