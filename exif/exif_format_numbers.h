#pragma once
// Number reading and printing shared by the EXIF value formatters.
#include <cmath>

#include <QString>

#include "exif/exif_table.h"

namespace exif_format_detail {

// The first value of a tag, real or integer; the default when the tag is
// absent or of another kind.
inline double tagNumber(const EXIF_Table& table, qint32 key, double defaultValue) {
  switch (exif_item_kind(table, key)) {
    case EXIF_KIND_REAL:
      return exif_item_real(table, key, defaultValue);
    case EXIF_KIND_INT:
      return exif_item_int(table, key, qint32(defaultValue));
    default:
      return defaultValue;
  }
}

// 2 to the power of an APEX exponent; false when it lies beyond ±64.
inline bool apexPower(float exponent, float& out) {
  if (exponent > 64.f || exponent < -64.f) return false;
  out = std::pow(2.f, exponent);
  return true;
}

inline QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

inline float fractionOf(float a) { return a - std::floor(a); }

// Whether a value shows one decimal: its fraction lies in 0.1 to 0.9. The
// fraction is taken to three places first, so that 7.1 and 2.9, whose
// binary fractions fall just outside the bounds, keep their decimal.
inline bool tenthsShown(float a) {
  const float f = std::round(fractionOf(a) * 1000.f) / 1000.f;
  return f >= 0.1f && f <= 0.9f;
}

}  // namespace exif_format_detail
