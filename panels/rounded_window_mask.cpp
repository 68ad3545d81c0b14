/*
 * Clips a widget to a rounded rectangle; the mask fits the current size only, so call it after
 * each resize.
 */
#include "panels/rounded_window_mask.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>

void apply_rounded_window_mask(QWidget* widget, int radius) {
  QBitmap mask(widget->size());
  // A new bitmap's pixels are undefined.
  mask.clear();
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::color1);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(mask.rect(), radius, radius);
  painter.end();
  widget->setMask(mask);
}
