// The reader object of the non-RAW image cache: construction, the background
// decode slot, the choice of decoder by file type and the raw read.
#include "decode/kmo_jpeg_reader.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>
#include <limits>
#include <memory>

#include "decode/kmo_jpeg_reader_result.h"
#include "vocab/file_type_detector.h"

namespace {

constexpr qint64 kFileBufferHeadroom = 1024000;
constexpr qint64 kReadChunk = 65536;

// Counts a decode as running for as long as it lives.
class RunningDecode {
 public:
  explicit RunningDecode(std::atomic<int>* counter) : counter_(counter) {
    if (counter_) counter_->fetch_add(1);
  }
  ~RunningDecode() {
    if (counter_) counter_->fetch_sub(1);
  }

 private:
  std::atomic<int>* counter_;
};

// Grows the slot's file buffer to hold `size` bytes; false, with the buffer
// as it was, when the size does not fit its 32-bit count or memory is short.
bool ensureFileBuffer(JpegItem* item, qint64 size) {
  const qint64 wanted = size + kFileBufferHeadroom;
  if (size < 0 || wanted > qint64(0xFFFFFFFF)) return false;
  if (item->fileBuffer && size <= qint64(item->fileBufferSize)) return true;
  void* grown = std::realloc(item->fileBuffer, size_t(wanted));
  if (!grown) return false;
  item->fileBuffer = static_cast<quint8*>(grown);
  item->fileBufferSize = quint32(wanted);
  return true;
}

// Reads up to `size` bytes of `file` into `into`, in pieces of at most
// kReadChunk so that a dropped run flag stops it between pieces: the bytes
// read, fewer where the file ends early.
qint64 readPieces(QFile& file, char* into, qint64 size, const std::atomic<int>& runFlag) {
  qint64 total = 0;
  while (runFlag.load() != 0 && total < size) {
    const qint64 got = file.read(into + total, qMin(kReadChunk, size - total));
    if (got <= 0) break;
    total += got;
  }
  return total;
}

}  // namespace

std::atomic<KMO_JPEG_Reader::DecodeHook> KMO_JPEG_Reader::decodeHook{nullptr};

void KMO_JPEG_Reader::setDecodeHook(DecodeHook hook) { decodeHook.store(hook); }

KMO_JPEG_Reader::KMO_JPEG_Reader(int index, std::atomic<int>* activeDecodes, QObject* parent)
    : QObject(parent),
      index(index),
      activeDecodes(activeDecodes) {
  setConversion(LAB2RGB_data_t::getLabAndFloatConversionData(0, true, false), false);
}

KMO_JPEG_Reader::~KMO_JPEG_Reader() = default;

void KMO_JPEG_Reader::setConversion(const LAB2RGB_data_t& conversion, bool cmykOption) {
  auto next = std::make_shared<Options>();
  next->conversion = std::make_shared<const LAB2RGB_data_t>(conversion);
  next->cmyk = cmykOption;
  std::atomic_store(&options_, std::shared_ptr<const Options>(std::move(next)));
}

std::shared_ptr<const LAB2RGB_data_t> KMO_JPEG_Reader::conversion() const {
  return std::atomic_load(&options_)->conversion;
}

bool KMO_JPEG_Reader::cmykOption() const { return std::atomic_load(&options_)->cmyk; }

void KMO_JPEG_Reader::readFile(QString filename, int idx, JpegItemPtr j, int maxunpacksize, bool forDisplay) {
  int result;
  {
    RunningDecode running(activeDecodes);
    if (j && j->progress) {
      const qint32 thread = index;
      j->progress->onHeader = [filename, thread, idx] {
        jpegResultQueue.push({2, filename, true, thread, idx, 0});
      };
    }
    result = fileReaderProc(filename, j, maxunpacksize, forDisplay);
    // A decode that ended before its rows (an unreadable file, a stop
    // request, another kind of file) still ends for whoever waits for them.
    if (j && j->progress) j->progress->finish(false);
    qDebug() << "Jpeg async prefetch for" << filename << "=" << result << "in thread" << index;
    jpegResultQueue.push({1, filename, runFlag.load() != 0, index, idx, quint32(result)});
  }
}

int KMO_JPEG_Reader::fileReaderProc(const QString& path, JpegItem* item, int maxMegapixels, bool immediate) {
  if (const DecodeHook hook = decodeHook.load()) return hook(*this, path, item, maxMegapixels, immediate);
  if (!item || path.isEmpty()) return 2;
  item->image.clear();
  const QFileInfo info(path);
  if (!info.isReadable()) return 1;
  QElapsedTimer decoding;
  decoding.start();
  if (file_type_detector::isTIForTIFF(info)) {
    if (maxMegapixels <= 0) return 4;
    item->image.decodeResult = allocateAndDecodeTIFF(item, path, maxMegapixels);
  } else if (file_type_detector::isHEIC(info)) {
    if (maxMegapixels <= 0) return readRaw(path, item);
    item->image.decodeResult = allocateAndDecodeHEIC(immediate ? K265_PRIO_DISPLAY : K265_PRIO_PREFETCH, item,
                                                     path, maxMegapixels, immediate ? 0 : 4);
  } else if (file_type_detector::isPNG(info)) {
    if (maxMegapixels <= 0) return 4;
    item->image.decodeResult = allocateAndDecodePNG(item, path, maxMegapixels);
  } else if (maxMegapixels > 0 && runFlag.load() != 0 && file_type_detector::isJPGorJPEG(info)) {
    // What is shown now decodes on every thread; a prefetch on its reader's.
    const int opened = readJpegWhole(path, item, maxMegapixels, immediate ? QThread::idealThreadCount() : 1);
    if (opened != 0) return opened;
  } else {
    return readRaw(path, item);
  }
  qDebug() << "Image reader: decoded in" << double(decoding.nsecsElapsed()) / 1e6 << "ms:" << path;
  return runFlag.load() == 0 ? 4 : 0;
}

int KMO_JPEG_Reader::readJpegWhole(const QString& path, JpegItem* item, int maxMegapixels, int threads) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 3;
  const qint64 size = file.size();
  // The file is read, not mapped: a file cut by another program while it is
  // decoded (an export written over it) then reads short instead of ending
  // the program on a page that is gone. The reader keeps its buffer from
  // one file to the next: a new one's pages would be faulted in again.
  if (size <= 0 || size >= qint64(std::numeric_limits<qint32>::max())) return 4;
  if (size > readBufferSize_) {
    readBuffer_.reset(static_cast<uchar*>(std::malloc(size_t(size))));
    readBufferSize_ = readBuffer_ ? size : 0;
  }
  if (!readBuffer_) return 4;
  const qint64 total = readPieces(file, reinterpret_cast<char*>(readBuffer_.get()), size, runFlag);
  if (runFlag.load() == 0) return 4;
  if (total <= 0) return 3;
  allocateAndDecodeJPEG(item, readBuffer_.get(), total, path, maxMegapixels, threads);
  return 0;
}

int KMO_JPEG_Reader::readRaw(const QString& path, JpegItem* item) {
  const qint64 size = QFileInfo(path).size();
  item->fileBytes = 0;
  // A file beyond the buffer's 32-bit count, or a buffer that cannot grow,
  // is a failed read: nothing is written.
  if (!ensureFileBuffer(item, size)) return 3;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 3;
  item->fileBytes = quint32(readPieces(file, reinterpret_cast<char*>(item->fileBuffer), size, runFlag));
  return runFlag.load() == 0 ? 4 : 0;
}
