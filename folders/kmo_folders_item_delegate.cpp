#include "folders/kmo_folders_item_delegate.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include "folders/kmo_dirview.h"

namespace {

// Names this long or shorter are never shortened.
constexpr int kShortName = 8;

// The room left of the text: a few pixels, and the vertical scroll bar's
// width when it shows over the view.
int rightMargin(const QWidget* widget) {
  int margin = -4;
  const auto* view = qobject_cast<const KMO_DirView*>(widget);
  if (view && view->verticalScrollBar()->isVisible())
    margin -= qBound(12, view->verticalScrollBar()->width(), 40);
  return margin;
}

}  // namespace

KMO_FoldersItemDelegate::KMO_FoldersItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void KMO_FoldersItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!shortenNames || option->text.size() <= kShortName) return;
  const QWidget* widget = option->widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  const int textLeft = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).left();
  const QRect frame = widget ? widget->geometry() : option->rect;
  const int available = frame.right() - textLeft - frame.left() + 1 + rightMargin(widget);
  if (option->fontMetrics.horizontalAdvance(option->text) > available)
    option->text = option->fontMetrics.elidedText(option->text, Qt::ElideMiddle, available);
}
