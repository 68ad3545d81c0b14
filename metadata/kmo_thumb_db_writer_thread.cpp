#include "metadata/kmo_thumb_db_writer_thread.h"

#include "decode/jpeg_compressor.h"
#include "metadata/kmo_thread_controller.h"

namespace {

// JPEG quality of MetadataDBCacheItem::compression 1 and 2.
constexpr int kQualityHigh = 90;
constexpr int kQualityLow = 30;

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
  item.thumbnail = QByteArray(reinterpret_cast<const char*>(jpeg.data()), int(jpeg.size()));
  return true;
}

}  // namespace

KMO_ThumbDBWriterThread::KMO_ThumbDBWriterThread(thread_control_t* control, QObject* parent)
    : KMO_ThreadBase(control, parent) {
  start(QThread::InheritPriority);
}

void KMO_ThumbDBWriterThread::pushToQueue(const ThumbsDBCache_params& request, bool clearFirst, int copies) {
  if (KMO_ThreadController::threadInputQueue(THR_DB_WRITER)) _thumbWriterQ.pushCopies(request, clearFirst, copies);
}

void KMO_ThumbDBWriterThread::pushCommand(int command, bool clearFirst, int copies) {
  pushToQueue(ThumbsDBCache_params(command), clearFirst, copies);
}

void KMO_ThumbDBWriterThread::run() {
  while (control_->inputQueue) {
    ThumbsDBCache_params request;
    _thumbWriterQ.pop(request);
    if (request.kind == THR_EXIT || !passStateGate()) break;
    // No database is kept yet: every request is taken and dropped.
    markActivity(THR_BUSY);
    clearActivity(THR_BUSY);
  }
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
    item->thumbnail = QByteArray(reinterpret_cast<const char*>(pixels), int(pitch * height));
    return item;
  }
  if (!encodeRows(*item, pixels, colourSpace)) return SharedMetadataDBCacheItem();
  return item;
}
