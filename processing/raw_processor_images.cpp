// TIFF, PNG and HEIF images and the raw file's own embedded thumbnail into
// images 1 and 2, with their colour description and metadata.
#include <QDebug>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "decode/png_reader.h"
#include "decode/tiff_reader.h"
#include "exif/exif_table.h"
#include "processing/kmo_data_generator.h"
#include "processing/prefs_lookup.h"
#include "processing/preview_bitmap.h"
#include "processing/raw_processor.h"
#include "processing/road_clock.h"
#include "vocab/flip_orientation.h"
#include "vocab/pref_keys.h"

namespace {

constexpr qint32 kOrientationTag = 274;

// A signed rational entry of several values.
void setRationals(EXIF_Table& table, qint32 key, const QVector<double>& values) {
  EXIF_Entry e;
  e.tag = key;
  e.type = 10;
  e.count = values.size();
  e.reals = values;
  table.insert(key, e);
}

// Writes the white point and the three primaries as EXIF rationals. When the image gives none, the
// D65 white point and the sRGB primaries stand in.
void setChromaticities(EXIF_Table& table, const rgb_color_info_t& info, bool given) {
  if (given) {
    setRationals(table, 318, {double(info.whiteX), double(info.whiteY)});
    setRationals(table, 319, {double(info.redX), double(info.redY), double(info.greenX), double(info.greenY),
                              double(info.blueX), double(info.blueY)});
  } else {
    setRationals(table, 318, {double(0.3127f), double(0.329f)});
    setRationals(table, 319, {double(0.64f), double(0.33f), double(0.30f), double(0.60f), double(0.15f),
                              double(0.06f)});
  }
}

// Writes a HEIF container's orientation as the EXIF Orientation, unless the
// EXIF already has one and it is preferred.
void applyContainerOrientation(JPEG_Meta_data& meta, const rgb_color_info_t& info, const KMO_Prefs* prefs) {
  // Zero means the container states no orientation, so whatever the EXIF holds stays.
  if (info.orientation == 0) return;
  if (meta.exif.tags.contains(kOrientationTag) && kmo_prefInt(prefs, pref_key::HEICOrientationPreferEXIF) > 0)
    return;
  exif_item_set_int(meta.exif.tags, kOrientationTag, info.orientation);
}

// EXIF and XMP of a decoded image's colour record into the metadata.
void takeDecodedMetadata(JPEG_Meta_data& meta, const rgb_color_info_t& info, const KMO_Prefs* prefs,
                         quint32& flags) {
  // A block of six bytes or fewer could hold no more than the EXIF segment's identifier, so it is
  // not parsed.
  if (info.exifBlock.size() > 6) {
    meta.exif.parseFromEXIFSegment(reinterpret_cast<const uchar*>(info.exifBlock.constData()),
                                   unsigned(info.exifBlock.size()));
    applyContainerOrientation(meta, info, prefs);
  }
  if (!meta.exif.tags.isEmpty()) flags |= SUBIMAGE_METADATA;
}

// Tells whether the item already brings decoded pixels. The readers then slice those and skip
// their own decoding.
bool prefetchedBitmap(const unaligned_data_t& b) { return b.data && b.width > 0 && b.height > 0; }

}  // namespace

// Turns a decoder's colour flags into metadata and image flags. The chain is ordered and the first
// match wins: an image flagged both sRGB and ICC is treated as sRGB and its profile is not stored.
// With no known flag, nothing changes.
void KMO_RawProcessor::fillRGBColordata(int index, const rgb_color_info_t& info) {
  JPEG_Meta_data& meta = imageMeta[index];
  quint32& flags = images[index].flags;
  const quint32 c = info.flags;
  if (c & (RGBCI_LAB | RGBCI_CMYK)) {
    meta.text = QStringLiteral("LAB");
  } else if (c & RGBCI_BT2020_PQ) {
    meta.block = pqProfile;
  } else if (c & RGBCI_SRGB) {
    flags |= SUBIMAGE_COLOR_MANAGE;
    exif_item_set_int(meta.exif.tags, 40961, 1);
  } else if (c & RGBCI_ICC) {
    flags |= SUBIMAGE_COLOR_MANAGE;
    meta.block = info.iccProfile;
    if (c & RGBCI_GRAY) flags |= SUBIMAGE_JPEG_PROFILE;
  } else if (c & RGBCI_GAMMA) {
    // The record holds the encoding exponent and the tag gets its inverse: 0.4545 becomes about
    // 2.2. Values up to 0.01 would give a huge or infinite gamma, so 2.2 is used for them.
    exif_item_set_double(meta.exif.tags, 42240, info.gamma > 0.01f ? 1.0f / info.gamma : 2.2f);
    setChromaticities(meta.exif.tags, info, c & RGBCI_CHROMATICITIES);
    flags |= SUBIMAGE_COLOR_MANAGE;
  } else if (c & RGBCI_CHROMATICITIES) {
    exif_item_set_double(meta.exif.tags, 42240, 2.2f);
    setChromaticities(meta.exif.tags, info, true);
    flags |= SUBIMAGE_COLOR_MANAGE;
  }
}

// Fills an image from a TIFF, either from pixels the item already holds or by decoding the path
// here. A non-zero return is the decoder's error code. Failing to get slice memory still returns 0
// and shows only in the image's flags.
int KMO_RawProcessor::readTIFFData(JpegItem* item, int index, QSize& size, const QString& path, int& orientation) {
  SubImage_data& image = images[index];
  JPEG_Meta_data& meta = imageMeta[index];
  const decoded_image_t& decoded = item->image;
  if (!decoded.meta.exif.tags.isEmpty()) {
    exif_copy_tags(meta.exif, decoded.meta.exif);
    // Colour tags copied from the file are dropped before fillRGBColordata writes those that
    // describe the decoded bitmap.
    exif_remove_color_tags(meta);
    image.flags |= SUBIMAGE_METADATA;
  }
  if (decoded.meta.xmp.size() > 1) meta.xmp = decoded.meta.xmp;
  // Metadata is taken over before this check, so it stays available when the pixels could not be
  // decoded.
  if (decoded.decodeResult) return decoded.decodeResult;

  int failed;
  if (prefetchedBitmap(decoded.bitmap)) {
    const unaligned_data_t& b = decoded.bitmap;
    fillRGBColordata(index, decoded.color);
    if (decoded.tiffOrientation > 0) orientation = decoded.tiffOrientation;
    // A width below 1 means the caller has no size yet. A size already set is kept, while slicing
    // uses the bitmap's own dimensions.
    if (size.width() < 1) size = QSize(b.width, b.height);
    const bool smooth = decoded.color.flags & (RGBCI_FLOAT | RGBCI_CMYK);
    failed = kmo_sliceIntoImage(*this, index, QSize(b.width, b.height), b.data, b.pitch, 0, smooth);
  } else {
    // On this path the metadata is read afresh from the file, so anything taken from the item
    // above is discarded first.
    meta.clear();
    CorvidData_wrapper& decoder = tiffMetadataDecoder();
    if (decoder.open_mqfile(path) == 0) {
      if (!decoder.exifTags.isEmpty()) {
        meta.exif.tags = decoder.exifTags;
        exif_remove_color_tags(meta);
        image.flags |= SUBIMAGE_METADATA;
      }
      const corvid_identity_t& id = decoder.imgdata.identity;
      // The bytes are copied into the QByteArray here, because the decoder's buffer is given up by
      // recycle() below.
      if (id.xmp_data && id.xmp_length)
        meta.xmp = QByteArray(id.xmp_data, int(id.xmp_length));
    }
    // Runs whether or not the open succeeded, so the decoder keeps no file state for its next use.
    decoder.recycle();

    std::atomic<int> run{1};
    rgb_color_info_t color;
    QByteArray xmp;
    int tiffOrientation = 0;
    const quint32 options = 7 | (kmo_prefInt(prefs, pref_key::TIFFCMYKasGray) > 0 ? 0x20 : 0);
    const road_clock_t decoding;
    const int result = tiff2bitmap(path, run, previewBitmap, options, color, xmp, tiffOrientation,
                                   maxTiffPixels, labConversion);
    roadTimes.decoded = decoding.ms();
    if (result) return result;
    // XMP found by the metadata decoder takes precedence; the TIFF reader's packet only fills a
    // gap.
    if (!xmp.isEmpty() && meta.xmp.isEmpty()) meta.xmp = xmp;
    fillRGBColordata(index, color);
    if (tiffOrientation > 0) orientation = tiffOrientation;
    if (size.width() < 1) size = QSize(previewBitmap.width, previewBitmap.height);
    const bool smooth = color.flags & (RGBCI_FLOAT | RGBCI_CMYK);
    failed = kmo_sliceIntoImage(*this, index, QSize(previewBitmap.width, previewBitmap.height),
                                previewBitmap.data, previewBitmap.pitch, 0, smooth);
  }
  // PRESENT means the slices hold the picture; EXISTS means the picture is there but no memory
  // could be had for it.
  image.flags |= failed ? SUBIMAGE_EXISTS : SUBIMAGE_PRESENT;
  image.name = path;
  return 0;
}

// Fills an image from a PNG or HEIF in one of three ways: from pixels the item already holds, by
// decoding now, or, for a HEIF with onDemand, by keeping the compressed bytes for later decoding.
// Results are reported as in readTIFFData.
int KMO_RawProcessor::readPNGorHEICData(bool isHeif, JpegItem* item, int index, QSize& size, const QString& path,
                                        bool onDemand) {
  SubImage_data& image = images[index];
  JPEG_Meta_data& meta = imageMeta[index];
  const decoded_image_t& decoded = item->image;
  // Cleared before the error check, so a failed read leaves no metadata of an earlier picture.
  meta.clear();
  if (decoded.decodeResult) return decoded.decodeResult;

  int failed;
  if (prefetchedBitmap(decoded.bitmap)) {
    const unaligned_data_t& b = decoded.bitmap;
    // The EXIF has to be read before fillRGBColordata runs, because that adds colour tags to the
    // same table and SUBIMAGE_METADATA must reflect only what the file brought.
    takeDecodedMetadata(meta, decoded.color, prefs, image.flags);
    if (decoded.meta.xmp.size() > 1) meta.xmp = decoded.meta.xmp;
    if (size.width() < 1) size = QSize(b.width, b.height);
    fillRGBColordata(index, decoded.color);
    failed = kmo_sliceIntoImage(*this, index, QSize(b.width, b.height), b.data, b.pitch, 0, false);
  } else {
    // Only bytes held in memory can be kept for later: a HEIF read from its
    // path alone is decoded now.
    const bool hasBytes = item->fileBuffer && item->fileBytes;
    onDemand = onDemand && isHeif && hasBytes;
    std::atomic<int> run{1};
    rgb_color_info_t color;
    QByteArray xmp;
    int result;
    const road_clock_t decoding;
    if (!isHeif) {
      result = png2bitmap(path, run, previewBitmap, 7, color, xmp, maxPngPixels);
    } else {
      const quint32 options = 7 | (onDemand ? 0x10 : 0);
      result = hasBytes ? heifCalls.fromMemory(K265_PRIO_DISPLAY, item->fileBuffer, item->fileBytes, run,
                                               previewBitmap, options, color, xmp, maxHeicPixels,
                                               QThread::idealThreadCount())
                        : heifCalls.fromPath(K265_PRIO_DISPLAY, path, run, previewBitmap, options, color, xmp,
                                             maxHeicPixels, QThread::idealThreadCount());
    }
    roadTimes.decoded = decoding.ms();
    if (result) return result;
    takeDecodedMetadata(meta, color, prefs, image.flags);
    if (!xmp.isEmpty()) meta.xmp = xmp;
    fillRGBColordata(index, color);
    if (onDemand) {
      // The size comes from the colour record, since the picture is not sliced on this path.
      if (size.width() < 1) size = color.imageSize;
      // If the bytes cannot be kept there is nothing to decode later, so the read fails before the
      // image is flagged as present.
      if (!saveOnDemandData(item, index, 0)) return 1;
      image.flags |= SUBIMAGE_PRESENT | SUBIMAGE_HEIF_BYTES;
      image.name = path;
      // Stamps the RGBA plane with the current data generation although it holds no slices yet.
      image.sliced.planes[PLANE_RGBA].generation = KMO_DataGenerator::dataGeneration();
      return 0;
    }
    if (size.width() < 1) size = QSize(previewBitmap.width, previewBitmap.height);
    failed = kmo_sliceIntoImage(*this, index, QSize(previewBitmap.width, previewBitmap.height),
                                previewBitmap.data, previewBitmap.pitch, 0, false);
  }
  image.flags |= failed ? SUBIMAGE_EXISTS : SUBIMAGE_PRESENT;
  image.name = path;
  return 0;
}

namespace {

// The flip code of a bitmap thumbnail whose shape disagrees with the raw
// image under a quarter turn.
int bitmapThumbFlip(const corvid_thumbnail_t& t, const corvid_image_sizes_t& s, const KMO_Prefs* prefs) {
  // Degrees of turn by EXIF orientation. Mirrored and plain forms share an entry: 5 and 6 give 90,
  // 7 and 8 give 270.
  constexpr int angles[10] = {0, 0, 0, 180, 180, 90, 90, 270, 270, 0};
  // The added 1 keeps a zero width from dividing by zero and hardly changes the ratio.
  const float tA = float(t.height) / float(t.width + 1);
  const float rA = float(s.height) / float(s.width + 1);
  const int o = kmo_flip2orientation(s.flip);
  // Turns the thumbnail only if the raw image has a quarter turn and one picture is clearly
  // upright while the other is clearly wide. A raw image of 6000 x 4000 has a ratio near 0.67 and
  // a thumbnail of 1000 x 1500 one near 1.5, so they disagree. Ratios from 0.9 to 1.1 count as
  // square and never cause a turn.
  if (o < 5 || o > 8 || !((tA > 1.1f && rA < 0.9f) || (tA < 0.9f && rA > 1.1f))) return 0;
  // Takes the opposite angle: orientation 6 gives 270 and returns code 5, orientation 8 gives 90
  // and returns code 6. The preference tested next replaces this with the inverted flip.
  const int angle = (360 - angles[o]) % 360;
  if (kmo_prefOption(prefs, pref_key::JpegRawOrientationMatchMode) & 1) return kmo_invertFlip(s.flip);
  return angle == 90 ? 6 : 5;
}

// Grey or RGB bytes of a bitmap thumbnail into RGBA rows; other channel
// counts are left black, within the thumbnail's length.
void thumbToRGBA(const corvid_thumbnail_t& t, unaligned_data_t& out) {
  const int channels = t.colors == 1 ? 1 : 3;
  // Offsets are kept in 64 bits, so large dimensions cannot overflow before the comparison with
  // the length.
  const quint64 rowBytes = quint64(t.width) * channels;
  const uchar* src = reinterpret_cast<const uchar*>(t.data);
  for (int y = 0; y < t.height; ++y) {
    quint32* row = reinterpret_cast<quint32*>(out.data + size_t(y) * out.pitch);
    const quint64 start = rowBytes * y;
    for (int x = 0; x < t.width; ++x) {
      const quint64 at = start + quint64(x) * channels;
      // Checked for each pixel, so a thumbnail cut short keeps its readable part and is opaque
      // black after it.
      if ((t.colors != 1 && t.colors != 3) || at + channels > t.length) {
        row[x] = 0xFF000000u;
        continue;
      }
      // One formula serves both layouts: with three channels the offsets are 0, 1 and 2, with one
      // channel all three are 0 and grey is repeated.
      const uchar r = src[at], g = src[at + channels / 2], b = src[at + channels - 1];
      row[x] = quint32(r) | quint32(g) << 8 | quint32(b) << 16 | 0xFF000000u;
    }
  }
}

}  // namespace

// Every field is checked because the bitmap's memory may exist while its dimensions are unset.
bool KMO_RawProcessor::holdsDecodedPreview(const CorvidData_wrapper* raw) {
  const unaligned_data_t& b = raw->previewBitmap;
  return b.memory && b.data && b.width > 0 && b.height > 0 && b.pitch > 0;
}

// Puts the raw file's own thumbnail into image 1, by format: JPEG goes through readJpegData, a
// bitmap is widened and sliced, H.265 is decoded and then sliced. Nothing is returned; the caller
// learns the outcome from the image's flags.
void KMO_RawProcessor::extractCorvidThumbnail(CorvidData_wrapper* raw, const QString& path, bool onDemand) {
  qDebug() << "Single Thumbnail decoder started";
  const corvid_thumbnail_t& t = raw->imgdata.thumbnail;
  const bool bytes = t.length && t.data;
  // A file whose raw data could not be read may keep only the preview that
  // was decoded before: that one is shown.
  if (!bytes && !holdsDecodedPreview(raw)) return;
  SubImage_data& image = images[1];
  const corvid_image_sizes_t& s = raw->imgdata.sizes;
  // Without bytes the stated format says nothing useful, so the JPEG path is taken, which can work
  // from the decoded preview alone.
  switch (bytes ? t.format : CORVID_THUMBNAIL_JPEG) {
    case CORVID_THUMBNAIL_JPEG: {
      JpegItem item;
      if (bytes) {
        item.fileBuffer = reinterpret_cast<quint8*>(t.data);
        item.fileBytes = t.length;
      }
      const unaligned_data_t& decoded = raw->previewBitmap;
      // Only the description of the preview is copied, not its pixels. The item and the decoder
      // therefore point to the same memory until the pointers are cleared below.
      if (holdsDecodedPreview(raw)) {
        unaligned_data_t& b = item.image.bitmap;
        b.memory = decoded.memory;
        b.data = decoded.data;
        b.capacity = decoded.capacity;
        b.width = decoded.width;
        b.height = decoded.height;
        b.pitch = decoded.pitch;
        b.bytesPerPixel = decoded.bytesPerPixel;
        b.sourceWidth = decoded.sourceWidth;
        b.sourceHeight = decoded.sourceHeight;
        b.scale = decoded.scale;
      }
      image.flags = 0;
      QSize shown, data;
      getImageSize(raw, shown, data, kmo_prefInt(prefs, pref_key::HighSpeedXTrans) > 0);
      const float refAspectA = data.width() ? float(data.height()) / float(data.width()) : 0.0f;
      const bool analyze = std::strcmp(raw->imgdata.identity.model, "DBP for GX680") == 0;
      // An invalid size tells the reader that none has been chosen yet.
      QSize size(-1, -1);
      readJpegData(&item, 1, path, s.flip, size, refAspectA, analyze, kmo_flip2orientation(s.flip), 0.75f,
                   onDemand);
      // The item only borrowed these: they stay the decoder's.
      item.fileBuffer = nullptr;
      item.fileBytes = 0;
      // This must happen before the item goes out of scope at the end of the case, or its
      // destruction could release memory the decoder still holds.
      item.image.bitmap.memory = nullptr;
      item.image.bitmap.data = nullptr;
      item.image.bitmap.capacity = 0;
      qDebug() << "Single Thumbnail decoder finished";
      return;
    }
    case CORVID_THUMBNAIL_BITMAP: {
      const int flip = bitmapThumbFlip(t, s, prefs);
      // If no bitmap can be prepared, the image is marked as existing but without pixels.
      if (!kmo_preparePreviewBitmap(previewBitmap, t.width, t.height)) {
        image.flags = SUBIMAGE_EXISTS;
        return;
      }
      thumbToRGBA(t, previewBitmap);
      if (kmo_sliceIntoImage(*this, 1, QSize(t.width, t.height), previewBitmap.data, previewBitmap.pitch, flip,
                             false) == 0) {
        image.flags = SUBIMAGE_PRESENT;
        image.name = path;
      } else {
        qDebug() << "Could not allocate sliced memory for bitmap thumbnail";
        image.flags = SUBIMAGE_EXISTS;
      }
      return;
    }
    case CORVID_THUMBNAIL_H265: {
      std::atomic<int> run{1};
      heif_decoder_rgbimage out;
      const int result = heifCalls.cr3Preview(heifDecoder, 2, run, reinterpret_cast<const quint8*>(t.data),
                                              t.length, -1, 8, true, out);
      if (result == 3) {
        const int channels = out.format & 7;
        // The format packs the channel count into the low three bits and the bits per sample above
        // them: 67 is 8 * 8 + 3, which gives three channels of one byte.
        const int bytesPerSample = ((out.format >> 3) + 7) / 8;
        // Computed in 64 bits, so the size check below cannot overflow and let a short buffer
        // through.
        const qint64 pitch = qint64(out.width) * channels * bytesPerSample;
        // The slicer reads four bytes a pixel: three-byte pixels are widened
        // first; other sample forms, or fewer bytes than the rows need, are
        // not an image it can take.
        if ((channels != 3 && channels != 4) || bytesPerSample != 1 || out.width < 1 || out.height < 1 ||
            pitch * out.height > out.pixels.size()) {
          qDebug() << "Single Thumbnail decoder finished";
          return;
        }
        const uchar* pixels = reinterpret_cast<const uchar*>(out.pixels.constData());
        int rowBytes = int(pitch);
        // Four-channel pixels are sliced straight from the decoder's output. Three-channel ones go
        // through previewBitmap, which overwrites what it held.
        if (channels == 3) {
          if (!kmo_preparePreviewBitmap(previewBitmap, out.width, out.height)) {
            image.flags = SUBIMAGE_EXISTS;
            return;
          }
          for (int y = 0; y < out.height; ++y) {
            const uchar* src = pixels + size_t(y) * pitch;
            quint32* dst = reinterpret_cast<quint32*>(previewBitmap.data + size_t(y) * previewBitmap.pitch);
            for (int x = 0; x < out.width; ++x, src += 3)
              dst[x] = quint32(src[0]) | quint32(src[1]) << 8 | quint32(src[2]) << 16 | 0xFF000000u;
          }
          pixels = previewBitmap.data;
          // The prepared bitmap has its own row pitch, which need not be width times four, so the
          // pitch must change together with the pointer.
          rowBytes = previewBitmap.pitch;
        }
        if (kmo_sliceIntoImage(*this, 1, QSize(out.width, out.height), pixels, rowBytes, 0, false) == 0) {
          image.flags = SUBIMAGE_PRESENT;
          image.name = path;
          // The PQ profile is attached only once the slices hold the picture.
          imageMeta[1].block = pqProfile;
        } else {
          qDebug() << "Could not allocate sliced memory for heif thumbnail";
          image.flags = SUBIMAGE_EXISTS;
        }
        return;
      }
      qDebug() << "Single Thumbnail decoder finished";
      return;
    }
    default:
      qDebug() << "Single Thumbnail decoder finished";
      return;
  }
}
