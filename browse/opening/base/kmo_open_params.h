#pragma once
// What the processing parameters of one open leave for the display and the
// interface that follow it in the same call.
#include <QVector>

#include "processing/base/xmp_whitebalance.h"
#include "xmp/xmp_data.h"

struct KMO_OpenParams {
  XMPData xmp;  // the file's XMP record
  bool xmpOk = false;     // XMP data were read for the file
  unsigned readFlags = 0;  // the flags they were read with
  xmp_whitebalance_t wb;  // handed to the processor with the file
  bool presetApplied = false;  // a secondary window's preset was applied
  // The white balance of the image shown before this open.
  int wbModeBefore = 0;
  QVector<float> wbBefore;
};
