/*
 * Makes a raw file's thumbnail from a preview inside it or from the JPEG paired with it. decodeRAW
 * opens the file with the decoder member, hands TIFF files that do not count as raw to decodeTIFF,
 * selects and unpacks a preview through unpackPreview, and passes it on by its format to
 * decodeJPEG, decodeBitmapThumb or decodeHeifPreview. The last two read the preview out of the
 * decoder, so it must stay unpacked until they return, and recycle() comes after them. MDT_RETRY
 * marks outcomes that another attempt may change, such as a stopped run or an input/output error
 * on opening.
 */
#include <QFile>
#include <QTransform>
#include <QtDebug>

#include <limits>

#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_meta_data.h"
#include "metadata/jpeg_size.h"
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thumb_decode_steps.h"
#include "metadata/thumb_sizes.h"
#include "processing/raw_processor.h"
#include "render/base/orientation_transform.h"
#include "vocab/file_type_detector.h"
#include "vocab/flip_orientation.h"

namespace {

// Decoder options of a thumbnail opening.
constexpr unsigned kOpenForThumbnail = 0x100;
constexpr unsigned kIgnoreRotationMakernotes = 0x800000;
constexpr int kInputOutputError = -100009;
// The aspect calc_xflip assumes for the paired JPEG.
constexpr float kPreviewAspectPaired = 0.75f;

// Thumbnail options (global parameter 13).
enum : unsigned {
  THO_PAIRED_WITHOUT_THUMB = 0x1,
  THO_PAIRED_ALWAYS = 0x4,
  THO_PAIRED_ORIENTATION = 0x8,
  THO_IGNORE_ROTATION_MAKERNOTES = 0x10,
};

constexpr int kThumbJpeg = 1;
constexpr int kThumbBitmap = 2;
constexpr int kThumbHeifPreview = 6;
// The library's internal format of an 8-bit interleaved bitmap preview.
constexpr int kThumbBitmap8 = 7;
constexpr int kHeifPreviewRGB8 = 8 * 8 + 3;

// EXIF orientations 5 to 8 are the ones that swap width and height.
bool isSidewaysOrientation(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// The fields are fixed-size arrays: bounding the length by the capacity keeps a field without a
// terminating zero from being read past its end.
QString fixedText(const char* text, size_t capacity) {
  return QString::fromLatin1(text, int(qstrnlen(text, capacity)));
}

bool isHasselbladH3DII(const corvid_identity_t& id) {
  return fixedText(id.make, sizeof id.make).compare(QLatin1String("Hasselblad"), Qt::CaseInsensitive) == 0 &&
         fixedText(id.normalized_model, sizeof id.normalized_model)
             .startsWith(QLatin1String("H3DII"), Qt::CaseInsensitive);
}

// The height / width of the raw image as the processor sizes it; 0 when it
// has no width.
float rawAspectOf(CorvidData_wrapper* raw) {
  QSize shown, data;
  KMO_RawProcessor::getImageSize(raw, shown, data, false);
  return data.width() > 0 ? float(data.height()) / float(data.width()) : 0.0f;
}

// The rotation a bitmap thumbnail needs beside its orientation: none when it
// already has the raw image's turned shape.
int bitmapExtraRotation(float thumbAspect, float rawAspect, int flipOrientation) {
  // Shapes between 0.9 and 1.1 are too close to square to tell a turned image, so they get no
  // correction. With a rotation of 90, a 120 x 160 thumbnail (aspect 1.33) of a 6000 x 4000 raw
  // image (0.67) gets 270, which completes a full turn with the orientation's own 90; in the
  // opposite case the result is -90, which cancels it.
  if (!isSidewaysOrientation(flipOrientation)) return 0;
  const int rotation = kmo_orientationRotation(flipOrientation);
  if (thumbAspect > 1.1f && rawAspect > 0.1f && rawAspect < 0.9f) return 360 - rotation;
  if (thumbAspect > 0.1f && thumbAspect < 0.9f && rawAspect > 1.1f) return -rotation;
  return 0;
}

}  // namespace

int KMO_MetadataRW::decodeRAW(bool isTiff, const MetadataQueueItem& job, float devicePixelRatio,
                              QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run) {
  if (run.load() == 0) return MDT_RETRY;
  const int xmpOrientation = result->exif ? result->exif->xmp.orientation : 0;
  // A TIFF above the size limit goes to the TIFF decoder without being opened as raw. No flip is
  // known at this point, so the orientation is the XMP one or 1.
  if (isTiff && job.file.size() > runtimeInt64(GP_TIFF_RAW_CHECK_SIZE))
    return decodeTIFF(job, xmpOrientation >= 1 ? xmpOrientation : 1, devicePixelRatio, result, run);

  const unsigned thumbOptions = unsigned(KMO_RuntimeConfig::intValue(GP_THUMB_OPTIONS));
  const unsigned options = unsigned(KMO_RuntimeConfig::intValue(GP_METADATA_OPTIONS));
  CorvidData_wrapper* raw = decoder.get();
  // The decoder is kept between files, so data of the previous one is dropped first, and the
  // rotation option below is explicitly set or cleared on every call rather than left as the last
  // call had it.
  raw->recycle();
  unsigned& decoderOptions = raw->imgdata.options.options;
  decoderOptions |= kOpenForThumbnail;
  if (thumbOptions & THO_IGNORE_ROTATION_MAKERNOTES)
    decoderOptions |= kIgnoreRotationMakernotes;
  else
    decoderOptions &= ~kIgnoreRotationMakernotes;
  const int opened = raw->open_mqfile(job.file.filePath());
  decoderOptions &= ~kOpenForThumbnail;

  // These values are taken from the decoder now because the branches below recycle it before they
  // use them. Files that are not TIFF always pass the filter test.
  const bool filtersPass =
      !(isTiff && (options & MDO_NON_BAYER_TIFF_NOT_RAW)) || raw->imgdata.identity.filters != 0;
  const int flipOrientation = kmo_flip2orientation(raw->imgdata.sizes.flip);
  const int shownAsTiff = xmpOrientation >= 1 ? xmpOrientation : flipOrientation;
  if (opened != 0) {
    raw->recycle();
    // Tested before the TIFF fallback, so that a TIFF that could not be read just now is tried
    // again instead of being decoded as an ordinary one.
    if (opened == kInputOutputError) return MDT_RETRY;
    return isTiff ? decodeTIFF(job, shownAsTiff, devicePixelRatio, result, run) : MDT_FAILED;
  }
  // The non-Bayer option is masked out for isRawTiff because filtersPass has already applied it.
  if (isTiff && (!filtersPass || !isRawTiff(job.file, options & ~MDO_NON_BAYER_TIFF_NOT_RAW))) {
    raw->recycle();
    return decodeTIFF(job, shownAsTiff, devicePixelRatio, result, run);
  }

  thumb_sizes_t sizes;
  const unsigned dbFlags = unsigned(quint64(runtimeInt64(GP_THUMB_DB)) >> 32);
  // A preview is sized for the database only when both the database and the storing of JPEG-made
  // thumbnails are on, for example with flags 0x21.
  computeThumbSizes(sizes, job, (dbFlags & TDB_USE) && (dbFlags & TDB_JPEG_FILES), dbFlags, devicePixelRatio);
  // Remembered before another preview is selected, since both fallbacks below return to it.
  const corvid_thumbnail_item_t chosen = raw->current_thumb();
  const int smaller = raw->smaller_thumb_index(kmo_previewCoverSide(sizes));
  // The order matters: the smaller preview has to be selected before it is probed and unpacked,
  // and its final format is tested last. If any step fails, the next line selects the first choice
  // again and that one is unpacked instead.
  bool onSmaller = smaller >= 0 && raw->select_thumb(smaller) && raw->thumb_looks_like_jpeg() &&
                   unpackPreview(raw, job, devicePixelRatio) == 0 &&
                   (raw->imgdata.thumbnail.format == kThumbJpeg || raw->imgdata.thumbnail.format == kThumbBitmap);
  if (smaller >= 0 && !onSmaller) raw->select_thumb(chosen);
  int unpacked = onSmaller ? 0 : unpackPreview(raw, job, devicePixelRatio);
  // These codes mean that the file has no usable preview and lead to MDT_NO_THUMB; other nonzero
  // codes lead to MDT_RETRY. The -5 also comes from unpackPreview itself, when thumbOk() is false.
  const bool noThumbnail = unpacked == -5 || unpacked == -6 || unpacked <= -100007;
  const corvid_thumbnail_t& thumb = raw->imgdata.thumbnail;
  const bool thumbIsJpeg = unpacked == 0 && thumb.format == kThumbJpeg;
  const int exifOrientation = result->exif ? result->exif->orientation : 0;
  const int storeOrientation = qMax(0, exifOrientation);
  // When checkExifSupported() is nonzero, the EXIF orientation applies to a JPEG preview only and
  // other previews get 0; otherwise the raw flip decides. An XMP orientation overrides both, so it
  // has to be applied last: EXIF 6 with XMP 8 shows 8.
  int shown = raw->checkExifSupported() != 0 ? (thumbIsJpeg && exifOrientation > 0 ? exifOrientation : 0)
                                             : flipOrientation;
  if (xmpOrientation >= 1) shown = xmpOrientation;
  const float rawAspect = rawAspectOf(raw);

  const QFileInfo& paired = job.pairedFile;
  const bool usePaired =
      ((thumbOptions & THO_PAIRED_ALWAYS) || ((thumbOptions & THO_PAIRED_WITHOUT_THUMB) && noThumbnail)) &&
      !paired.filePath().isEmpty() && file_type_detector::isJPGorJPEG(paired);
  if (usePaired) {
    // Read, not mapped: a paired JPEG written over while it is read then
    // reads short instead of ending the program.
    QFile file(paired.filePath());
    // The size is capped at the int range because decodeJPEG takes an int length. A file that
    // fails any of these tests ends up as an empty array, just like a failed read.
    const QByteArray bytes = paired.isReadable() && file.open(QIODevice::ReadOnly) && file.size() > 0 &&
                                     file.size() <= std::numeric_limits<int>::max()
                                 ? file.readAll()
                                 : QByteArray();
    // Once the paired JPEG is chosen, the embedded preview does not stand in for it. The retry
    // answer is kept for an unpacking error that is not one of the no-thumbnail codes.
    if (bytes.isEmpty()) {
      raw->recycle();
      return unpacked != 0 && !noThumbnail ? MDT_RETRY : MDT_NO_THUMB;
    }
    const uchar* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int size = bytes.size();
    int extraRotation = 0;
    if (thumbOptions & THO_PAIRED_ORIENTATION) {
      JPEG_Meta_data meta;
      meta.exif.parseFrom(data, unsigned(size));
      const qint64 jpegSize = kmo_jpegSize(data, size);
      // The starting orientation follows the same split as `shown`, but falls back to 1 instead of
      // 0 and leaves XMP out.
      const int base = raw->checkExifSupported() != 0 ? (thumbIsJpeg ? exifOrientation : 1) : flipOrientation;
      const int flip =
          KMO_RawProcessor::calc_xflip(raw->imgdata.sizes.flip, kPreviewAspectPaired, true, base, rawAspect,
                                       meta, kmo_jpegSizeWidth(jpegSize), kmo_jpegSizeHeight(jpegSize));
      extraRotation = kmo_orientationRotation(qBound(0, kmo_flip2orientation(flip), 9));
    }
    const int code = decodeJPEG(data, size, nullptr, storeOrientation, job, shown, devicePixelRatio,
                                flipOrientation, rawAspect, result, run, extraRotation, false);
    raw->recycle();
    return code;
  }
  if (unpacked != 0) {
    raw->recycle();
    return noThumbnail ? MDT_NO_THUMB : MDT_RETRY;
  }

  // `thumb` refers to the decoder's own record, so a second call after another preview has been
  // unpacked works on that new preview without any change here.
  const auto decodeUnpacked = [&]() {
    switch (thumb.format) {
      case kThumbJpeg:
        // The length is passed on as an int, and one above the int range would turn negative.
        if (!thumb.data || thumb.length == 0 || thumb.length > unsigned(std::numeric_limits<int>::max()))
          return int(MDT_RETRY);
        return decodeJPEG(reinterpret_cast<const uchar*>(thumb.data), int(thumb.length), nullptr,
                          storeOrientation, job, shown, devicePixelRatio, flipOrientation, rawAspect, result,
                          run, 0, false);
      case kThumbBitmap:
        return decodeBitmapThumb(job, shown, flipOrientation, rawAspect, devicePixelRatio, result);
      case kThumbHeifPreview:
        return decodeHeifPreview(job, shown, devicePixelRatio, result, run);
      default:
        return int(MDT_NO_THUMB);
    }
  };
  int code = decodeUnpacked();
  // A smaller preview that does not decode leaves the choice to the one
  // the file names.
  if (onSmaller && code != MDT_DONE && run.load() != 0) {
    // A stopped run is not taken as a bad preview, hence the test of `run` above. If the first
    // choice cannot be unpacked either, the code of the smaller preview stands.
    raw->select_thumb(chosen);
    code = unpackPreview(raw, job, devicePixelRatio) == 0 ? decodeUnpacked() : code;
  }
  raw->recycle();
  return code;
}

// Returns 0 on success and otherwise a decoder code that decodeRAW sorts into no thumbnail or
// retry. Only 8-bit bitmaps are unpacked with a sample step, worked out from their size and the
// decode size; other formats are unpacked whole.
int KMO_MetadataRW::unpackPreview(CorvidData_wrapper* raw, const MetadataQueueItem& job, float devicePixelRatio) {
  if (!raw->thumbOk()) return -5;
  const unpacker_data_t& current = raw->unpacker_data;
  if (current.thumb_format != kThumbBitmap8) return raw->unpack_thumb();
  // Bitmaps are never stored: their decode size is the thumbnail's.
  thumb_sizes_t sizes;
  computeThumbSizes(sizes, job, false, 0, devicePixelRatio);
  return raw->unpack_thumb(kmo_bitmapSampleStep(current.thumb_width, current.thumb_height, sizes.decodeSize));
}

int KMO_MetadataRW::decodeBitmapThumb(const MetadataQueueItem& job, int orientation, int flipOrientation,
                                      float rawAspect, float devicePixelRatio,
                                      QSharedPointer<MetadataCacheItem>& result) {
  const corvid_thumbnail_t& thumb = decoder->imgdata.thumbnail;
  if (thumb.width == 0 || thumb.height == 0) {
    qDebug() << "queue thumbnail for retry" << job.file.filePath();
    return MDT_RETRY;
  }
  if (thumb.colors == 2) return MDT_NO_THUMB;
  int extraRotation = 0;
  // For this model the bitmap is taken as upright: the caller's orientation is replaced by 1 and
  // no shape correction is made.
  if (isHasselbladH3DII(decoder->imgdata.identity))
    orientation = 1;
  else
    extraRotation = bitmapExtraRotation(float(thumb.height) / float(thumb.width), rawAspect, flipOrientation);
  const qint64 pitch = kmo_bitmapThumbPitch(thumb.width);
  // A buffer that cannot grow now may be there at the next attempt.
  if (!growScratch(pitch * thumb.height)) return MDT_RETRY;
  if (!kmo_bitmapThumbToRGB32(thumb, scratchBuffer, pitch)) return MDT_FAILED;
  // The image borrows scratchBuffer without copying it, so the buffer must not be grown or
  // refilled while the image is in use.
  QImage image(scratchBuffer, thumb.width, thumb.height, int(pitch), QImage::Format_RGB32);
  QTransform transform = kmo_orientation2transform(orientation, 0);
  // QTransform::rotate puts the turn ahead of what the transform already holds: the pixels are
  // turned first and then oriented.
  if (extraRotation < -1 || extraRotation > 1) transform.rotate(extraRotation);
  thumb_sizes_t sizes;
  computeThumbSizes(sizes, job, false, 0, devicePixelRatio);
  const int dw = sizes.decodeSize.width(), dh = sizes.decodeSize.height();
  // An image that already fits the decode size needs no scaling and could be passed on still
  // pointing at scratchBuffer, which a later decode overwrites; the copy gives it pixels of its
  // own. With a decode size of 160 x 160, a 160 x 120 bitmap is copied and a 320 x 240 one is not.
  if ((dw == thumb.width && dh >= thumb.height) || (dw > thumb.width && dh == thumb.height))
    image = image.copy();
  finalImageProcess(false, 0, devicePixelRatio, result, sizes, transform, orientation, false, job, image);
  return MDT_DONE;
}

int KMO_MetadataRW::decodeHeifPreview(const MetadataQueueItem& job, int orientation, float devicePixelRatio,
                                      QSharedPointer<MetadataCacheItem>& result, std::atomic<int>& run) {
  const corvid_thumbnail_t& thumb = decoder->imgdata.thumbnail;
  if (!thumb.data || thumb.length == 0) return MDT_NO_THUMB;
  heif_decoder_rgbimage decoded;
  const int answer = heifPreviewDecoder.parse_heif_preview(K265_PRIO_BACKGROUND, run,
                                                           reinterpret_cast<const uchar*>(thumb.data),
                                                           qint64(thumb.length), -1, 8, false, decoded);
  if (answer != canon_heif_decoder::DECODED) return run.load() == 0 ? MDT_RETRY : MDT_FAILED;
  const qint64 pitch = qint64(decoded.width) * 3;
  // The pixel array must hold all rows before an image is laid over it: 160 x 120 needs 480 x 120
  // = 57600 bytes.
  if (decoded.format != kHeifPreviewRGB8 || decoded.width < 1 || decoded.height < 1 ||
      pitch * decoded.height > decoded.pixels.size() || pitch > std::numeric_limits<int>::max())
    return MDT_FAILED;
  // The pitch is given because QImage otherwise assumes rows padded to 4 bytes: at width 161 a row
  // here has 483 bytes, not 484. The conversion also creates separate pixels, so the image does
  // not depend on `decoded`, which ends with this call.
  QImage image = QImage(reinterpret_cast<const uchar*>(decoded.pixels.constData()), decoded.width,
                        decoded.height, int(pitch), QImage::Format_RGB888)
                     .convertToFormat(QImage::Format_RGB32);
  thumb_sizes_t sizes;
  computeThumbSizes(sizes, job, false, 0, devicePixelRatio);
  finalImageProcess(false, 0, devicePixelRatio, result, sizes, kmo_orientation2transform(orientation, 0),
                    orientation, true, job, image);
  return MDT_DONE;
}
