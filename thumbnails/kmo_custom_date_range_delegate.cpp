/*
 * Paints a statistics row with the standard delegate first, then lays the edit icon, when the
 * model supplies a value under SMR_EDIT_ICON, over the right end of the same rectangle.
 */
#include "thumbnails/kmo_custom_date_range_delegate.h"

#include <QIcon>
#include <QPainter>
#include <QStyle>

#include "thumbnails/base/kmo_folder_stats_model.h"

void KMO_CustomDateRangeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  const Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
  QStyleOptionViewItem opt(option);
  opt.decorationAlignment = alignment;
  QStyledItemDelegate::paint(painter, opt, index);

  const QVariant icon = index.model() ? index.data(SMR_EDIT_ICON) : QVariant();
  if (!icon.isValid()) return;
  painter->save();
  // A pixmap larger than the row must not spill into its neighbours; the painter is shared with
  // the view, hence the save and restore.
  painter->setClipRect(opt.rect);
  const QPixmap pixmap = icon.value<QIcon>().pixmap(opt.decorationSize, QIcon::Normal, QIcon::Off);
  if (!pixmap.isNull() && !opt.rect.isEmpty()) {
    const QRect target = QStyle::alignedRect(opt.direction, alignment, pixmap.size(), opt.rect);
    painter->drawPixmap(target, pixmap);
  }
  painter->restore();
}
