#include "thumbnails/base/file_info_data.h"

fileInfoData::fileInfoData(const DualFileInfo& file)
    : main(file.mainFile), paired(file.pairedFile), name(file.mainFile.fileName()) {}

DualFileInfo fileInfoData::dualFileInfo() const {
  // The lock state is not carried over: job lists read it again when needed.
  return DualFileInfo(QFileInfo(main), paired);
}

KMO_EXIFXMPItem* fileInfoData::exifXmp() const {
  if (metadata.isNull()) return nullptr;
  return metadata->exif.data();
}
