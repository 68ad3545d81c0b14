/*
 * Makes both mount types known to Qt by the names written in signal signatures.
 */
#include "folders/base/kmo_mountinfo.h"

void registerMountInfoTypes() {
  qRegisterMetaType<KMO_MountInfo>("KMO_MountInfo");
  qRegisterMetaType<KMO_MountList>("KMO_MountList");
}
