#pragma once
// Records of the thumbnail model for tests: a file (not touched on disk)
// with an optional metadata item carrying XMP rating, label, capture time
// and camera text.
#include <QList>
#include <QSharedPointer>
#include <QString>

#include "thumbnails/base/file_info_data.h"
#include "thumbnails/base/kmo_thumb_model.h"

namespace kmo::test {

struct XmpValues {
  int rating = 0;
  int label = 0;
  quint32 captureTime = 0;
  int captureMs = -1;
  QString camera;
};

// A metadata item with an EXIF/XMP record holding `v`.
inline SharedMetadataCacheItem metadataItem(const XmpValues& v) {
  auto exif = SharedEXIFXMPItem::create();
  exif->xmp.rating = v.rating;
  exif->xmp.label = v.label;
  exif->captureTime = v.captureTime;
  exif->captureMs = v.captureMs;
  exif->makeModel = v.camera;
  auto item = SharedMetadataCacheItem::create();
  item->flags = MDI_EXIF | MDI_XMP;
  item->exif = exif;
  return item;
}

// A metadata item that was made without an EXIF/XMP record.
inline SharedMetadataCacheItem metadataItemWithoutExif() {
  return SharedMetadataCacheItem::create();
}

inline fileInfoData thumbRecord(const QString& path, SharedMetadataCacheItem metadata = {}, int locked = 0,
                                const QString& paired = QString()) {
  KMO_FileInfoEx main{QFileInfo(path)};
  main.locked = locked;
  DualFileInfo dual;
  dual.mainFile = main;
  if (!paired.isEmpty()) dual.pairedFile = QFileInfo(paired);
  fileInfoData record(dual);
  record.metadata = metadata;
  return record;
}

inline fileInfoData ratedRecord(const QString& path, int rating, int label = 0) {
  XmpValues v;
  v.rating = rating;
  v.label = label;
  return thumbRecord(path, metadataItem(v));
}

// Makes the records the model's whole list, in natural name order, all shown.
inline void loadRecords(KMO_ThumbModel& model, const QList<fileInfoData>& records) {
  model.fullList = records;
  QList<DualFileInfo> missing;
  model.applySort(0, 0x1, true, missing, false, false);
}

}  // namespace kmo::test
