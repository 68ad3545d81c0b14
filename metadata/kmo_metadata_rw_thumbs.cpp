#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>

#include "browse/filelist/base/dual_file_info.h"
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"

QSharedPointer<MetadataCacheItem> KMO_MetadataRW::decodeFile(const MetadataQueueItem& job, std::atomic<int>& run) {
  QSharedPointer<MetadataCacheItem> result(new MetadataCacheItem);
  result->created = QDateTime::currentDateTime();
  DualFileInfo pair;
  pair.mainFile = job.file;
  pair.pairedFile = job.pairedFile;
  int which = 0;
  resolvePairFile(pair, which);
  if (which <= 0) {
    result->flags = MDI_MISSING;
    return result;
  }
  const bool metadata = job.flags & (MDQ_EXIF | MDQ_XMP);
  if (metadata) {
    unsigned found = 0;
    result->exif = metadataReader(pair, found);
    if (found & MDR_UNREADABLE)
      result->flags |= MDI_UNREADABLE;
    else
      result->flags |= (found & MDR_EXIF) ? MDI_EXIF : MDI_NO_EXIF;
    result->flags |= (found & MDR_XMP) ? MDI_XMP : MDI_NO_XMP;
    result->flags |= MDI_METADATA;
    if (found & MDR_XMP_OFF) result->flags |= MDI_XMP_OFF;
  }
  if (job.flags & MDQ_THUMB) {
    if (!metadata) qDebug() << "THumb requested WO metadata";
    result->flags |= thumbResultFlag(thumbnailReader(job, result, run));
  }
  return result;
}

int KMO_MetadataRW::thumbnailReader(const MetadataQueueItem&, QSharedPointer<MetadataCacheItem>& result,
                                    std::atomic<int>&) {
  if (!result) return MDT_NO_THUMB;
  QMutexLocker locker(&lock);
  return MDT_NO_THUMB;
}

int KMO_MetadataRW::_decodeJPEG(const uchar*, int, MetadataDBCacheItem*, int, const MetadataQueueItem&, int, float,
                                int, float, QSharedPointer<MetadataCacheItem>&, std::atomic<int>&, int, bool) {
  return MDT_FAILED;
}

int KMO_MetadataRW::_decodePNG(const MetadataQueueItem&, int, float, QSharedPointer<MetadataCacheItem>&,
                               std::atomic<int>&) {
  return MDT_FAILED;
}

int KMO_MetadataRW::_decodeHEIC(const MetadataQueueItem&, int, float, QSharedPointer<MetadataCacheItem>&,
                                std::atomic<int>&) {
  return MDT_FAILED;
}

int KMO_MetadataRW::_decodeTIFF(const MetadataQueueItem&, int, float, QSharedPointer<MetadataCacheItem>&,
                                std::atomic<int>&) {
  return MDT_FAILED;
}

int KMO_MetadataRW::decodeRAW(bool, const MetadataQueueItem&, float, QSharedPointer<MetadataCacheItem>&,
                              std::atomic<int>&) {
  return MDT_FAILED;
}
