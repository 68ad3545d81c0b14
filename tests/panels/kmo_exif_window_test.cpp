/*
 * Drives the EXIF panel inside a main window and checks that its model, its table view and its
 * container stay in step. Rows go in through updateExif together with a summary row, the link rows
 * and a link target; the tests then read the model's fields, the view's spans and state flags, and
 * the reset signals. Other tests cover the header state, the switch between one and two columns,
 * and the height held while the panel is hidden. That last one needs a shown window and a turn of
 * the event loop.
 */
#include "panels/kmo_exif_window.h"

#include <QAction>
#include <QHeaderView>
#include <QMainWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "exif/widgets/kmo_exif_data_view.h"

namespace {

class ExifWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window owns the panel and deletes it, so the fixture keeps a plain pointer and has no
    // TearDown.
    exif = new KMO_ExifWindow({}, kmo_fontinfo_t(), &action, &window);
    exif->setObjectName("Window_EXIF");
    window.addDockWidget(Qt::LeftDockWidgetArea, exif);
  }

  // The window comes before the action because the action takes it as its parent. Members are
  // destroyed in reverse, so the action leaves the window before the window deletes its remaining
  // children.
  QMainWindow window;
  QAction action{"Window_EXIF", &window};
  KMO_ExifWindow* exif = nullptr;
};

TEST_F(ExifWindowTest, BuildsEmptyAndReportsItsVisibility) {
  EXPECT_EQ(exif->windowTitle(), "EXIF");
  EXPECT_EQ(exif->model.rowCount(), 0);
  // -1 stands for no summary row; updateExif takes the same value for rows without one.
  EXPECT_EQ(exif->model.summaryRow, -1);
  EXPECT_EQ(exif->view->headerState, 0);
  EXPECT_EQ(exif->view->dimState, 0) << "a new panel wears its normal sheet";
  // The lookup uses the exact signature, so QDockWidget's own visibilityChanged(bool) does not
  // satisfy it. A missing signal would give -1.
  EXPECT_GE(exif->metaObject()->indexOfSignal("visibilityChanged()"), 0);
  EXPECT_EQ(window.dockWidgetArea(exif), Qt::LeftDockWidgetArea);
  // The table sits frameless in the panel, on the panel's own widget.
  EXPECT_EQ(exif->view->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(exif->view->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(exif->widget(), exif->container);
  EXPECT_EQ(exif->container->contentsMargins(), QMargins(4, 0, 0, 0));
  ASSERT_NE(exif->container->layout(), nullptr);
  EXPECT_EQ(exif->container->layout()->indexOf(exif->view), 0);
}

TEST_F(ExifWindowTest, FillsSpansAndClears) {
  const QList<QPair<QString, QString>> rows{{"", "1/250 f/8"}, {"Camera", "X"}, {"GPS", "50N"}};
  exif->updateExif(rows, 0, {2}, QString());
  EXPECT_EQ(exif->model.rowCount(), 3);
  EXPECT_EQ(exif->view->headerState, 1);
  EXPECT_EQ(exif->view->columnSpan(0, 0), 2);
  // The model keeps the link rows even without a target, while the view gets them only along with
  // one.
  EXPECT_EQ(exif->model.linkRows, QSet<int>{2});
  EXPECT_TRUE(exif->view->linkRows.isEmpty()) << "no link target, so clicks open nothing";

  exif->dimExif();
  EXPECT_EQ(exif->view->dimState, 1);
  exif->clearExif();
  EXPECT_EQ(exif->model.rowCount(), 0);
  EXPECT_EQ(exif->view->headerState, 0);
  EXPECT_EQ(exif->view->dimState, 0);
}

// Each change of the panel's content or style is one reset of its table,
// announced before it starts, so a view never sees a half-made table; a
// restyle measures the label column in the new font.
TEST_F(ExifWindowTest, EveryChangeIsAnAnnouncedResetAndARestyleRemeasuresTheLabels) {
  QSignalSpy before(&exif->model, &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy after(&exif->model, &QAbstractItemModel::modelReset);
  const QList<QPair<QString, QString>> rows{{"", "1/250 f/8"}, {"Camera", "X"}, {"Lens model", "50mm"}};
  kmo_fontinfo_t large;
  large.sideBarMetrics = QFontMetrics(kmo_interface_font(30));
  // The steps build on each other: the restyle needs the rows of the earlier updates still loaded,
  // and clearing comes last. The lambdas capture by reference, so rows and large must outlive the
  // loop.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"rows", [&] { exif->updateExif(rows, 0, {2}, QString()); }},
      {"summary moves", [&] { exif->updateExif(rows, 1, {2}, QString()); }},
      {"restyle", [&] { exif->applyStyle({}, QString(), large, 64); }},
      {"one column", [&] { exif->setSingleColumn(true); }},
      {"two columns", [&] { exif->setSingleColumn(false); }},
      {"cleared", [&] { exif->clearExif(); }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    const int resets = after.count();
    step();
    // A step may reset the table more than once. The equal totals below show that each announced
    // reset was also finished.
    EXPECT_GT(after.count(), resets);
    EXPECT_EQ(before.count(), after.count());
    if (QLatin1String(name) == QLatin1String("restyle")) {
      // Row 2 holds "Lens model", the longest of the three labels, so its width in the new metrics
      // is the one expected.
      EXPECT_EQ(exif->model.data(exif->model.index(2, 0), KMO_ExifDataModel::NameWidthRole).toInt(),
                large.sideBarMetrics.horizontalAdvance(QStringLiteral("Lens model")));
    }
  }
}

TEST_F(ExifWindowTest, HeaderStateAndSingleColumnRoundTrip) {
  exif->setSingleColumn(false);
  exif->updateExif({{"Camera", "X"}}, -1, {}, QString());
  exif->view->horizontalHeader()->resizeSection(0, 77);
  const QByteArray state = exif->headerState();
  // Moves the column away from 77 first, so that finding 77 again proves the restore and not a
  // leftover width.
  exif->view->horizontalHeader()->resizeSection(0, 30);
  exif->restoreHeaderState(state);
  EXPECT_EQ(exif->view->horizontalHeader()->sectionSize(0), 77);

  // The view follows each switch: its header shows as many columns as the
  // model has, and the rows stay readable.
  for (const bool single : {true, false, true}) {
    SCOPED_TRACE(single ? "single column" : "two columns");
    QSignalSpy resets(&exif->model, &QAbstractItemModel::modelReset);
    exif->setSingleColumn(single);
    EXPECT_EQ(exif->model.singleColumn, single);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(exif->model.columnCount(), single ? 1 : 2);
    EXPECT_EQ(exif->view->horizontalHeader()->count(), single ? 1 : 2);
    // A single column fits its contents; with two, the user can drag the border between them.
    EXPECT_EQ(exif->view->horizontalHeader()->sectionResizeMode(0),
              single ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
    EXPECT_EQ(exif->view->model()->rowCount(), 1);
  }
}

// Hiding a shown panel holds its content's height; showing it again
// releases the height once the event loop has turned.
TEST_F(ExifWindowTest, HidingHoldsTheHeightUntilShownAgain) {
  // A dock widget counts as visible only while its window is shown, and the height is held when a
  // shown panel gets hidden.
  window.show();
  ASSERT_TRUE(exif->isVisible());
  exif->setProgramVisible(false, KMO_DW_HideAll);
  // Equal minimum and maximum mean a fixed height; an untouched widget has 0 and a far larger
  // maximum.
  EXPECT_EQ(exif->container->minimumHeight(), exif->container->maximumHeight());
  QSignalSpy unfixed(exif, &KMO_ExifWindow::doUnfixHeight);
  exif->setProgramVisible(true, KMO_DW_HideAll);
  // The signal is emitted during the show call itself, but the limits are lifted only when the
  // event loop runs, hence the same height check before processEvents and the new limits after it.
  ASSERT_EQ(unfixed.count(), 1);
  EXPECT_EQ(exif->container->minimumHeight(), exif->container->maximumHeight()) << "released on the next turn";
  QCoreApplication::processEvents();
  EXPECT_EQ(exif->container->maximumHeight(), 65535);
  EXPECT_EQ(exif->container->minimumHeight(), 0);
}

// Counts the style changes a widget goes through.
class StyleChangeCounter : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::StyleChange) ++count;
    // Returning false passes the event on, so counting does not change how the view restyles
    // itself.
    return false;
  }
};

TEST_F(ExifWindowTest, RepeatedUpdatesKeepTheSpansAndDimOnce) {
  const QList<QPair<QString, QString>> rows{{"", "1/250 f/8"}, {"Camera", "X"}, {"GPS", "50N"}};
  exif->updateExif(rows, 0, {2, 1}, QStringLiteral("https://example.org/map"));
  EXPECT_EQ(exif->view->linkRows, QSet<int>({1, 2}));
  // Serves as a marker: rebuilding the spans would set row 1 back to one column. The next update
  // lists the link rows in another order, which must not count as a change.
  exif->view->setSpan(1, 0, 1, 2);  // a span the panel did not make
  exif->updateExif(rows, 0, {1, 2}, QStringLiteral("https://example.org/map"));
  EXPECT_EQ(exif->view->columnSpan(1, 0), 2) << "same summary and link rows: nothing re-spanned";
  // Moving the summary from row 0 to row 1 does rebuild the spans, so row 0 falls back to one
  // column.
  exif->updateExif(rows, 1, {1, 2}, QStringLiteral("https://example.org/map"));
  EXPECT_EQ(exif->view->columnSpan(0, 0), 1);
  EXPECT_EQ(exif->view->columnSpan(1, 0), 2) << "only the new summary row spans";

  // Two different sheets make dimming a real change of style that the counter can see.
  exif->view->normalStyle = QStringLiteral("QTableView { color: black; }");
  exif->view->dimStyle = QStringLiteral("QTableView { color: gray; }");
  StyleChangeCounter counter;
  exif->view->installEventFilter(&counter);
  exif->dimExif();
  // One new sheet may cause several style events, so the test notes the count after the first
  // dimming and expects no growth from the second.
  const int once = counter.count;
  EXPECT_GT(once, 0);
  exif->dimExif();
  EXPECT_EQ(counter.count, once) << "the dimmed sheet is applied once";
  // New rows also end the dimming, even when the summary and link rows stay the same.
  exif->updateExif(rows, 1, {1, 2}, QString());
  EXPECT_EQ(exif->view->dimState, 0);
}

}  // namespace
