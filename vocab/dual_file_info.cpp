/*
 * Registers four types with Qt by name, which queued signals need to copy their arguments.
 */
#include "vocab/dual_file_info.h"

#include "vocab/rename_result.h"

void registerFileListMetaTypes() {
  qRegisterMetaType<DualFileInfoList>("DualFileInfoList");
  qRegisterMetaType<QFileInfoList>("QFileInfoList");
  qRegisterMetaType<KMO_FC_REFRESHFLAGS>("KMO_FC_REFRESHFLAGS");
  qRegisterMetaType<rename_result_t>("rename_result_t");
}
