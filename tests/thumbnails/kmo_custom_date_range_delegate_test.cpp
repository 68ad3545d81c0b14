#include "thumbnails/kmo_custom_date_range_delegate.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include "thumbnails/base/kmo_folder_stats_model.h"

namespace {

// Paints one row of column 0 onto white and answers whether the icon's
// red appears at the right end of the cell.
bool iconPainted(const QModelIndex& index) {
  QImage image(200, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QStyleOptionViewItem option;
  option.rect = image.rect();
  option.decorationSize = QSize(16, 16);
  option.direction = Qt::LeftToRight;
  QPainter painter(&image);
  KMO_CustomDateRangeDelegate delegate;
  delegate.paint(&painter, option, index);
  painter.end();
  return image.pixelColor(190, 10) == QColor(Qt::red) && image.pixelColor(150, 10) != QColor(Qt::red);
}

TEST(CustomDateRangeDelegate, EditIconOnTheDateRowsOnly) {
  KMO_FolderStatsModel model(nullptr, QDate(2026, 3, 18));
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  model.setStyle(QFont(), QFont(), QIcon(red));
  const QModelIndex dates = model.index(3, 0);
  EXPECT_TRUE(iconPainted(model.index(0, 0, dates)));   // "Today"
  EXPECT_FALSE(iconPainted(model.index(6, 0, dates)));  // "No timestamp"
  EXPECT_FALSE(iconPainted(model.index(0, 1, dates)));  // the count column
}

}  // namespace
