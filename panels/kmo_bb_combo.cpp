/*
 * Gives the combo box a styled item delegate as its child, which lets style sheets reach the list
 * entries.
 */
#include "panels/kmo_bb_combo.h"

#include <QStyledItemDelegate>

#include "panels/kmo_bb_widget_setup.h"

KMO_BB_Combo::KMO_BB_Combo(const QString& toolTip, const QString& objectName, bool enabled, QWidget* parent)
    : QComboBox(parent) {
  kmo_bb_setup(this, objectName, toolTip);
  setItemDelegate(new QStyledItemDelegate(this));
  setEnabled(enabled);
}
