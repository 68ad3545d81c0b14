/*
 * Pure arithmetic on image sizes and zoom percentages, with no state kept between calls.
 */
#include "views/base/grid_zoom.h"

#include <cmath>

// The 1 added to both terms keeps a zero-sized target from dividing by zero; widths 3999 and 1999
// give 4000 / 2000 = 2.
float zoomEqualizeFactor(int mode, QSizeF source, QSizeF target) {
  if (mode == 1) return (float(source.width()) + 1.0f) / (float(target.width()) + 1.0f);
  if (mode == 2) {
    const float sourceSquares = float(source.width() * source.width() + source.height() * source.height());
    const float targetSquares = float(target.width() * target.width() + target.height() * target.height());
    return (std::sqrt(sourceSquares) + 1.0f) / (std::sqrt(targetSquares) + 1.0f);
  }
  return 1.0f;
}

QString zoomButtonText(float percent) {
  return QStringLiteral("%1%").arg(double(percent), 0, 'f', percent >= 100.0f ? 0 : 1);
}
