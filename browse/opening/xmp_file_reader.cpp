/*
 * Passes an XMP read on to readXmpData, asking for the runtime configuration on each call, and
 * returns its result.
 */
#include "browse/opening/xmp_file_reader.h"

#include "metadata/kmo_runtime_config.h"
#include "xmp/xmp_read.h"

bool KMO_XmpFileReader::getXMPData_uc(const QString& file, const QByteArray& packet, XMPData& record,
                                      unsigned readFlags) {
  return readXmpData(file, packet, record, readFlags, runtimeXMPConfig(), nullptr, nullptr);
}
