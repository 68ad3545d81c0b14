#pragma once
// One file of the thumbnail list: the main file with its lock state, the
// paired JPEG or HEIF file, the display name, the shared metadata item and
// the sort keys. Records are values; a copy shares the metadata item.
#include <QFileInfo>
#include <QString>

#include "metadata/metadata_cache_item.h"
#include "vocab/dual_file_info.h"
#include "vocab/kmo_fileinfoex.h"

struct fileInfoData {
  KMO_FileInfoEx main;
  QFileInfo paired;  // no path when there is none
  QString name;      // the main file's file name
  SharedMetadataCacheItem metadata;
  QString sortName;
  QString sortSuffix;
  qint64 sortKey = 0;
  QString cameraName;

  fileInfoData() = default;
  explicit fileInfoData(const DualFileInfo& file);

  // The main file and its paired file, the paired one left out when empty.
  DualFileInfo dualFileInfo() const;
  // The EXIF/XMP record of the metadata item; null when either is missing.
  KMO_EXIFXMPItem* exifXmp() const;
};
