#pragma once
// The application's XMP reading behind the opening road: a file's sidecar,
// or the packet handed over, read with the runtime XMP configuration.
#include "browse/opening/base/kmo_xmp_reader_port.h"

class KMO_XmpFileReader : public KMO_XmpReaderPort {
 public:
  bool getXMPData_uc(const QString& file, const QByteArray& packet, XMPData& record, unsigned readFlags) override;
};
