#pragma once
// The white balance a file's XMP data asks for, handed to the raw processor
// with the file.
#include <QVector>
#include <QtGlobal>

enum : qint32 {
  XMP_WB_NONE = 0,         // nothing usable
  XMP_WB_MULTIPLIERS = 1,  // the file's own multiplier list
  XMP_WB_TEMPERATURE = 2,  // multipliers computed from a temperature and tint
};

struct xmp_whitebalance_t {
  qint32 kind = XMP_WB_NONE;
  QVector<float> multipliers;  // empty for XMP_WB_NONE
};
