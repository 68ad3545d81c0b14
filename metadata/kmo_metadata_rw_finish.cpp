/*
 * Finishes a decoded image into the two thumbnails of a cache item. finalImageProcess queues the
 * image for the database first, when asked to, then changes its pixels in place: colour
 * conversion, then optional brightening by processImage. Turning and scaling follow. Because the
 * database gets the image before these steps, a stored row depends on neither the display profile
 * nor the brightening, and both are applied afresh when a row is shown. Pixels take four bytes
 * throughout.
 */
#include <QPixmap>

#include <algorithm>
#include <cmath>

#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/threaded_pixmaps.h"
#include "metadata/thumb_sizes.h"
#include "metadata/thumbs_db_cache_params.h"

namespace {

// libjpeg's colour space of 32-bit B, G, R, A pixels.
constexpr int kJpegColourSpaceBGRA = 13;
// Thumbnail option: brighten dark thumbnails.
constexpr unsigned kAutoBright = 0x2;
constexpr float kGamma = 2.2f;
// Floor for the measured white level: levels up to 38 are darker than this once linear, so a
// nearly black image is stretched by a bounded amount.
constexpr float kLeastLinearLevel = 0.015625f;
constexpr float kBrightEnough = 0.33f;
constexpr float kVeryDark = 0.125f;

// A scaled or turned image may still share the pixels of its source (an
// unchanged size or an identity turn): the thumbnail gets pixels of its own,
// since the source may be a buffer the reader reuses.
QImage ownPixels(const QImage& image, const QImage& source) {
  return image.constBits() == source.constBits() ? image.copy() : image;
}

// Stores a thumbnail that took long enough to make in the database, as the
// decoder delivered it.
void storeInDatabase(quint64 decodeMs, const MetadataQueueItem& job, int storeOrientation, QImage& image) {
  const qint64 options = runtimeInt64(GP_THUMB_DB);
  // The low half is a signed time in milliseconds, the high half holds flags. Sign extension makes
  // a negative time huge: -1 becomes the largest quint64, which in practice stores nothing.
  const quint64 leastMs = quint64(qint64(qint32(quint32(quint64(options) & 0xFFFFFFFFu))));
  if (decodeMs < leastMs || image.isNull()) return;
  const SharedMetadataDBCacheItem row = KMO_ThumbDBWriterThread::pixmap2Cache(
      image.bits(), unsigned(image.width()), unsigned(image.height()), unsigned(image.bytesPerLine()),
      kJpegColourSpaceBGRA, unsigned(quint64(options) >> 32), storeOrientation);
  if (!row) return;
  ThumbsDBCache_params request(TDB_STORE);
  request.item = job;
  request.thumb = row;
  request.procTime = qint32(qMin<quint64>(decodeMs, 0x7FFFFFFF));
  KMO_ThumbDBWriterThread::pushToQueue(request, false, 1);
}

}  // namespace

float KMO_MetadataRW::rgb2lin(int v) {
  return std::pow(float(v) / 255.0f, kGamma);
}

// Storing does not need a result, so it comes before the null check; everything after it does.
void KMO_MetadataRW::finalImageProcess(bool forDatabase, quint64 decodeMs, float devicePixelRatio,
                                       QSharedPointer<MetadataCacheItem>& result, const thumb_sizes_t& sizes,
                                       const QTransform& orientation, int storeOrientation, bool pq,
                                       const MetadataQueueItem& job, QImage& image) {
  const unsigned metadataOptions = unsigned(KMO_RuntimeConfig::intValue(GP_METADATA_OPTIONS));
  if (forDatabase) storeInDatabase(decodeMs, job, storeOrientation, image);
  if (image.isNull() || !result) return;

  // The transform is rebuilt only when the generation counter has moved past its own, so a changed
  // profile takes effect only once that counter is raised.
  if (colorTransform.generation < KMO_RuntimeConfig::intValue(GP_PROFILE_GENERATION))
    colorTransform.createTransform(KMO_RuntimeConfig::intValue(GP_PROFILE_GENERATION),
                                   KMO_RuntimeConfig::intValue(GP_PROFILE_KIND),
                                   runtimeByteArray(GP_SOURCE_PROFILE), runtimeByteArray(GP_DISPLAY_PROFILE));
  uchar* bits = image.bits();
  const unsigned count = unsigned(image.sizeInBytes() / 4);
  if (pq) {
    colorTransform.transformPQ(bits, bits, count);
  } else {
    // With a negative kind or no transform the pixels keep their colours.
    QMutexLocker locker(&colorTransform.lock);
    if (colorTransform.kind >= 0 && colorTransform.context && colorTransform.transform)
      cmsDoTransform(colorTransform.transform, bits, bits, count);
  }
  if (KMO_RuntimeConfig::intValue(GP_THUMB_OPTIONS) & kAutoBright)
    processImage(bits, image.width(), image.height(), unsigned(image.bytesPerLine()));

  const QImage oriented = image.transformed(orientation, Qt::SmoothTransformation);
  // Fast scaling is left to large reductions: for a thumbnail 200 wide, an image 599 wide is
  // scaled smoothly, one 600 wide only with the high quality option.
  const bool smooth =
      (metadataOptions & MDO_HQ_THUMBNAILS) || qint64(image.width()) < 3 * qint64(sizes.thumbSize.width());
  QImage first = ownPixels(oriented.scaled(sizes.thumbSize, Qt::KeepAspectRatio,
                                           smooth ? Qt::SmoothTransformation : Qt::FastTransformation),
                           image);
  // Made from the first thumbnail, which is cheaper than scaling the full image again.
  QImage second =
      ownPixels(first.scaled(sizes.secondSize, Qt::KeepAspectRatio, Qt::SmoothTransformation), first);
  if (first.isNull()) return;
  if (devicePixelRatio > 1.5f) {
    first.setDevicePixelRatio(devicePixelRatio);
    second.setDevicePixelRatio(devicePixelRatio);
  }
  // QPixmap may be created outside the GUI thread only on some platforms; elsewhere the result
  // keeps plain images.
  if (kmo_threadedPixmaps()) {
    result->thumbnail = SharedPixmap(new QPixmap(QPixmap::fromImage(first)));
    if (!second.isNull()) result->secondThumbnail = SharedPixmap(new QPixmap(QPixmap::fromImage(second)));
  } else {
    result->thumbnailImage = first;
    result->secondThumbnailImage = second;
  }
}

// Stretches dark images with one table for all three colour channels; the fourth byte of each
// pixel stays as it is.
void KMO_MetadataRW::processImage(uchar* bits, int width, int height, unsigned bytesPerLine) {
  if (!bits || width < 1 || height < 1) return;
  quint64 histogram[3][256] = {};
  for (int y = 0; y < height; ++y) {
    const uchar* p = bits + quint64(y) * bytesPerLine;
    for (int x = 0; x < width; ++x, p += 4) {
      histogram[0][p[0]]++;
      histogram[1][p[1]]++;
      histogram[2][p[2]]++;
    }
  }
  // One percent of the pixels, so a few highlights do not hide a dark image. Below 100 pixels this
  // is 0, the level stays 255 and the image is left unchanged.
  const quint64 threshold = quint64(width) * quint64(height) / 100;
  int m = 0;
  for (const auto& channel : histogram) {
    // The lowest level from 11 on that fewer than threshold pixels reach.
    quint64 atOrAbove = 0;
    int level = 255;
    for (int l = 255; l >= 11; --l) {
      atOrAbove += channel[l];
      if (atOrAbove < threshold) level = l;
    }
    m = std::max(m, level);
  }
  const float e = std::max(rgb2lin(m), kLeastLinearLevel);
  // Measured levels from 155 up end here.
  if (e > kBrightEnough) return;
  // Levels up to 99 take the stronger curve. With m = 120 the exponent undoes the gamma and 60
  // becomes 127; with m = 80 the fourth root lifts 40 to 174.
  const float exponent = e < kVeryDark ? 0.25f : 0.454545438f;
  uchar table[256];
  for (int k = 0; k < 256; ++k) {
    const float t = std::min(1.0f, rgb2lin(k) / e);
    table[k] = uchar(std::clamp(int(255.0f * std::pow(t, exponent)), 0, 255));
  }
  for (int y = 0; y < height; ++y) {
    uchar* p = bits + quint64(y) * bytesPerLine;
    for (int x = 0; x < width; ++x, p += 4) {
      p[0] = table[p[0]];
      p[1] = table[p[1]];
      p[2] = table[p[2]];
    }
  }
}
