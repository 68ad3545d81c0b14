#include "browse/filelist/hotfolder_file_check.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <limits>
#include <memory>

#include "decode/corvid_data_wrapper.h"
#include "decode/heic_reader.h"
#include "decode/png_reader.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"
#include "metadata/jpeg_size.h"
#include "vocab/file_type_detector.h"

namespace {

// Header and metadata only, no pixels.
constexpr quint32 kMetadataOnly = 0x12;
// The readers' answers for a readable file: decoded, or too large to decode.
constexpr int kReadOk = 0;
constexpr int kTooLarge = 3;
// The float parameter of the reader made for the test.
constexpr float kReaderGamma = 2.2f;

bool headerReadable(int answer) { return answer == kReadOk || answer == kTooLarge; }

bool checkPng(const QFileInfo& file) {
  std::atomic<int> run{1};
  unaligned_data_t bitmap;
  rgb_color_info_t colour;
  QByteArray xmp;
  return headerReadable(png2bitmap(file.filePath(), run, bitmap, kMetadataOnly, colour, xmp, 0));
}

bool checkHeif(const QFileInfo& file) {
  std::atomic<int> run{1};
  unaligned_data_t bitmap;
  rgb_color_info_t colour;
  QByteArray xmp;
  return headerReadable(heic2bitmap(K265_PRIO_DISPLAY, file.filePath(), run, bitmap, kMetadataOnly, colour, xmp, 0,
                                    QThread::idealThreadCount()));
}

bool checkRaw(const QFileInfo& file, CorvidData_wrapper* reader, bool tiff) {
  if (!reader) return false;
  const int answer = reader->open_mqfile(file.filePath());
  const bool ok = answer == 0 || (tiff && reader->unpacker_data.ifd_count > 0);
  reader->recycle();
  return ok;
}

}  // namespace

bool checkJpeg(const QFileInfo& file) {
  QFile f(file.filePath());
  if (!f.open(QIODevice::ReadOnly) || f.size() <= 0 || f.size() > std::numeric_limits<int>::max()) return false;
  const uchar* data = f.map(0, f.size());
  if (!data) return false;
  const qint64 size = kmo_jpegSize(data, int(f.size()));
  f.unmap(const_cast<uchar*>(data));
  return kmo_jpegSizeWidth(size) > 0 && kmo_jpegSizeHeight(size) > 0;
}

bool checkFileMetaData(const QFileInfo& file, CorvidData_wrapper* reader) {
  if (file_type_detector::isPNG(file)) return checkPng(file);
  if (file_type_detector::isHEIC(file)) return checkHeif(file);
  if (file_type_detector::isJPGorJPEG(file)) return checkJpeg(file);
  return checkRaw(file, reader, file_type_detector::isTIForTIFF(file));
}

hotfolder_file_test_t hotfolderFileCheck() {
  // Made at its first use, on the thread that runs the tests.
  auto reader = std::make_shared<std::unique_ptr<CorvidData_wrapper>>();
  return [reader](const QFileInfo& file) {
    if (!*reader) *reader = std::make_unique<CorvidData_wrapper>(0, nullptr, 0, nullptr, kReaderGamma, nullptr);
    return checkFileMetaData(file, reader->get());
  };
}
