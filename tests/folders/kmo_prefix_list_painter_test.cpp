#include "folders/kmo_prefix_list_painter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <gtest/gtest.h>

#include "folders/base/kmo_prefix_list.h"

namespace {

TEST(PrefixListPainter, CheckBoxTogglesByReleaseAndSpaceAndCountsGetBoundedSpinBoxes) {
  KMO_Prefix_list model;
  model.setLimits({{0, 3}, {1, 4}, {2, 8}, {7, 16}, {8, 12}});
  model.populateData({}, {{"/", KMO_DriveLocal}});
  KMO_Prefix_list_painter painter;
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 60, 24);
  const QModelIndex check = model.index(0, 2);
  const QPoint centre = KMO_Prefix_list_painter::checkRect(option).center();

  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(painter.editorEvent(&doubleClick, &model, option, check));
  EXPECT_FALSE(model.data(check).toBool());
  QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(painter.editorEvent(&release, &model, option, check));
  EXPECT_TRUE(model.data(check).toBool());
  QMouseEvent outside(QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_FALSE(painter.editorEvent(&outside, &model, option, check));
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
    box->setValue(5);
    painter.setModelData(box, &model, model.index(0, column));
    EXPECT_EQ(model.data(model.index(0, column)).toString(), "5");
  }
}

}  // namespace
