/*
 * Turns the row kind the model reports into style state flags and fonts, so that the view's style
 * sheet supplies the colours, and computes cell sizes from the font and the view's width.
 */
#include "exif/widgets/simple_exif_delegate.h"

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>

#include "exif/widgets/kmo_exif_data_model.h"
#include "exif/widgets/kmo_exif_data_view.h"

SimpleEXIFDelegate::~SimpleEXIFDelegate() = default;

void SimpleEXIFDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem o(option);
  initStyleOption(&o, index);
  switch (index.data(KMO_ExifDataModel::RowKindRole).toInt()) {
    case KMO_ExifDataModel::LinkRow:
      o.state &= ~QStyle::State_MouseOver;
      o.state |= QStyle::State_Selected;
      o.font.setUnderline(true);
      break;
    case KMO_ExifDataModel::SummaryRow:
      o.state |= QStyle::State_MouseOver;
      o.font.setWeight(QFont::Bold);
      break;
    default:
      // Clears both flags, or ordinary cells would take on the colours kept for link and summary
      // rows.
      o.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
      break;
  }
  QStyledItemDelegate::paint(painter, o, index);
}

QSize SimpleEXIFDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (index.data(KMO_ExifDataModel::RowKindRole).toInt() == KMO_ExifDataModel::SummaryRow)
    return QStyledItemDelegate::sizeHint(option, index);
  const QFontMetrics& fm = option.fontMetrics;
  const int w = fm.horizontalAdvance(index.data(Qt::DisplayRole).toString());
  // A fifth of the font height is added as spacing: 15 becomes 18.
  const int h = fm.height() + fm.height() / 5;
  const bool singleColumn = index.model() && index.model()->columnCount() == 1;
  const QWidget* widget = option.widget;
  if (singleColumn) return {std::max(w + w / 10, (widget ? widget->width() : 0) - 10), h};
  if (index.column() == 1) {
    int available = widget ? widget->width() - 20 : 0;
    if (const auto* view = qobject_cast<const KMO_ExifDataView*>(widget)) {
      const QScrollBar* bar = view->verticalScrollBar();
      // With a view 400 wide, a label column of 120, an m of 10 and a visible bar of 15, this
      // leaves 400 - 120 - 5 - 14 = 261. It reads the current width of column 0, so that column
      // has to be sized first.
      available = view->width() - view->horizontalHeader()->sectionSize(0) - fm.horizontalAdvance(QLatin1Char('m')) / 2 -
                  (bar->isVisible() ? bar->width() - 1 : 0);
    }
    // Text wider than the free space wins: 300 asks for 330 even when 261 is available.
    return {std::max(w + w / 10, available), h};
  }
  return {index.data(KMO_ExifDataModel::NameWidthRole).toInt(), h};
}
