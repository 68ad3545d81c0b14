#include "xmp/xmp_write.h"

int __setXMPData(const QString&, const QString&, const QByteArray&, XMPData&, unsigned, const KMO_XMPWConfig&,
                 QString*, QString*, QString*, int* pairedResultOut) {
  if (pairedResultOut) *pairedResultOut = 0;
  return XMPR_FAILED;
}
