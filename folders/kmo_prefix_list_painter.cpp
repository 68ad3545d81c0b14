/*
 * Draws and edits table cells, treating column 2 as a check box and columns 3 and 4 as spin boxes,
 * and leaves the other columns to the stock delegate. The check box has no editor widget: paint()
 * draws it from the model's value and editorEvent() flips that value on a click or key. Both take
 * the box's place from checkRect(), so the area drawn is the area that reacts. For a count column
 * the view creates the spin box, fills it and writes its value back through the three editor
 * methods.
 */
#include "folders/kmo_prefix_list_painter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>

#include "folders/base/kmo_prefix_list.h"

namespace {

constexpr int kCheckColumn = 2;

bool countColumn(const QModelIndex& index) { return index.column() == 3 || index.column() == 4; }

// An option without a widget falls back to the application's style.
QStyle* styleOf(const QStyleOptionViewItem& option) {
  return option.widget ? option.widget->style() : QApplication::style();
}

// Callers use only the size of this rectangle; its position belongs to a blank button option, not
// to the cell.
QRect indicatorRect(const QStyleOptionViewItem& option) {
  QStyleOptionButton button;
  return styleOf(option)->subElementRect(QStyle::SE_CheckBoxIndicator, &button, option.widget);
}

}  // namespace

KMO_Prefix_list_painter::KMO_Prefix_list_painter(QObject* parent) : QStyledItemDelegate(parent) {}

// Halves are whole-number divisions. A 13 pixel indicator in a cell starting at 100 and 60 wide
// begins at 100 + 30 - 6 = 124.
QRect KMO_Prefix_list_painter::checkRect(const QStyleOptionViewItem& option) {
  const QRect indicator = indicatorRect(option);
  const QRect& cell = option.rect;
  return QRect(cell.left() + cell.width() / 2 - indicator.width() / 2,
               cell.top() + cell.height() / 2 - indicator.height() / 2, indicator.width(), indicator.height());
}

void KMO_Prefix_list_painter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  if (index.column() != kCheckColumn) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionButton box;
  box.rect = checkRect(option);
  box.state = QStyle::State_Enabled | (index.data().toBool() ? QStyle::State_On : QStyle::State_Off);
  styleOf(option)->drawControl(QStyle::CE_CheckBox, &box, painter, option.widget);
}

QSize KMO_Prefix_list_painter::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (index.column() == kCheckColumn) return indicatorRect(option).size();
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // One W of extra width leaves the number some room beside its neighbours.
  if (countColumn(index)) size.rwidth() += QFontMetrics(option.font).horizontalAdvance(QLatin1Char('W'));
  return size;
}

QWidget* KMO_Prefix_list_painter::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
  if (!countColumn(index)) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* box = new QSpinBox(parent);
  box->setFrame(false);
  // The minimum is set before the maximum because Qt lowers it when the maximum is smaller: a
  // limit of 0 from the model gives a box fixed at 0, not 1.
  box->setMinimum(1);
  const int role = index.column() == 3 ? KMO_Prefix_list::MaxFilePrefetchRole : KMO_Prefix_list::MaxThumbPrefetchRole;
  box->setMaximum(index.data(role).toInt());
  box->setSuffix(QStringLiteral(" threads"));
  return box;
}

void KMO_Prefix_list_painter::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // The column is tested as well as the type, since the stock delegate can itself create a spin
  // box for integer data in another column.
  if (auto* box = qobject_cast<QSpinBox*>(editor); box && countColumn(index)) {
    box->setValue(index.data(Qt::EditRole).toInt());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void KMO_Prefix_list_painter::setModelData(QWidget* editor, QAbstractItemModel* model,
                                           const QModelIndex& index) const {
  if (auto* box = qobject_cast<QSpinBox*>(editor); box && countColumn(index)) {
    // Takes in text that was typed but not yet turned into a value. The suffix is display only, so
    // value() is the bare number.
    box->interpretText();
    model->setData(index, box->value(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

void KMO_Prefix_list_painter::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                   const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

bool KMO_Prefix_list_painter::editorEvent(QEvent* event, QAbstractItemModel* model,
                                          const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (index.column() != kCheckColumn) return QStyledItemDelegate::editorEvent(event, model, option, index);
  // Reads the display value and writes its opposite under the edit role. The callers ignore the
  // result, so the event counts as handled even if the model refuses the change.
  const auto toggle = [&] { return model->setData(index, !index.data().toBool(), Qt::EditRole); };
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !checkRect(option).contains(mouse->pos())) return false;
      // A double click is swallowed without a change, which keeps the view from starting an edit.
      // The releases before and after it each toggle, so two quick clicks restore the first state.
      if (event->type() == QEvent::MouseButtonDblClick) return true;
      toggle();
      return true;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
      toggle();
      return true;
    }
    default:
      return false;
  }
}
