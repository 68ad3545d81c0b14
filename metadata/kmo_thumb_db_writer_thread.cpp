/*
 * Runs a loop that takes requests from the writer queue, passes the state gate and carries out one
 * request at a time, so the writer object, the size limit and the changed mark are used on this
 * thread and need no lock. Opening or closing the database publishes the new path for the readers.
 * Storing a thumbnail sets the changed mark, without which a cleanup check does nothing.
 * pixmap2Cache prepares the item for a store request and touches no thread state.
 */
#include "metadata/kmo_thumb_db_writer_thread.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <sys/statvfs.h>

#include <algorithm>

#include "decode/jpeg_compressor.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"

namespace {

// The free space assumed when the file system cannot tell.
constexpr qint64 kUnknownFreeMB = 8589934591LL;
constexpr qint64 kMiB = 1048576;

qint64 freeMegabytes(const QString& path) {
  struct statvfs fs;
  // The huge value returned on failure leaves only the size limit to decide about a cleanup.
  // Otherwise 2560000 available blocks of 4096 bytes, shifted right by 20, give 10000 MiB.
  if (statvfs(QFile::encodeName(path).constData(), &fs) != 0) return kUnknownFreeMB;
  return qint64((quint64(fs.f_bavail) * quint64(fs.f_frsize)) >> 20);
}

qint64 nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

// JPEG quality of MetadataDBCacheItem::compression 1 and 2.
constexpr int kQualityHigh = 90;
constexpr int kQualityLow = 30;

// 0x8 wins when both bits are set, so 0xC gives MDB_JPEG_90; with neither the rows stay raw.
qint32 compressionOf(unsigned int flags) {
  if (flags & 0x8) return MDB_JPEG_90;
  if (flags & 0x4) return MDB_JPEG_30;
  return MDB_RAW_ROWS;
}

// Encodes the rows into the item's bytes; false when the encoder failed.
bool encodeRows(MetadataDBCacheItem& item, const uchar* pixels, int colourSpace) {
  KMO_JpegCompressor jpeg;
  const int quality = item.compression == MDB_JPEG_90 ? kQualityHigh : kQualityLow;
  if (!jpeg.start(unsigned(item.width), unsigned(item.height), 4, colourSpace, quality)) return false;
  for (qint64 row = 0; row < item.height; ++row)
    if (!jpeg.writeRow(pixels + row * item.pitch)) return false;
  if (!jpeg.finish()) return false;
  // Copies the bytes, since the encoder is gone when this function returns.
  item.thumbnail = QByteArray(reinterpret_cast<const char*>(jpeg.data()), int(jpeg.size()));
  return true;
}

}  // namespace

KMO_ThumbDBWriterThread::KMO_ThumbDBWriterThread(thread_control_t* control, QObject* parent)
    : KMO_ThreadBase(control, parent) {
  start(QThread::InheritPriority);
}

void KMO_ThumbDBWriterThread::pushToQueue(const ThumbsDBCache_params& request, bool clearFirst, int copies) {
  if (!KMO_ThreadController::threadInputQueue(THR_DB_WRITER)) return;
  // Noted before the push, so the thread cannot report the database opened ahead of the request
  // for it.
  if (request.kind == TDB_REOPEN || request.kind == TDB_CLOSE)
    KMO_RuntimeConfig::instance().noteDatabaseOpenRequested();
  thumbWriterQueue.pushCopies(request, clearFirst, copies);
}

void KMO_ThumbDBWriterThread::publishPath(const QString& path) {
  // Published from this thread, not through the window's event loop: the
  // thumbnail readers that start meanwhile wait for it.
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  // The path is set before the generation rises, so a reader that notices the new generation finds
  // the new path.
  config.set(GP_DB_PATH, KMO_GlobalParamsItem(path));
  config.raiseGeneration(GP_DB_PATH_GENERATION);
  config.noteDatabaseOpened();
  emit dbReopened(path);
}

void KMO_ThumbDBWriterThread::pushCommand(int command, bool clearFirst, int copies) {
  pushToQueue(ThumbsDBCache_params(command), clearFirst, copies);
}

void KMO_ThumbDBWriterThread::run() {
  while (control_->inputQueue) {
    ThumbsDBCache_params request;
    thumbWriterQueue.pop(request);
    // exitThreads pushes the exit item before it sets the state, so the item itself must end the
    // loop: the gate could still read THR_RESUME and let it through.
    if (request.kind == THR_EXIT || !passStateGate()) break;
    markActivity(THR_BUSY);
    handle(request);
    clearActivity(THR_BUSY);
  }
  // The connection belongs to this thread: it is closed here, not where the
  // thread object is deleted.
  writer.closeConnection();
}

void KMO_ThumbDBWriterThread::handle(const ThumbsDBCache_params& request) {
  switch (request.kind) {
    case TDB_REOPEN: {
      sizeLimitMB = request.value;
      publishPath(writer.reopenDB(request.text));
      break;
    }
    case TDB_SET_LIMIT:
      sizeLimitMB = request.value;
      break;
    case TDB_CLOSE:
      writer.close();
      publishPath(QString());
      break;
    case TDB_CLEANUP:
      markActivity(THR_CLEANUP);
      cleanupCheck();
      clearActivity(THR_CLEANUP);
      break;
    case TDB_DELETE:
      writer.deleteID(request.recordId);
      break;
    case TDB_STAMP:
      writer.updateLA(request.recordId, nowSeconds());
      break;
    case TDB_STORE:
      if (writer.put(request.item, request.thumb, request.procTime, nowSeconds())) {
        qDebug() << "Thumbnail stored in the database for" << request.item.file.filePath();
        changed = 1;
      } else {
        qDebug() << "Thumbnail not stored in the database for" << request.item.file.filePath();
      }
      break;
    case TDB_MOVE:
      if (writer.updatePath(request.item))
        qDebug() << "Thumbnail moved in the database to" << request.item.pairedFile.filePath();
      else
        qDebug() << "Thumbnail not moved in the database to" << request.item.pairedFile.filePath();
      break;
    // Pause, stop and resume items need no work here: taking them from the queue has already led
    // the loop through the gate.
    default:
      break;
  }
}

KMO_ThumbDBWriterThread::CleanupPlan KMO_ThumbDBWriterThread::planCleanup(qint64 dbMB, qint64 freeMB, int limitMB,
                                                                          qint64 fileBytes) {
  CleanupPlan plan;
  const qint64 limit = limitMB;
  // With a limit of 1000, cleaning starts above 850 or once the file reaches a tenth of the free
  // space. A file of 950 with 5000 free is cleaned, compacted because it is above 900 and smaller
  // than the free space, and must lose 200 to get down to 750.
  if (!(dbMB >= freeMB / 10 || dbMB > (limit / 100) * 85)) return plan;
  plan.clean = true;
  plan.compact = (dbMB > freeMB / 3 || dbMB > (limit / 10) * 9) && dbMB < freeMB;
  // When less is free than the file takes, at least a tenth of the file goes: with 500 used, 300
  // free and a limit of 1000, 500 - 750 is negative, so 50 is used.
  const qint64 floor = freeMB < dbMB ? fileBytes / (10 * kMiB) : 0;
  plan.toFreeMB = std::max(dbMB - (limit / 100) * 75, floor);
  return plan;
}

void KMO_ThumbDBWriterThread::cleanupCheck() {
  if (changed == 0) return;
  changed = 0;
  const QString path = writer.databasePath();
  if (path.isEmpty()) return;
  const qint64 fileBytes = QFileInfo(path).size();
  const CleanupPlan plan = planCleanup(fileBytes / kMiB, freeMegabytes(path), sizeLimitMB, fileBytes);
  if (!plan.clean) return;
  if (!writer.cacheCleanup(int(fileBytes / kMiB), int(plan.toFreeMB), plan.compact))
    qWarning() << "Thumbs DB cleanup failed";
}

SharedMetadataDBCacheItem KMO_ThumbDBWriterThread::pixmap2Cache(uchar* pixels, unsigned int width,
                                                                unsigned int height, unsigned int pitch,
                                                                int colourSpace, unsigned int flags,
                                                                int nativeOrientation) {
  // Rows of 4-byte pixels that the sizes of the record can hold.
  if (!pixels || width == 0 || height == 0 || pitch < 4ull * width || width > 0x7FFFFFFFu / 4 ||
      quint64(pitch) * height > quint64(0x7FFFFFFF))
    return SharedMetadataDBCacheItem();
  SharedMetadataDBCacheItem item(new MetadataDBCacheItem);
  item->id = -1;
  item->nativeOrientation = nativeOrientation;
  item->width = qint32(width);
  item->height = qint32(height);
  item->pitch = qint32(pitch);
  item->compression = compressionOf(flags);
  if (item->compression == MDB_RAW_ROWS) {
    // The size check above keeps pitch * height within 0x7FFFFFFF, so neither the unsigned product
    // nor the int cast overflows. The bytes are copied, so the item does not depend on the
    // caller's buffer.
    item->thumbnail = QByteArray(reinterpret_cast<const char*>(pixels), int(pitch * height));
    return item;
  }
  if (!encodeRows(*item, pixels, colourSpace)) return SharedMetadataDBCacheItem();
  return item;
}
