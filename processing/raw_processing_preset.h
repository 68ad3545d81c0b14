#pragma once
// The processing settings of a view, compared and copied by the view grid.
#include <QString>
#include <QVector>
#include <QtGlobal>

struct raw_processing_preset_t {
  // Bits of flags: 1 valid, 2 monochrome (then 3), 4 no usable white
  // balance (then 5), 8 the white balance is the "Auto" entry. 0: no preset.
  enum : quint32 { VALID = 1, MONOCHROME = 2, NO_WB = 4, AUTO_WB = 8 };

  quint32 flags = 0;
  float exposure = 0;  // EV relative to the baseline exposure
  QString curveName;   // short name of the tone curve
  QString wbName;      // display name of the white-balance entry
  QVector<float> wbCoeffs;
  QString make;   // normalised, lower case
  QString model;  // normalised, lower case
};
