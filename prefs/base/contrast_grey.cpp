/*
 * Derives greys and channel colours from a base grey by moving it in CIE lightness. interfaceTone
 * picks a tone from the table, contrastGrey shifts a tone, and makeChannelColors reads the shifted
 * levels back for two of its entries.
 */
#include <QColor>
#include <QtGlobal>

#include <cmath>

#include "prefs/base/style_factory.h"

const int interfaceTones[7] = {0, 32, 64, 85, 160, 210, 250};

int interfaceTone(int interfaceColor) { return interfaceTones[qBound(0, interfaceColor, 6)]; }

int shiftedGreyLevel(int tone, int delta, int turn) {
  // CIE lightness of the grey, shifted, and back to a display grey; single
  // precision throughout.
  const float y = std::pow(float(tone) / 255.0f, 2.2f);
  const float f = double(y) < 0.009 ? (903.0f * y + 16.0f) / 116.0f : std::cbrt(y);
  float l = 116.0f * f - 16.0f;
  // Tones up to turn get lighter and the others darker. With turn 118, tone 0 and delta 40 give l
  // = 40, which converts back to grey 94.
  l = tone <= turn ? l + float(delta) : l - float(delta);
  if (l > 100.0f) l = 100.0f;
  if (!(l > 0.0f)) l = 0.0f;
  const float c = (l + 16.0f) / 116.0f;
  const float y2 = l < 8.127f ? l / 903.0f : c * c * c;
  return int(std::pow(y2, 0.45454544f) * 255.0f);
}

QString contrastGrey(int tone, int delta, int* level) {
  const int v = shiftedGreyLevel(tone, delta, 118);
  if (level) *level = v;
  return QColor(v, v, v).name();
}

QMap<QChar, QColor> makeChannelColors(int g) {
  QMap<QChar, QColor> colors;
  colors.insert('F', QColor(g, g, g));
  colors.insert('Z', QColor(g, g, g));
  int a = 0;
  int w = 0;
  contrastGrey(g, 40, &a);
  contrastGrey(g, 60, &w);
  colors.insert('A', QColor(a, a, a));
  colors.insert('W', QColor(w, w, w));
  colors.insert('R', QColor(200, 25, 25));
  colors.insert('G', QColor(25, 180, 25));
  colors.insert('B', g <= 117 ? QColor(20, 155, 233) : QColor(40, 40, 230));
  colors.insert('M', QColor(200, 30, 200));
  colors.insert('C', QColor(30, 200, 200));
  colors.insert('E', QColor(20, 200, 120));
  colors.insert('Y', QColor(230, 200, 20));
  // Alpha grows with the grey, from 192 at 0 to 255 at 255; F, Z, A and W stay opaque.
  for (QChar letter : QStringLiteral("RGBMCEY")) colors[letter].setAlpha(g / 4 + 192);
  return colors;
}
