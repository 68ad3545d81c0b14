#include "panels/kmo_bb_combo.h"

#include <QStyledItemDelegate>

KMO_BB_Combo::KMO_BB_Combo(const QString& toolTip, const QString& objectName, bool enabled, QWidget* parent)
    : QComboBox(parent) {
  if (!objectName.isEmpty())
    setObjectName(objectName);
  setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::NoFocus);
  setItemDelegate(new QStyledItemDelegate(this));
  setEnabled(enabled);
  if (!toolTip.isEmpty())
    setToolTip(toolTip);
}
