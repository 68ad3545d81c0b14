#include <QElapsedTimer>
#include <QTransform>

#include <cstring>

#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_eighth_decoder.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thumb_decode_steps.h"
#include "metadata/thumb_sizes.h"
#include "render/base/orientation_transform.h"

namespace {

// Embedded previews whose aspect differs from the raw image's by more than
// this are taken as already upright.
constexpr float kTallAspect = 1.1f;
constexpr float kWideAspect = 0.9f;

bool isRotatedOrientation(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// Compressed bits per pixel (numerator over denominator) from which a
// JPEG that a quarter of its size covers decodes faster at three eighths
// through the reduced-scale decoder than at a quarter through libjpeg: the
// walk saves work on every code, the larger result costs on every pixel
// (camera previews of 3.6 bits a pixel take over a third less time, of half a
// bit over a quarter more).
constexpr qint64 kDenseBitsNumerator = 3;
constexpr qint64 kDenseBitsDenominator = 2;

// Decodes larger than this get images of their own: the reader keeps its
// scratch buffer as long as it lives.
constexpr qint64 kLargestScratchDecode = qint64(32) << 20;

// An image of the given size over the reader's scratch buffer, which every
// decode on this reader reuses instead of fresh pages each file; an image
// of its own when it is larger than that buffer is let grow, or the buffer
// cannot grow. Valid until the reader's next use of the buffer.
QImage scratchImage(KMO_MetadataRW& reader, int width, int height, QImage::Format format) {
  const qint64 pitch = 4 * qint64(width);
  if (width < 1 || height < 1 || pitch * height > kLargestScratchDecode || !reader.growScratch(pitch * height))
    return QImage(width, height, format);
  return QImage(reader.scratch(), width, height, int(pitch), format);
}

// Decodes the JPEG at the scale that covers the decode size into 32-bit
// B, G, R, A rows over the reader's scratch buffer; a null image when the
// data is not a readable JPEG or the run flag dropped (then `cancelled` is
// set). libjpeg converts CMYK to no RGB layout: such images are read as
// CMYK and converted here.
QImage decodeScaled(KMO_MetadataRW& reader, const uchar* data, qint64 size, const QSize& decodeSize,
                    std::atomic<int>& run, bool& cancelled) {
  cancelled = false;
  if (!data || size <= 0) return QImage();
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(data, static_cast<unsigned long>(size))) return QImage();
  const bool cmyk = jpeg.cinfo.jpeg_color_space == JCS_CMYK || jpeg.cinfo.jpeg_color_space == JCS_YCCK;
  jpeg.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  const int eighths = kmo_jpegScaleEighths(int(jpeg.cinfo.image_width), int(jpeg.cinfo.image_height), decodeSize);
  jpeg.cinfo.scale_num = static_cast<unsigned>(eighths);
  jpeg.cinfo.scale_denom = 8;
  QImage image;
  // At an eighth and at three eighths, the common layouts decode without
  // turning the AC codes past the ones the scaled transform reads into
  // values; damaged or other streams, and other scales, go through libjpeg.
  // libjpeg's quarter-scale transform reads the odd coefficients of every
  // row and column, so a quarter costs it the values of nearly every code:
  // a densely coded stream is read at three eighths instead.
  KMO_JpegEighthDecoder eighth;
  bool reduced = false;
  if (!cmyk) {
    const qint64 pixels = qint64(jpeg.cinfo.image_width) * qint64(jpeg.cinfo.image_height);
    if (eighths == 2 && size * 8 * kDenseBitsDenominator >= pixels * kDenseBitsNumerator) jpeg.cinfo.scale_num = 3;
    reduced = eighth.prepare(jpeg.cinfo, data, size_t(size));
    // A stream the reduced-scale decoder declines goes to libjpeg at the
    // scale chosen.
    jpeg.cinfo.scale_num = static_cast<unsigned>(eighths);
  }
  if (reduced) {
    image = scratchImage(reader, eighth.width(), eighth.height(), QImage::Format_RGB32);
    if (image.isNull()) return QImage();
    switch (eighth.decode(image.bits(), image.bytesPerLine(), &run)) {
      case KMO_JpegEighthDecoder::Result::Decoded:
        return image;
      case KMO_JpegEighthDecoder::Result::Cancelled:
        cancelled = true;
        return QImage();
      case KMO_JpegEighthDecoder::Result::Declined:
        break;
    }
  }
  if (!jpeg.start()) return QImage();
  if (image.size() != QSize(int(jpeg.cinfo.output_width), int(jpeg.cinfo.output_height)))
    image = scratchImage(reader, int(jpeg.cinfo.output_width), int(jpeg.cinfo.output_height),
                         cmyk ? QImage::Format_RGBA8888 : QImage::Format_RGB32);
  if (image.isNull()) return QImage();
  for (int y = 0; y < image.height(); ++y) {
    if (!jpeg.readRow(image.scanLine(y))) return QImage();
    if (cmyk) kmo_jpegCmykRowToRgba(image.scanLine(y), image.width(), jpeg.cinfo.saw_Adobe_marker);
    if (run.load() == 0) {
      cancelled = true;
      return QImage();
    }
  }
  jpeg.finish();
  return cmyk ? image.convertToFormat(QImage::Format_RGB32) : image;
}

// The pixels of a stored row of raw rows (32-bit B, G, R, A, rows `pitch`
// bytes apart) as an image of its own; a null image when the sizes do not
// fit the bytes.
QImage imageFromRows(const MetadataDBCacheItem& row) {
  const qint64 rowBytes = 4 * qint64(row.width);
  if (row.width < 1 || row.height < 1 || row.pitch < rowBytes ||
      qint64(row.pitch) * row.height > qint64(row.thumbnail.size()))
    return QImage();
  QImage image(row.width, row.height, QImage::Format_RGB32);
  if (image.isNull()) return QImage();
  const char* rows = row.thumbnail.constData();
  for (int y = 0; y < row.height; ++y) memcpy(image.scanLine(y), rows + qint64(y) * row.pitch, size_t(rowBytes));
  return image;
}

// The transform that shows the decoded preview: the orientation, or the raw
// orientation with an extra rotation; an embedded preview that is already
// upright for a turned raw image loses the turn again.
QTransform previewTransform(const QImage& image, int orientation, int rawOrientation, float rawAspect,
                            int extraRotation) {
  if (extraRotation != 0) return kmo_orientation2transform(rawOrientation, extraRotation);
  QTransform transform = kmo_orientation2transform(orientation, 0);
  if (!isRotatedOrientation(rawOrientation) || image.width() < 1) return transform;
  const float aspect = float(image.height()) / float(image.width());
  const int rotation = kmo_orientationRotation(rawOrientation);
  if (rawAspect < kWideAspect && aspect > kTallAspect)
    transform.rotate(360 - rotation);
  else if (rawAspect > kTallAspect && aspect < kWideAspect)
    transform.rotate(-rotation);
  return transform;
}

}  // namespace

int KMO_MetadataRW::decodeJPEG(const uchar* data, int size, MetadataDBCacheItem* row, int storeOrientation,
                               const MetadataQueueItem& job, int orientation, float devicePixelRatio,
                               int rawOrientation, float rawAspect, QSharedPointer<MetadataCacheItem>& result,
                               std::atomic<int>& run, int extraRotation, bool pq) {
  if (run.load() == 0) return MDT_RETRY;
  const bool fromRow = !data && size == 0 && row;
  if (fromRow) {
    data = reinterpret_cast<const uchar*>(row->thumbnail.constData());
    size = row->thumbnail.size();
  }
  const unsigned dbFlags = unsigned(quint64(runtimeInt64(GP_THUMB_DB)) >> 32);
  const bool forDatabase = !row && (dbFlags & TDB_USE) && (dbFlags & TDB_JPEG_FILES);
  thumb_sizes_t sizes;
  computeThumbSizes(sizes, job, forDatabase, dbFlags, devicePixelRatio);
  QElapsedTimer timer;
  timer.start();

  QImage decoded;
  if (fromRow && row->compression == MDB_RAW_ROWS) {
    decoded = imageFromRows(*row);
    if (decoded.isNull()) return MDT_FAILED;
  } else {
    bool cancelled = false;
    decoded = decodeScaled(*this, data, size, sizes.decodeSize, run, cancelled);
    if (decoded.isNull()) return cancelled || run.load() == 0 ? MDT_RETRY : MDT_FAILED;
  }
  const bool smooth = KMO_RuntimeConfig::intValue(GP_METADATA_OPTIONS) & MDO_HQ_THUMBNAILS;
  QImage image = kmo_fitDecodedImage(decoded, sizes.decodeSize, smooth);
  // The decoded rows may lie in the scratch buffer: what is finished and
  // kept is an image of its own.
  if (!image.isNull() && image.constBits() == scratch()) image = image.copy();

  const bool turned = isRotatedOrientation(orientation) && extraRotation == 0;
  const int orientedWidth = turned ? image.height() : image.width();
  const int orientedHeight = turned ? image.width() : image.height();
  const QTransform transform = previewTransform(image, orientation, rawOrientation, rawAspect, extraRotation);
  if (sizes.thumbSize.width() == orientedWidth || sizes.thumbSize.height() == orientedHeight)
    sizes.thumbSize -= QSize(1, 1);
  finalImageProcess(forDatabase, quint64(timer.elapsed()), devicePixelRatio, result, sizes, transform,
                    storeOrientation, pq, job, image);
  return MDT_DONE;
}
