/*
 * Drives KMO_Prefix_list_painter by hand, with no view: each test fills a one-row KMO_Prefix_list
 * and passes the model, an index and a style option straight to the delegate. checkRect supplies
 * the geometry at which the mouse events are aimed, and every toggle is read back through the
 * model's data(). Column 2 is the check cell, columns 3 and 4 hold counts, and column 0 is
 * compared with a plain QStyledItemDelegate. Editors follow the usual delegate round:
 * createEditor, setEditorData, a change to the widget, then setModelData.
 */
#include "folders/kmo_prefix_list_painter.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

#include "folders/base/kmo_prefix_list.h"

namespace {

// The check box sits in the middle of its cell, wherever the cell is, and
// a release toggles it on its edge pixels but not one pixel outside.
TEST(PrefixListPainter, TheCheckBoxIsCentredInItsCellAndAnswersOnlyInsideIt) {
  KMO_Prefix_list model;
  model.setLimits({{0, 3}, {1, 4}, {2, 8}, {7, 16}, {8, 12}});
  model.populateData({}, {{"/", KMO_DriveLocal}});
  const QModelIndex check = model.index(0, 2);
  KMO_Prefix_list_painter painter;
  // The second and third cells do not start at the origin, so a box worked out from the cell's
  // size alone, without its position, would land outside them. The odd 41x31 size also covers
  // leftovers that do not halve evenly.
  for (const QRect cell : {QRect(0, 0, 60, 24), QRect(37, 110, 41, 31), QRect(5, 3, 100, 60)}) {
    SCOPED_TRACE(testing::Message() << cell.x() << "," << cell.y() << " " << cell.width() << "x" << cell.height());
    QStyleOptionViewItem option;
    option.rect = cell;
    const QRect box = KMO_Prefix_list_painter::checkRect(option);
    // A box of no size would make the corner points below meaningless, so the test stops here
    // instead of going on with them.
    ASSERT_GT(box.height(), 2);
    // QRect::bottom() is the last row inside the rectangle, so both differences count whole free
    // pixels. One pixel of slack is needed: a 13 pixel box in a 24 pixel cell leaves 11 rows,
    // which can only split into 5 and 6.
    EXPECT_LE(std::abs((box.top() - cell.top()) - (cell.bottom() - box.bottom())), 1);
    EXPECT_LE(std::abs((box.left() - cell.left()) - (cell.right() - box.right())), 1);
    const bool before = model.data(check).toBool();
    // Both corners belong to the box, since QRect::bottomRight() is its last pixel and not the one
    // after it. Each release toggles once, so the pair brings the cell back to its first state.
    for (const QPoint inside : {box.topLeft(), box.bottomRight()}) {
      QMouseEvent release(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      EXPECT_TRUE(painter.editorEvent(&release, &model, option, check));
    }
    EXPECT_EQ(model.data(check).toBool(), before) << "two toggles";
    // Each point misses by one pixel on one axis only: left of the left edge, then below the
    // bottom edge. A hit test that checked just one axis would accept one of them.
    for (const QPoint outside : {box.topLeft() - QPoint(1, 0), box.bottomRight() + QPoint(0, 1)}) {
      QMouseEvent release(QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      EXPECT_FALSE(painter.editorEvent(&release, &model, option, check));
    }
    QMouseEvent right(QEvent::MouseButtonRelease, box.center(), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(painter.editorEvent(&right, &model, option, check));
    // The return value only tells whether the event was taken, so the state is compared as well,
    // after both misses and the right button.
    EXPECT_EQ(model.data(check).toBool(), before);
  }
}

// Follows one cell through a fixed series of events, where each expected state depends on the step
// before it: off after the double click, on after the release, off again after the space key. The
// count columns are then edited through their spin boxes.
TEST(PrefixListPainter, CheckBoxTogglesByReleaseAndSpaceAndCountsGetBoundedSpinBoxes) {
  KMO_Prefix_list model;
  // Four of these values come back in the spin box checks below: 16 and 12 as the maxima of
  // columns 3 and 4, and 8 and 3 as their first values.
  model.setLimits({{0, 3}, {1, 4}, {2, 8}, {7, 16}, {8, 12}});
  model.populateData({}, {{"/", KMO_DriveLocal}});
  KMO_Prefix_list_painter painter;
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 60, 24);
  const QModelIndex check = model.index(0, 2);
  const QPoint centre = KMO_Prefix_list_painter::checkRect(option).center();

  // The double click is taken but does not toggle. Qt sends a release after it, and that release
  // toggles; acting on both would cancel out. A true result also keeps a Qt view from opening an
  // editor on the cell.
  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(painter.editorEvent(&doubleClick, &model, option, check));
  EXPECT_FALSE(model.data(check).toBool());
  QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(painter.editorEvent(&release, &model, option, check));
  EXPECT_TRUE(model.data(check).toBool());
  // This point is inside the cell but outside the centred box, so being in the cell is not enough.
  QMouseEvent outside(QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_FALSE(painter.editorEvent(&outside, &model, option, check));
  // A key event has no position, so the index alone decides which cell it toggles.
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  EXPECT_TRUE(painter.editorEvent(&space, &model, option, check));
  EXPECT_FALSE(model.data(check).toBool());
  ASSERT_TRUE(model.setData(check, true));

  QWidget parent;
  for (int column : {3, 4}) {
    SCOPED_TRACE(column);
    auto* box = qobject_cast<QSpinBox*>(painter.createEditor(&parent, option, model.index(0, column)));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->minimum(), 1);
    EXPECT_EQ(box->maximum(), column == 3 ? 16 : 12);
    EXPECT_EQ(box->suffix(), " threads");
    painter.setEditorData(box, model.index(0, column));
    EXPECT_EQ(box->value(), column == 3 ? 8 : 3);
    // 5 lies within both ranges, 1 to 16 and 1 to 12, so it is not clamped, and it differs from
    // the starting 8 and 3, so it can only reach the model through setModelData.
    box->setValue(5);
    painter.setModelData(box, &model, model.index(0, column));
    // The suffix belongs to the widget's display; the model must get the bare number, not "5
    // threads".
    EXPECT_EQ(model.data(model.index(0, column)).toString(), "5");
  }
}

// The check column is drawn as a centred check box, on or off as the cell
// says, and sized to the indicator; the count columns are a letter wider
// than their text; the other columns are drawn and edited as plain cells,
// and every editor takes the cell's rectangle.
TEST(PrefixListPainter, TheCheckColumnIsDrawnAsABoxAndTheOtherColumnsAsPlainCells) {
  KMO_Prefix_list model;
  model.setLimits({{0, 3}, {1, 4}, {2, 8}, {7, 16}, {8, 12}});
  model.populateData({}, {{"/", KMO_DriveLocal}});
  KMO_Prefix_list_painter painter;
  QWidget parent;
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 60, 24);
  // The letter width further down is measured with this same font, so the option has to carry it
  // for the size hints to agree.
  option.font = parent.font();
  const QModelIndex check = model.index(0, 2);
  // Each call paints onto a fresh white image of the cell's size, so two images differ only by
  // what the delegate drew.
  const auto drawn = [&](const QModelIndex& index) {
    QImage image(60, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    painter.paint(&p, option, index);
    return image;
  };
  QImage blank(60, 24, QImage::Format_ARGB32);
  blank.fill(Qt::white);
  ASSERT_TRUE(model.setData(check, true));
  const QImage on = drawn(check);
  ASSERT_TRUE(model.setData(check, false));
  const QImage off = drawn(check);
  EXPECT_NE(on, off) << "the box shows its state";
  // An unticked box must still leave pixels. The comparison above would also pass if nothing at
  // all were drawn for the off state.
  EXPECT_NE(off, blank);
  EXPECT_NE(drawn(model.index(0, 0)), blank) << "the name is drawn";

  QStyleOptionButton button;
  const QSize indicator = parent.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr).size();
  EXPECT_EQ(painter.sizeHint(option, check), indicator);
  const int w = QFontMetrics(option.font).horizontalAdvance(QLatin1Char('W'));
  // The plain delegate gives the base size, so the expected widths hold for any font or style
  // without fixed pixel numbers.
  QStyledItemDelegate plain;
  for (int column : {3, 4})
    EXPECT_EQ(painter.sizeHint(option, model.index(0, column)).width(),
              plain.sizeHint(option, model.index(0, column)).width() + w)
        << column;
  EXPECT_EQ(painter.sizeHint(option, model.index(0, 0)), plain.sizeHint(option, model.index(0, 0)));

  QWidget* editor = painter.createEditor(&parent, option, model.index(0, 0));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(qobject_cast<QSpinBox*>(editor), nullptr);
  // For text, Qt's default editor is a line edit; qobject_cast also accepts a class derived from
  // QLineEdit.
  auto* line = qobject_cast<QLineEdit*>(editor);
  ASSERT_NE(line, nullptr);
  painter.setEditorData(line, model.index(0, 0));
  EXPECT_EQ(line->text(), model.data(model.index(0, 0), Qt::EditRole).toString());
  // A text cell goes back to its model as typed.
  QStandardItemModel names(1, 1);
  names.setData(names.index(0, 0), QStringLiteral("/media/card"));
  painter.setEditorData(line, names.index(0, 0));
  EXPECT_EQ(line->text(), QStringLiteral("/media/card"));
  line->setText(QStringLiteral("/media/other"));
  painter.setModelData(line, &names, names.index(0, 0));
  EXPECT_EQ(names.data(names.index(0, 0)).toString(), QStringLiteral("/media/other"));
  // The new rectangle differs from the earlier one in position and size, so the editor can only
  // match it if the geometry was really set.
  option.rect = QRect(5, 6, 70, 20);
  painter.updateEditorGeometry(editor, option, model.index(0, 0));
  EXPECT_EQ(editor->geometry(), QRect(5, 6, 70, 20));

  // Only the left button over the box toggles it.
  option.rect = QRect(0, 0, 60, 24);
  const QPoint centre = KMO_Prefix_list_painter::checkRect(option).center();
  QMouseEvent right(QEvent::MouseButtonRelease, centre, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_FALSE(painter.editorEvent(&right, &model, option, check));
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  EXPECT_FALSE(painter.editorEvent(&letter, &model, option, check));
  // The cell was last set to false, so this also shows that neither the right button nor the
  // letter key toggled it.
  EXPECT_FALSE(model.data(check).toBool());
}

}  // namespace
