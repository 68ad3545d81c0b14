#pragma once
// The colour description of a HEIF image: nclx values or an ICC profile.
#include <QByteArray>
#include <QtGlobal>

#include "decode/heif/heif_types.h"

struct heif_colorprofile_t {
  HEIF::FourCC type{"____"};  // "nclx", "rICC", "prof", or "____" when none
  quint16 primaries = 0;
  quint16 transfer = 0;
  quint16 matrix = 0;
  bool fullRange = true;
  QByteArray icc;

  void clear();
  bool isNclx() const { return type == HEIF::FourCC("nclx"); }
  // False only for an nclx description that says limited range.
  bool full_range_flag() const;
  // The nclx values, else 2 (unspecified) and 1 (BT.709).
  int matrix_coefficients() const;
  int color_primaries() const;
};
