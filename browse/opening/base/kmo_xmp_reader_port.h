#pragma once
// Reads a file's XMP data (its sidecar, or a packet handed over) into a
// record.
#include <QByteArray>
#include <QString>

#include "xmp/xmp_data.h"

class KMO_XmpReaderPort {
 public:
  virtual ~KMO_XmpReaderPort() = default;
  // True when XMP data were found. Read flag 0x10 adds the camera-raw
  // exposure, white balance and tone curve; 0x8000 reads the given packet of
  // a lone image.
  virtual bool getXMPData_uc(const QString& file, const QByteArray& packet, XMPData& record, unsigned readFlags) = 0;
};
