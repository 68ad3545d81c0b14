// The rounded cut of the popups and small dialogs: inside the rounded
// rectangle of the widget's size, corners out, for the helper and for the
// widgets that apply it on every resize.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegion>
#include <QResizeEvent>

#include "panels/kmo_hdialog.h"
#include "panels/kmo_xmp_feedback.h"
#include "panels/rounded_window_mask.h"

namespace rounded_window_mask_test {

namespace {

void expectRounded(const QWidget& widget, int radius) {
  const QRegion mask = widget.mask();
  const int w = widget.width(), h = widget.height();
  ASSERT_FALSE(mask.isEmpty());
  EXPECT_EQ(mask.boundingRect(), QRect(0, 0, w, h));
  for (const QPoint in : {QPoint(w / 2, h / 2), QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0),
                          QPoint(w / 2, h - 1), QPoint(radius, radius)})
    EXPECT_TRUE(mask.contains(in)) << in.x() << "," << in.y();
  for (const QPoint out : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
    EXPECT_FALSE(mask.contains(out)) << out.x() << "," << out.y();
}

TEST(RoundedWindowMask, TheWidgetIsCutToARoundedRectangleOfItsSize) {
  const struct {
    QSize size;
    int radius;
  } cases[] = {{QSize(200, 120), 7}, {QSize(90, 300), 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    QWidget widget;
    widget.resize(c.size);
    apply_rounded_window_mask(&widget, c.radius);
    expectRounded(widget, c.radius);
    // A larger radius takes more of the corner.
    EXPECT_EQ(widget.mask().contains(QPoint(2, 2)), c.radius < 8);
  }
}

TEST(RoundedWindowMask, TheSmallDialogsAreCutAgainOnEveryResize) {
  KMO_HDialog dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
  for (const QSize size : {QSize(240, 160), QSize(180, 260)}) {
    SCOPED_TRACE(size.width());
    dialog.resize(size);
    QResizeEvent resized(size, QSize());
    QApplication::sendEvent(&dialog, &resized);
    expectRounded(dialog, 7);
  }
  // The rating feedback takes the radius of its style.
  KMO_XMP_Feedback feedback(nullptr);
  feedback.applyStyles({}, 24);
  const QSize size(260, 90);
  feedback.resize(size);
  QResizeEvent resized(size, QSize());
  QApplication::sendEvent(&feedback, &resized);
  expectRounded(feedback, 24);
  EXPECT_FALSE(feedback.mask().contains(QPoint(4, 4)));
}

}  // namespace

}  // namespace rounded_window_mask_test
