/*
 * Produces the cache item for one queued file: metadata first, then the thumbnail, whose
 * orientation comes from that metadata. thumbnailReader tries the thumbnail database and, without
 * a usable row, picks a decoder by file type. Rows are read here directly, while stamping and
 * deleting them goes through the writer thread's queue. A run flag of 0 means cancelled and yields
 * MDT_RETRY.
 */
#include <QDateTime>
#include <QFile>
#include <QMutexLocker>
#include <QtDebug>

#include <limits>
#include <memory>

#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thumb_decode_steps.h"
#include "metadata/thumbs_db_cache_params.h"
#include "vocab/dual_file_info.h"
#include "vocab/file_type_detector.h"

namespace {

// Files shorter than this hold no image worth a thumbnail.
constexpr qint64 kLeastThumbFileSize = 16;
// The aspect assumed for a stored or external preview.
constexpr float kPreviewAspect = 0.75f;

// The longest a thumbnail waits for the database being opened, counted from
// when the open was asked for.
constexpr int kDatabaseOpenWaitMs = 5000;

// Queues a change to an existing row, named by its id alone.
void pushRowRequest(qint32 kind, qint64 rowId) {
  ThumbsDBCache_params request(kind);
  request.recordId = rowId;
  KMO_ThumbDBWriterThread::pushToQueue(request, false, 1);
}

int xmpOrientationOf(const QSharedPointer<MetadataCacheItem>& item) {
  return item->exif ? item->exif->xmp.orientation : 0;
}

// The EXIF orientation of the item's record when it is -1 or more, else 1.
int exifOrientationOf(const QSharedPointer<MetadataCacheItem>& item) {
  // A missing record counts as 1, upright in EXIF terms; -1 is passed on unchanged.
  return item->exif && item->exif->orientation >= -1 ? item->exif->orientation : 1;
}

}  // namespace

// The returned item is never null: a missing file gives one flagged MDI_MISSING. Asking for either
// EXIF or XMP reads both.
QSharedPointer<MetadataCacheItem> KMO_MetadataRW::decodeFile(const MetadataQueueItem& job,
                                                             std::atomic<int>& run) {
  QSharedPointer<MetadataCacheItem> result(new MetadataCacheItem);
  result->created = QDateTime::currentDateTime();
  const DualFileInfo pair(job.file, job.pairedFile);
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
    // Unreadable replaces the EXIF answer only; the XMP and metadata flags below are set
    // regardless.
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

int KMO_MetadataRW::thumbnailReader(const MetadataQueueItem& job, QSharedPointer<MetadataCacheItem>& result,
                                    std::atomic<int>& run) {
  if (!result) {
    qDebug() << "thumbnailReader called with NULL item";
    return MDT_NO_THUMB;
  }
  // Held through the database wait and the decoding, since the database reader and the scratch
  // buffer belong to this object and serve one thumbnail at a time.
  QMutexLocker locker(&lock);
  int which = 0;
  const QFileInfo chosen = resolvePairFile(DualFileInfo(job.file, job.pairedFile), which);
  if ((which > 0 ? chosen.size() : 0) < kLeastThumbFileSize) return MDT_NO_THUMB;
  // Checked after taking the lock, as the job may have been cancelled while waiting for it.
  if (run.load() == 0) {
    qDebug() << "thumbnailReader cancelled";
    return MDT_RETRY;
  }
  const unsigned dbFlags = unsigned(quint64(runtimeInt64(GP_THUMB_DB)) >> 32);
  const float devicePixelRatio = KMO_RuntimeConfig::getFloat(GP_PIXEL_RATIO);
  const bool isPng = file_type_detector::isPNG(chosen);
  const bool isHeif = !isPng && file_type_detector::isHEIC(chosen);
  const bool isJpeg = !isPng && !isHeif && file_type_detector::isJPGorJPEG(chosen);
  const bool isTiff = file_type_detector::isTIForTIFF(chosen);
  const int xmpOrientation = xmpOrientationOf(result);

  // TIFF, PNG and HEIF files need only TDB_USE; JPEG and all remaining types also need
  // TDB_JPEG_FILES.
  if ((dbFlags & TDB_USE) && (isTiff || isPng || isHeif || (dbFlags & TDB_JPEG_FILES))) {
    // A database being opened is waited for: reading from it is far quicker
    // than decoding again.
    KMO_RuntimeConfig::instance().waitForDatabaseOpen(kDatabaseOpenWaitMs);
    const int generation = KMO_RuntimeConfig::intValue(GP_DB_PATH_GENERATION);
    // The reader reopens only for a newer path generation, so unchanged settings keep the
    // connection.
    if (generation > dbReader.dbver) dbReader.reopenDB(generation, runtimeString(GP_DB_PATH));
    // Stays -1 unless the lookup reports an outdated row, which is then queued for deletion while
    // the file is decoded normally.
    qint64 staleId = -1;
    // Must outlive the decodeJPEG call, which reads the thumbnail bytes straight from the row.
    const std::unique_ptr<MetadataDBCacheItem> row(dbReader.get(job, staleId));
    if (row) {
      qDebug() << "Thumbnail read from the database for" << job.file.filePath();
      const int orientation = kmo_storedThumbOrientation(row->nativeOrientation, xmpOrientation);
      // Null data with size 0 makes decodeJPEG take its bytes from the row, and passing a row also
      // keeps the thumbnail from being stored again.
      const int code = decodeJPEG(nullptr, 0, row.get(), -1, job, orientation, devicePixelRatio, -1,
                                  kPreviewAspect, result, run, 0, row->nativeOrientation & MDB_HDR_PQ);
      pushRowRequest(TDB_STAMP, row->id);
      return code;
    }
    if (staleId >= 0) pushRowRequest(TDB_DELETE, staleId);
  }
  qDebug() << "Decoding the thumbnail of" << job.file.filePath();

  if (isPng) return decodePNG(job, 1, devicePixelRatio, result, run);
  if (isHeif) {
    // An XMP orientation of 1 or more overrides the EXIF one.
    const int orientation = xmpOrientation >= 1 ? xmpOrientation : exifOrientationOf(result);
    return decodeHEIC(job, orientation, devicePixelRatio, result, run);
  }
  // Whatever matched no type above goes to the raw decoder, TIFF included.
  if (!isJpeg) return decodeRAW(isTiff, job, devicePixelRatio, result, run);

  // Read, not mapped: a file cut by another program while its thumbnail is
  // made then reads short instead of ending the program.
  QFile file(chosen.filePath());
  // The size limit is that of the int which decodeJPEG takes. Larger files, empty ones and failed
  // opens all leave the array empty and end in MDT_RETRY.
  const QByteArray bytes = file.open(QIODevice::ReadOnly) && file.size() > 0 &&
                                   file.size() <= std::numeric_limits<int>::max()
                               ? file.readAll()
                               : QByteArray();
  if (bytes.isEmpty()) {
    qDebug() << "thumbnailReader cancelled";
    return MDT_RETRY;
  }
  // The row is stored with the EXIF orientation alone, while XMP is applied at display: with EXIF
  // 6 and XMP 8, 6 is stored and 8 shown. A later XMP edit can thus be combined with the stored
  // value when the row is read.
  const int storeOrientation = exifOrientationOf(result);
  const int orientation = xmpOrientation >= 1 ? xmpOrientation : storeOrientation;
  return decodeJPEG(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), nullptr,
                    storeOrientation, job, orientation, devicePixelRatio, -1, kPreviewAspect, result, run, 0,
                    false);
}
