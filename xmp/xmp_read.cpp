#include "xmp/xmp_read.h"

bool __getXMPData(const QString&, const QByteArray&, XMPData&, unsigned, const KMO_XMPWConfig&, QString*,
                  QString*) {
  return false;
}
