#pragma once
// Window tests: the values an image's XMP sidecar holds as the program reads
// them; a field the sidecar does not hold reads -9.
#include <QByteArray>
#include <QString>

#include "xmp/xmp_data.h"
#include "xmp/xmp_read.h"

inline XMPData sidecarValues(const QString& image, const KMO_XMPWConfig& config,
                             unsigned fields = XMPF_RATING | XMPF_LABEL | XMPF_ORIENTATION) {
  XMPData data;
  data.rating = -9;
  data.label = -9;
  data.orientation = -9;
  readXmpData(image, QByteArray(), data, fields, config, nullptr, nullptr);
  return data;
}
