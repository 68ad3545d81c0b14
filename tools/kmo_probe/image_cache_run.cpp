/*
 * Sends files one after another through a single image cache and waits for the answer to each. The
 * cache's signals arrive as queued calls, which run only while the waiting loop processes events
 * on the calling thread. Each answer is copied into a plain outcome before its slot is unlocked,
 * so the outcomes stay valid after the cache is gone.
 */
#include "tools/kmo_probe/image_cache_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>

#include "decode/h265_library.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "vocab/cache_sizes.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"

namespace kmo_probe {

namespace {

// Applies to each file separately, as the timer starts anew for every request.
constexpr int kTimeoutMs = 60000;

ImageCacheOutcome describe(const QString& file, const QString& signal, JpegItem* item) {
  ImageCacheOutcome o;
  o.file = file;
  o.answer = signal;
  // Without a slot the outcome keeps its defaults, so decodeResult stays -1 and decoded stays
  // false.
  if (!item) return o;
  const decoded_image_t& image = item->image;
  o.decoded = image.bitmap.width > 0;
  o.decodeResult = image.decodeResult;
  o.width = image.bitmap.width;
  o.height = image.bitmap.height;
  o.scale = image.bitmap.scale;
  o.colorFlags = image.color.flags;
  o.orientation = image.color.orientation;
  o.iccBytes = image.color.iccProfile.size();
  o.xmpBytes = image.meta.xmp.size();
  o.exifTags = image.meta.exif.tags.size();
  o.exifBlockBytes = image.color.exifBlock.size();
  return o;
}

}  // namespace

QList<ImageCacheOutcome> runImageCache(const QStringList& files, int limitMegapixels,
                                       const ImageDisplayHook& hook) {
  QList<ImageCacheOutcome> outcomes;
  KMO_JpegCache cache(1, 4);
  cache.startProcessing();
  for (const QString& file : files) {
    bool answered = false;
    ImageCacheOutcome outcome;
    // The order matters: the item is read and shown to the hook while it is still locked, and must
    // not be touched after unlockCacheEntry.
    auto take = [&](const char* signal, JpegItem* item) {
      outcome = describe(file, QString::fromLatin1(signal), item);
      if (item && hook) hook(file, *item);
      if (item) cache.unlockCacheEntry(item);
      answered = true;
    };
    // Lives for one file only. Its destruction drops the connections and any queued call, so a
    // late answer cannot reach the lambdas after the locals they capture are gone.
    QObject receiver;
    QObject::connect(&cache, &KMO_JpegCache::processedJpegFile, &receiver,
                     [&](QString, CorvidData_wrapper*, JpegItem* item, int, uint) { take("processedJpegFile", item); },
                     Qt::QueuedConnection);
    QObject::connect(&cache, &KMO_JpegCache::cancelledJpegFile, &receiver,
                     [&](QString, CorvidData_wrapper*) { take("cancelledJpegFile", nullptr); }, Qt::QueuedConnection);
    cache.openJpegFile(file, file, nullptr, 1, limitMegapixels, 0);
    QElapsedTimer timer;
    timer.start();
    while (!answered && timer.elapsed() < kTimeoutMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      // Keeps the wait from spinning at full load, and is skipped once the answer is in.
      if (!answered) QThread::msleep(1);
    }
    if (!answered) outcome = describe(file, QStringLiteral("timeout"), nullptr);
    outcomes.append(outcome);
  }
  return outcomes;
}

std::unique_ptr<KMO_H265_Engine> setUpStillImageReading() {
  file_type_detector::initExtTable(true, true, true, true, QString(), QStringLiteral("*.HEIC *.HIF *.HEIF"),
                                   QString());
  h265_library_init();
  const H265PoolSizes pools = h265PoolSizes(KMO_Prefs(), QThread::idealThreadCount());
  return std::make_unique<KMO_H265_Engine>(pools.pool1Threads, pools.pool2Threads, pools.pool2Size,
                                           pools.pool3Size, pools.startThreshold);
}

}  // namespace kmo_probe
