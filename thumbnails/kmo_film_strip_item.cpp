#include "thumbnails/kmo_film_strip_item.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumb_params.h"

KMO_FilmStripItem::KMO_FilmStripItem(QObject* parent) : QStyledItemDelegate(parent) {}

KMO_FilmStripItem::KMO_FilmStripItem(thumb_params_t* params, QObject* parent)
    : QStyledItemDelegate(parent), params(params) {}

void KMO_FilmStripItem::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  if (!params) {
    QStyledItemDelegate::initStyleOption(option, index);
    return;
  }
  option->font = params->font;
  option->fontMetrics = params->metrics;
  option->displayAlignment = Qt::AlignBottom | (params->showIcons ? Qt::AlignHCenter : Qt::AlignLeft);
  option->index = index;
  if (params->filenamesMode == 1) {
    option->features |= QStyleOptionViewItem::HasDisplay;
    option->text = params->cutFileName(index.data(TMR_NAME).toString(), params->hMargin);
  }
  const QVariant background = index.data(Qt::BackgroundRole);
  option->backgroundBrush = background.canConvert<QBrush>() ? background.value<QBrush>() : QBrush();
  option->styleObject = nullptr;
}

void KMO_FilmStripItem::oldpaint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  initStyleOption(&cell, index);
  QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
}

QSize KMO_FilmStripItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (params) return params->itemSize();
  return QStyledItemDelegate::sizeHint(option, index);
}

bool KMO_FilmStripItem::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
  if (!event || !view) return false;
  if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  // An empty text hides any tooltip that is up.
  QToolTip::showText(event->globalPos(), params ? params->getTooltip(index) : QString(), view);
  return true;
}
