/*
 * Pins down the small rules behind the thumbnail views by calling them with plain values, so no
 * view is created. Most tests walk a table of inputs and expected results, with the case named in
 * the trace. The visible-range rule asks a callback which cell lies at a point, and the grid
 * helper stands in for the view there.
 */
#include "thumbnails/base/thumb_view_rules.h"

#include <QKeySequence>
#include <gtest/gtest.h>

namespace {

TEST(ThumbViewRulesTest, CheckHotSpotIsTheTopRightCornerOfTheCell) {
  const QRect cell(100, 50, 150, 100);  // right 249, top 50
  const struct {
    // A 13 x 13 indicator gives a hot spot 23 wide and 20 high; an invalid size gives none, even
    // in the corner itself.
    QSize indicator;
    QPoint pos;
    bool inside;
  } cases[] = {
      {QSize(13, 13), QPoint(249, 50), true},   {QSize(13, 13), QPoint(227, 50), true},  // 249 - 23 + 1
      {QSize(13, 13), QPoint(226, 50), false},  {QSize(13, 13), QPoint(240, 69), true},  // 50 + 20 - 1
      {QSize(13, 13), QPoint(240, 70), false},  {QSize(13, 13), QPoint(250, 55), false},
      {QSize(-1, -1), QPoint(249, 50), false},  {QSize(-1, -1), QPoint(248, 49), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.indicator.width() << " at " << c.pos.x() << "," << c.pos.y());
    EXPECT_EQ(inCheckHotSpot(cell, c.indicator, c.pos), c.inside);
  }
}

TEST(ThumbViewRulesTest, WheelStepShrinksForWideCells) {
  // The step is a third of the delta from width 302 up, two thirds from 202 to 301, and the whole
  // delta below; -100 / 3 truncates to -33.
  const struct {
    int delta, width, step;
  } cases[] = {{120, 320, 40}, {120, 302, 40}, {120, 301, 80}, {120, 202, 80},
               {120, 201, 120}, {-120, 250, -80}, {-100, 400, -33}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(filmstripWheelDelta(c.delta, c.width), c.step);
  }
}

TEST(ThumbViewRulesTest, KeyTextLeavesMetaOut) {
  EXPECT_EQ(thumbViewKeyText(Qt::Key_Right, Qt::NoModifier), QKeySequence(Qt::Key_Right).toString(QKeySequence::NativeText));
  EXPECT_EQ(thumbViewKeyText(Qt::Key_N, Qt::ControlModifier | Qt::MetaModifier | Qt::KeypadModifier),
            QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText));
}

// A grid of `count` cells of 100 x 80 in `columns` columns; rows below the
// viewport are still "there" as the view answers for any position.
std::function<int(QPoint)> grid(int count, int columns) {
  return [=](QPoint p) {
    // Negative positions must go first, since -5 / 100 truncates to 0 and would hit the first
    // column.
    if (p.x() < 0 || p.y() < 0 || p.x() >= columns * 100)
      return -1;
    // Despite its name this is the cell's index: (250, 90) in 4 columns gives 1 * 4 + 2 = 6.
    const int row = (p.y() / 80) * columns + p.x() / 100;
    return row < count ? row : -1;
  };
}

TEST(ThumbViewRulesTest, VisibleRangeWalksDownThenAlong) {
  const QSize cell(100, 80);
  // In the one-row strip, cell 4 shows only x 400 to 449 and its centre at 450 lies outside, so
  // the range ends at 3.
  const struct {
    const char* name;
    int count, columns;
    QSize viewport;
    QPoint range;
  } cases[] = {
      {"nothing at the first cell", 0, 4, QSize(400, 300), QPoint(-1, -1)},
      {"one partial row", 3, 4, QSize(400, 300), QPoint(0, 2)},
      {"last row cut by the viewport", 40, 4, QSize(400, 200), QPoint(0, 11)},
      {"walk ends past the viewport", 10, 4, QSize(400, 230), QPoint(0, 9)},
      // The viewport ends on the centre line of the first empty row.
      {"viewport ends on an empty row's centre", 4, 4, QSize(400, 120), QPoint(0, 3)},
      {"viewport ends on a filled row's centre", 8, 4, QSize(400, 120), QPoint(0, 7)},
      {"narrower than half a cell", 40, 4, QSize(50, 300), QPoint(0, 0)},
      {"one-row strip", 40, 40, QSize(450, 80), QPoint(0, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(thumbVisibleRange(cell, c.viewport, grid(c.count, c.columns)), c.range);
  }
}

TEST(ThumbViewRulesTest, DragNoteCountsTheOtherFiles) {
  // The count leaves out one of the dragged files, hence 2 gives +1.
  EXPECT_EQ(dragCountText(2), "+1 file");
  EXPECT_EQ(dragCountText(3), "+2 files");
}

}  // namespace
