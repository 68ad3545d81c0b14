/*
 * Answers the thumbnail views' question of how large a cell is from the display options, so layout
 * and painting work from one set of measurements.
 */
#include "thumbnails/kmo_film_strip_item.h"

#include "thumbnails/thumb_params.h"

KMO_FilmStripItem::KMO_FilmStripItem(QObject* parent) : QStyledItemDelegate(parent) {}

KMO_FilmStripItem::KMO_FilmStripItem(thumb_params_t* params, QObject* parent)
    : QStyledItemDelegate(parent), params(params) {}

void KMO_FilmStripItem::paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const {}

QSize KMO_FilmStripItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // A delegate made without options falls back to the standard size, which Qt derives from the
  // index's own data and the option.
  if (params) return params->itemSize();
  return QStyledItemDelegate::sizeHint(option, index);
}

bool KMO_FilmStripItem::helpEvent(QHelpEvent*, QAbstractItemView*, const QStyleOptionViewItem&,
                                  const QModelIndex&) {
  return false;
}

void KMO_FilmStripItem::initStyleOption(QStyleOptionViewItem*, const QModelIndex&) const {}

void KMO_FilmStripItem::oldpaint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const {}
