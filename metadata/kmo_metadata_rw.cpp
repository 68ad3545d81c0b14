#include "metadata/kmo_metadata_rw.h"

#include <QMutexLocker>
#include <QtGlobal>

#include <limits>

#include "decode/corvid_data_wrapper.h"

namespace {

// Library options the reader's decoder always runs with.
constexpr unsigned kReaderDecoderOptions = 0x40008;
constexpr float kCoolscanGamma = 2.2f;
// Headroom kept above every need so that the buffer is rarely reallocated.
constexpr qint64 kScratchHeadroom = 1048576;
constexpr size_t kScratchAlignment = 32;

}  // namespace

KMO_MetadataRW::KMO_MetadataRW(int index, QObject* parent)
    : QObject(parent),
      decoder(new CorvidData_wrapper(index, nullptr, 0, nullptr, kCoolscanGamma, nullptr)),
      // Database connections count from 1 (a reader numbered 0 or less never
      // opens): the first worker's thumbnails are read from the database
      // like every other worker's, and the GUI thread's reader stays closed.
      dbReader(index + 1),
      index(index) {
  decoder->imgdata.options.options |= kReaderDecoderOptions;
}

KMO_MetadataRW::~KMO_MetadataRW() {
  dbReader.close();
  decoder->setCancelFlag();
  colorTransform.clear(false);
  // A read still running on this reader ends at the decoder's next
  // cancellation check; nothing is freed before it has let go of the lock.
  QMutexLocker locker(&lock);
  decoder.reset();
  qFreeAligned(scratchBuffer);
  scratchBuffer = nullptr;
  scratchCapacity = 0;
}

bool KMO_MetadataRW::growScratch(qint64 bytes) {
  if (bytes < 0 || bytes > std::numeric_limits<qint32>::max() - kScratchHeadroom) return false;
  if (bytes <= scratchCapacity && scratchBuffer) return true;
  const qint64 wanted = bytes + kScratchHeadroom;
  void* grown = qMallocAligned(size_t(wanted), kScratchAlignment);
  if (!grown) return false;
  qFreeAligned(scratchBuffer);
  scratchBuffer = static_cast<uchar*>(grown);
  scratchCapacity = qint32(wanted);
  return true;
}
