/*
 * Applies the setup shared by the bar's widgets; empty strings leave the present object name and
 * tool tip alone.
 */
#include "panels/kmo_bb_widget_setup.h"

#include <QWidget>

void kmo_bb_setup(QWidget* widget, const QString& objectName, const QString& toolTip) {
  widget->setCursor(Qt::ArrowCursor);
  widget->setFocusPolicy(Qt::NoFocus);
  if (!objectName.isEmpty())
    widget->setObjectName(objectName);
  if (!toolTip.isEmpty())
    widget->setToolTip(toolTip);
}
