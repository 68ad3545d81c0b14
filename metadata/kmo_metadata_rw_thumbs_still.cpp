/*
 * Makes thumbnails of PNG, HEIF and TIFF files. Each decoder takes the same path: it gives up when
 * `run` is 0, lets StillDecode compute the sizes and start the clock, decodes within a pixel
 * limit, lays a QImage over the decoded memory, fits it with fitAsRGB32 and hands it to
 * finalImageProcess. The QImage borrows its pixels, so the bitmap has to outlive it. Limits and
 * options come from the runtime table on each call, and a job flagged MDQ_OPENED uses a different
 * limit from a preview.
 */
#include <QElapsedTimer>
#include <QTransform>

#include "decode/decode_options.h"
#include "decode/heif_metadata.h"
#include "decode/heif_tile_assembly.h"
#include "decode/png_reader.h"
#include "decode/rgb_color_info.h"
#include "decode/tiff_preview.h"
#include "decode/unaligned_data.h"
#include "exif/exif_window_settings.h"
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thumb_decode_steps.h"
#include "metadata/thumb_sizes.h"
#include "render/base/orientation_transform.h"

namespace {

constexpr quint16 kPrimariesBT2020 = 9;
constexpr quint16 kTransferPQ = 16;
// Time the HEIF engine is given: this much per whole megapixel, and once more.
constexpr qint64 kMainImageMsPerMpix = 800;
constexpr qint64 kThumbMsPerMpix = 500;

// The cast to unsigned before the shift brings in zeros from the top. A stored value of
// 0x100000064 gives flags 1; its low word, 100, is the least decode time.
unsigned dbFlags() {
  return unsigned(quint64(runtimeInt64(GP_THUMB_DB)) >> 32);
}
unsigned metadataOptions() {
  return unsigned(KMO_RuntimeConfig::intValue(GP_METADATA_OPTIONS));
}

// A decoded bitmap of 32-bit pixels as an image over its memory (no copy);
// null when the record does not hold width x height such pixels.
QImage bitmapImage(const unaligned_data_t& bitmap, QImage::Format format) {
  // The products are formed in 64 bits so that large sizes cannot overflow and slip through. A 100
  // x 50 bitmap needs a pitch of at least 400 and, with that pitch, a capacity of 20000 bytes.
  if (!bitmap.data || bitmap.width < 1 || bitmap.height < 1 || bitmap.bytesPerPixel != 4 ||
      qint64(bitmap.pitch) < qint64(bitmap.width) * 4 ||
      qint64(bitmap.pitch) * bitmap.height > qint64(bitmap.capacity))
    return QImage();
  return QImage(bitmap.data, bitmap.width, bitmap.height, bitmap.pitch, format);
}

// Borrows the view's memory as bitmapImage does, and likewise answers an unusable view with a null
// image, which the caller must test for.
QImage viewImage(const heif_rgbimage_view_t& view) {
  if (!view.data || !view.valid() || view.bitsPerPixel != 32 || qint64(view.pitch) < qint64(view.width) * 4)
    return QImage();
  return QImage(view.data, view.width, view.height, view.pitch, QImage::Format_RGBA8888);
}

// A decoded image fitted to the decode size in the 32-bit thumbnail layout.
QImage fitAsRGB32(const QImage& decoded, const QSize& decodeSize) {
  const QImage fitted = kmo_fitDecodedImage(decoded, decodeSize, metadataOptions() & MDO_HQ_THUMBNAILS);
  // Converting after the fit means that only the fitted pixels are converted, not the full decode.
  return fitted.format() == QImage::Format_RGB32 ? fitted : fitted.convertToFormat(QImage::Format_RGB32);
}

// The start of a still-image decode: the sizes of a thumbnail the database
// may keep, and the clock of the decode.
struct StillDecode {
  bool forDatabase;
  thumb_sizes_t sizes;
  QElapsedTimer timer;

  StillDecode(const MetadataQueueItem& job, float devicePixelRatio) : forDatabase(dbFlags() & TDB_USE) {
    computeThumbSizes(sizes, job, forDatabase, dbFlags(), devicePixelRatio);
    // Started last, so that the time reported to finalImageProcess covers the decode and the fit
    // but not the computing of the sizes.
    timer.start();
  }
  quint64 elapsedMs() const { return quint64(timer.elapsed()); }
};

// Values outside the EXIF range, such as 0 or 9, become 1, the upright orientation.
int validOrientation(int orientation) {
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

}  // namespace

int KMO_MetadataRW::decodePNG(const MetadataQueueItem& job, int orientation, float devicePixelRatio,
                              QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run) {
  if (run.load() == 0) return MDT_RETRY;
  const StillDecode d(job, devicePixelRatio);
  const qint64 limit = runtimeInt64((job.flags & MDQ_OPENED) ? GP_PNG_LIMIT : GP_PNG_PREVIEW_LIMIT);
  unaligned_data_t bitmap;
  rgb_color_info_t color;
  QByteArray xmp;
  const int decoded =
      png2bitmap(job.file.filePath(), run, bitmap, DECODE_EXIF | DECODE_BGR, color, xmp, limit);
  // Code 3, an image over the limit, is let through here: its header data is still shown in the
  // steps below before MDT_TOO_BIG is returned.
  if (decoded != 0 && decoded != 3) return MDT_FAILED;

  const QSize headerSize = (color.flags & RGBCI_SIZE) ? color.imageSize : QSize(-1, -1);
  if ((color.flags & RGBCI_SIZE) && result->exif) result->exif->size = headerSize;
  // displayStep writes into this item, so one has to exist even when the file brings no EXIF
  // block.
  if (!result->exif) result->exif = SharedEXIFXMPItem(new KMO_EXIFXMPItem);
  const ExifWindowSettings settings = runtimeExifSettings();
  EXIFInfo exif;
  const bool hasExif = (color.flags & RGBCI_EXIF) && !color.exifBlock.isEmpty();
  if (hasExif)
    exif.parseFromEXIFSegment(reinterpret_cast<const uchar*>(color.exifBlock.constData()),
                              unsigned(color.exifBlock.size()));
  fillPseudoTags(exif, job.file, headerSize);
  displayStep(*result->exif, exif, exif, settings);
  result->flags |= hasExif ? MDI_EXIF : MDI_FILEINFO_ONLY;
  if (decoded == 3) return MDT_TOO_BIG;

  const QImage source = bitmapImage(bitmap, QImage::Format_RGB32);
  if (source.isNull()) return MDT_FAILED;
  QImage image = fitAsRGB32(source, d.sizes.decodeSize);
  // The transform uses the caller's orientation, while the value passed for storing is 1, marked
  // MDB_KEEP_ORIENTATION when XMP for PNG is off.
  const int storeOrientation = 1 | ((metadataOptions() & MDO_XMP_PNG) ? 0 : MDB_KEEP_ORIENTATION);
  finalImageProcess(d.forDatabase, d.elapsedMs(), devicePixelRatio, result, d.sizes,
                    kmo_orientation2transform(orientation, 0), storeOrientation, false, job, image);
  return MDT_DONE;
}

int KMO_MetadataRW::decodeHEIC(const MetadataQueueItem& job, int orientation, float devicePixelRatio,
                               QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run) {
  if (run.load() == 0) return MDT_RETRY;
  const StillDecode d(job, devicePixelRatio);
  heif_metadata_t heif;
  // Any brand: a file whose primary image the reader takes (an HEVC image
  // or a grid of them) gets a thumbnail, made from that image when the
  // file carries no thumbnail item, as the display shows it.
  if (!heif.parse_metadata(job.file.filePath(), HEIF_META_ALL)) return MDT_NO_THUMB;
  const unsigned options = metadataOptions();
  // The width is raised to 0 first, as a negative one would wrap to a huge unsigned number. The
  // answer is an index into heif.thumbs, -1 for decoding the main image, or less when there is
  // nothing to decode.
  const int thumb =
      heif.find_thumb(quint32(qMax(0, d.sizes.thumbSize.width())), options & MDO_HEIC_PREFER_THUMBS);
  if (thumb < -1) return MDT_NO_THUMB;
  // Both codes must match, and they are looked at only when the colour information is of the nclx
  // kind.
  const bool pq = heif.colour.isNclx() && heif.colour.primaries == kPrimariesBT2020 &&
                  heif.colour.transfer == kTransferPQ;

  unaligned_data_t bitmap;
  heif_rgbimage_view_t view;
  if (thumb == -1) {
    const qint64 pixels = qint64(heif.main.width) * qint64(heif.main.height);
    const qint64 limit = runtimeInt64((job.flags & MDQ_OPENED) ? GP_HEIC_LIMIT : GP_HEIC_PREVIEW_LIMIT);
    if (pixels > limit) return MDT_TOO_BIG;
    // A 4000 x 3000 image has 11 whole units of 1048576 pixels and gets 800 x 11 + 800 = 9600 ms.
    // The limit test above bounds this: at the largest setting, 999999 Mpix, the result is
    // 800000000, which still fits an int.
    const int allowance = int(kMainImageMsPerMpix * (pixels >> 20) + kMainImageMsPerMpix);
    view = heif.decode_mainimage(K265_PRIO_BACKGROUND, run, bitmap, HEIF_DECODE_RGBA, allowance, 1);
  } else {
    const heif_subimage_t& item = heif.thumbs[size_t(thumb)];
    const qint64 pixels = qint64(item.width) * qint64(item.height);
    // No pixel limit applies to thumbnail items, so the time is capped before it is narrowed to
    // int. A 320 x 240 item has no whole megapixel and gets 500 ms.
    const int allowance = int(qMin<qint64>(kThumbMsPerMpix * (pixels >> 20) + kThumbMsPerMpix, 0x7FFFFFFF));
    view = heif.decode_thumb(K265_PRIO_BACKGROUND, run, thumb, bitmap, HEIF_DECODE_RGBA, allowance, 1);
  }
  const QImage source = viewImage(view);
  if (source.isNull()) return run.load() == 0 ? MDT_RETRY : MDT_FAILED;
  QImage image = fitAsRGB32(source, d.sizes.decodeSize);
  // Unlike validOrientation, this passes an orientation outside 1 to 8 on as 0. The PQ mark goes
  // along with it.
  const int storeOrientation = (orientation >= 1 && orientation <= 8 ? orientation : 0) |
                               ((options & MDO_XMP_HEIC) ? 0 : MDB_KEEP_ORIENTATION) | (pq ? MDB_HDR_PQ : 0);
  finalImageProcess(d.forDatabase, d.elapsedMs(), devicePixelRatio, result, d.sizes,
                    kmo_orientation2transform(orientation, 0), storeOrientation, pq, job, image);
  return MDT_DONE;
}

int KMO_MetadataRW::decodeTIFF(const MetadataQueueItem& job, int orientation, float devicePixelRatio,
                               QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run) {
  if (run.load() == 0) return MDT_RETRY;
  const StillDecode d(job, devicePixelRatio);
  const unsigned options = metadataOptions();
  const qint64 limit = runtimeInt64((job.flags & MDQ_OPENED) ? GP_TIFF_LIMIT : GP_TIFF_PREVIEW_LIMIT);
  int fileOrientation = 0;
  quint32 format = 0;
  unaligned_data_t bitmap;
  const int decoded =
      tiff2preview(job.file.filePath(), run, fileOrientation, d.sizes.decodeSize, bitmap, format, limit,
                   runtimeConversionData(), (options & MDO_TIFF_CMYK_AS_GRAY) ? quint32(DECODE_CMYK) : 0u);
  if (decoded == 3) return MDT_TOO_BIG;
  if (decoded == 4) return MDT_BAD_PREVIEW;
  // A stopped run can also make the decode fail, so `run` is looked at before the file is blamed.
  if (decoded != 0) return run.load() == 0 ? MDT_RETRY : MDT_FAILED;
  // The two formats order their colour bytes differently in memory; the wrong one would swap red
  // and blue on a little-endian machine.
  const QImage source =
      bitmapImage(bitmap, (format & PREVIEW_RGB32) ? QImage::Format_RGB32 : QImage::Format_RGBA8888);
  if (source.isNull()) return MDT_FAILED;
  QImage image = fitAsRGB32(source, d.sizes.decodeSize);

  const int given = orientation == 0 ? 1 : orientation;
  int shown = given;
  // With XMP for TIFF off, the file's own orientation wins over the caller's: 6 given and 3 in the
  // file shows 3, and an invalid 12 in the file shows 1. With the option on, or with 0 in the
  // file, the caller's orientation is used.
  if (!(options & MDO_XMP_TIFF) && fileOrientation != 0) shown = validOrientation(fileOrientation);
  const int storeOrientation = shown | ((options & MDO_XMP_TIFF) ? 0 : MDB_KEEP_ORIENTATION);
  finalImageProcess(d.forDatabase, d.elapsedMs(), devicePixelRatio, result, d.sizes,
                    kmo_orientation2transform(shown, 0), storeOrientation, false, job, image);
  return MDT_DONE;
}
