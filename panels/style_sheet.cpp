#include "panels/style_sheet.h"

#include <QWidget>

void kmo_setStyleSheet(QWidget* widget, const QString& sheet) {
  if (widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}
