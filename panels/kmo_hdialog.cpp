#include "panels/kmo_hdialog.h"

#include <QBitmap>
#include <QPainter>
#include <QResizeEvent>

void KMO_HDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  QBitmap mask(size());
  mask.clear();
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QBrush(Qt::color1, Qt::SolidPattern));
  painter.drawRoundedRect(rect(), 7, 7);
  painter.end();
  setMask(mask);
}
