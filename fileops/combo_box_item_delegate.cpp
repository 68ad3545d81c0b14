/*
 * Gives column 0 a combo box whose entries carry decision numbers as item data, and leaves the
 * other columns to the standard delegate. setEditorData selects the entry matching the model's
 * number, and setModelData writes the selected entry's number back. A change of the index emits
 * commitData, so the model is updated without waiting for the editor to lose focus.
 */
#include "fileops/combo_box_item_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "fileops/base/external_program_rows.h"
#include "fileops/kmo_ext_existing_prog_data_model.h"

ComboBoxItemDelegate::ComboBoxItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

ComboBoxItemDelegate::~ComboBoxItemDelegate() = default;

QSize ComboBoxItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QSize base = QStyledItemDelegate::sizeHint(option, index);
  const QFontMetrics metrics(option.font);
  switch (index.column()) {
    case 0: {
      QStyleOptionComboBox combo;
      combo.rect = option.rect;
      combo.state = option.state | QStyle::State_Enabled;
      // The width comes from a fixed sample text; the style then adds the frame and arrow of a
      // combo box around it.
      const QSize contents(metrics.horizontalAdvance(QStringLiteral("Keep slot empty  ")), base.height());
      const QSize size = QApplication::style()->sizeFromContents(QStyle::CT_ComboBox, &combo, contents);
      return base.expandedTo(size);
    }
    case 2:
    case 3: {
      const int width = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString() + QStringLiteral("   ww"));
      return QSize(qMax(base.width(), width), base.height());
    }
    default:
      return base;
  }
}

QWidget* ComboBoxItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  if (index.column() != 0) return QStyledItemDelegate::createEditor(parent, option, index);
  const int kind = index.data(KMO_ExtExistingProgDataModel::KindRole).toInt();
  const unsigned mode = index.data(KMO_ExtExistingProgDataModel::ModeRole).toUInt();
  // Rows of kind 34 get no editor, so their decision cannot be changed here.
  if (kind == 34) return nullptr;
  auto* combo = new QComboBox(parent);
  const QStringList choices = extRowChoices(kind, mode);
  for (int i = 0; i < choices.size(); ++i) combo->addItem(choices[i], i);
  // An empty slot's second choice puts the candidate in: decision 2.
  if (kind == 18 && combo->count() > 1) combo->setItemData(1, 2);
  // Connected after the entries are added, since adding the first one already changes the index
  // and would commit it.
  connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ComboBoxItemDelegate::commitAndCloseEditor);
  return combo;
}

void ComboBoxItemDelegate::commitAndCloseEditor() {
  if (auto* combo = qobject_cast<QComboBox*>(sender())) emit commitData(combo);
}

void ComboBoxItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  const int action = index.data(Qt::EditRole).toInt();
  // Without the blocker, showing the stored decision would count as a user's choice and be
  // committed straight back.
  const QSignalBlocker block(combo);
  // Entries are matched by number, not position: in a row of kind 18, decision 2 selects index 1.
  // With no match the selection stays as it was.
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemData(i).toInt() == action) combo->setCurrentIndex(i);
}

void ComboBoxItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  model->setData(index, combo->currentData(), Qt::EditRole);
}

void ComboBoxItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const {
  editor->setGeometry(option.rect);
}
