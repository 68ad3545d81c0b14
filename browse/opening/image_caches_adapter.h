#pragma once
// The two decode caches behind the opening road's cache port: the raw
// cache's lookup and decode request, the non-RAW cache's request, the
// hand-back of entries, and the caches' answers routed to the road's
// cache exchange on the GUI thread.
#include <QObject>
#include <QStringList>
#include <functional>

#include "browse/opening/base/kmo_image_caches_port.h"

class KMO_CacheExchange;
class KMO_CorvidMultiCache;
class KMO_JpegCache;

class KMO_ImageCachesAdapter : public QObject, public KMO_ImageCachesPort {
 public:
  KMO_ImageCachesAdapter(KMO_CorvidMultiCache& raw, KMO_JpegCache& jpeg);

  // Sends the primary window's answers of both caches to `exchange`, and a
  // busy raw cache's answer to `busy` (file, paired file, direction).
  void connectAnswers(KMO_CacheExchange& exchange,
                      const std::function<void(const QString&, const QString&, int)>& busy);

  CorvidData_wrapper* fastLookup(const QString& path, unsigned flags) override;
  void openRawFile(const QString& file, const QString& pairedFile, int direction, int previewLimit,
                   unsigned flags) override;
  void prefetchRawFile(const QString& file, int previewLimit) override;
  void openJpegFile(const QString& file, const QString& imageFile, CorvidData_wrapper* wrapper, int direction,
                    int limit, unsigned flags) override;
  void prefetchImageFile(const QString& file, int limit) override;
  void unlockRaw(CorvidData_wrapper* wrapper, const QString& reason) override;
  void unlockJpeg(JpegItem* item) override;
  // Both caches drop what they hold of these files (changed or gone on
  // disk), so that their next open decodes them again.
  void forgetFiles(const QStringList& paths);

  // Run before every lookup: a lookup lends a slot to the display, so
  // processing ahead on a worker, which gives its slot back when done,
  // ends first.
  std::function<void()> beforeLookup;

 private:
  KMO_CorvidMultiCache& raw_;
  KMO_JpegCache& jpeg_;
};
