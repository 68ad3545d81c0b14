// The mouse on the panels' small widgets: the caption lines report a
// double-click only while enabled and still hand it on to their panel; a
// press on a statistics cell neither selects it nor makes it current.
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QWidget>
#include <gtest/gtest.h>

#include "panels/kmo_dblc_label.h"
#include "panels/kmo_stats_view.h"

namespace panels_mouse_test {

namespace {

// Counts the double-clicks that reach a widget.
class DoubleClicks : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) ++count;
    return false;
  }
};

TEST(CaptionLine, ReportsADoubleClickOnlyWhileEnabledAndHandsItOn) {
  QWidget panel;
  DoubleClicks reached;
  panel.installEventFilter(&reached);
  auto* line = new KMO_DBLC_Label(&panel);
  line->resize(120, 20);
  QSignalSpy reports(line, &KMO_DBLC_Label::doubleClicked);
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    line->setEnabled(enabled);
    reports.clear();
    reached.count = 0;
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(line, &click);
    EXPECT_EQ(reports.count(), enabled ? 1 : 0);
    if (enabled) EXPECT_EQ(reached.count, 1) << "the panel behind the line sees the double-click too";
  }
}

TEST(StatsTable, APressOnACellLeavesNoCurrentCell) {
  QStandardItemModel model(3, 2);
  KMO_StatsView view(&model, nullptr);
  view.resize(300, 200);
  view.show();
  QApplication::processEvents();
  const QPoint cell = view.visualRect(model.index(1, 1)).center();
  ASSERT_TRUE(view.indexAt(cell).isValid());
  QMouseEvent press(QEvent::MouseButtonPress, cell, view.viewport()->mapToGlobal(cell), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  press.setAccepted(false);
  QApplication::sendEvent(view.viewport(), &press);
  EXPECT_TRUE(press.isAccepted());
  EXPECT_FALSE(view.currentIndex().isValid());
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace

}  // namespace panels_mouse_test
