// XMP writes through the metadata decoder: the cached item shows the simple
// fields at once, everything else is read again from the file.
#include <QDebug>
#include <QFileInfo>

#include <atomic>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_metadata_rw.h"
#include "xmp/xmp_write.h"

namespace {

// Write flags the decoder reacts to.
enum : quint32 {
  WF_ORIENTATION = 0x1,
  WF_RATING = 0x2,
  WF_LABEL = 0x4,
  WF_TITLE = 0x80,
  WF_DESCRIPTION = 0x100,
  WF_PROCESSING = 0x228,  // own exposure, white balance and contrast
};

// Re-read masks: forced, urgent-marked metadata with thumbnail; the second
// also says that neither rating nor label changed.
constexpr unsigned kReread = MDQ_MASK_METADATA_THUMB | MDQ_AFTER_WRITE | MDQ_FORCE;  // 0x4809E
constexpr unsigned kRereadNoRatingChange = kReread | MDQ_NO_RATING_CHANGE;           // 0x24809E

// Copies the written simple fields into the cached record; the number of
// fields patched.
int patchRecord(MetadataCacheItem& item, const XMPData& data, quint32 flags) {
  KMO_EXIFXMPItem& record = *item.exif;
  int patched = 0;
  if (flags & WF_RATING) record.xmp.rating = data.rating, ++patched;
  if (flags & WF_TITLE) record.xmp.title = data.title, ++patched;
  if (flags & WF_DESCRIPTION) record.xmp.description = data.description, ++patched;
  if (flags & WF_LABEL) record.xmp.label = data.label, ++patched;
  if (patched) item.flags |= MDI_XMP;
  return patched;
}

}  // namespace

int KMO_MetadataDecoder::writeXMP(const QString& path, const QString& pairedPath, QString furtherPath, XMPData& data,
                                  quint32 flags, const KMO_XMPWConfig& config, int* pairedResultOut,
                                  int* writeErrorOut) {
  SharedMetadataCacheItem item = cache.getNoLock(path, 0);
  unsigned rereadMask = kRereadNoRatingChange;
  if (!item || !item->exif) {
    // A file the cache does not know is read now, so the write starts from
    // the packet the file carries.
    MetadataQueueItem job;
    job.flags = MDQ_EXIF | MDQ_XMP;
    job.file = KMO_FileInfoEx(QFileInfo(path));
    job.pairedFile = furtherPath.isEmpty() ? QFileInfo() : QFileInfo(furtherPath);
    std::atomic<int> run{0};
    item = ownReader->decodeFile(job, run);
    if (item && item->exif) cache.put(path, item);
    rereadMask = kReread;
  }
  const bool hasRecord = item && item->exif;
  const QByteArray packet = hasRecord ? item->exif->xmpPacket.toUtf8() : QByteArray();

  QString sidecar, removedSidecar, packetText;
  const int result = xmpWriter(path, pairedPath, packet, data, flags, config, &sidecar, &removedSidecar, &packetText,
                               pairedResultOut, writeErrorOut);
  if (flags & (WF_RATING | WF_LABEL)) rereadMask = kReread;

  const DualFileInfo self(QFileInfo(path), pairedPath.isEmpty() ? QFileInfo() : QFileInfo(pairedPath));
  QList<DualFileInfo> rereads;
  if (result != XMPR_WRITTEN || (flags & WF_ORIENTATION) || !hasRecord) {
    rereads << self;
  } else {
    if (flags & WF_PROCESSING) rereads << self;
    const int patched = patchRecord(*item, data, flags);
    if (!removedSidecar.isEmpty())
      item->exif->xmpSidecar.clear();
    else if (!sidecar.isEmpty())
      item->exif->xmpSidecar = sidecar;
    if (!packetText.isEmpty()) item->exif->xmpPacket = packetText;
    if (patched) {
      emit metadataDecoded(path, item, (flags & (WF_RATING | WF_LABEL)) ? 0x8008u : 0x208008u);
      qDebug() << "signaling md update for" << path;
    } else {
      qDebug() << "no signal for md update" << path;
    }
  }
  if (!furtherPath.isEmpty()) rereads << DualFileInfo(QFileInfo(furtherPath));
  if (!rereads.isEmpty()) decodeFiles(rereads, rereadMask, QF_URGENT);
  return result;
}
