#pragma once
// One road's exchange with the two decode caches, shaped alike for the
// primary window's road and the secondary windows' road.
//
// The requests: a fetched file goes to the raw cache, the non-RAW cache or
// both by the file's kind and the open-mode settings. A raw file the raw
// cache already holds is answered at once, here, as the raw cache would
// answer it. The answers and the caches get back the number the request
// carries (the paging direction, or the window of a secondary request).
//
// The answers: a raw file with a paired JPEG or HEIC is either passed on
// alone (the paired image recorded but not decoded) or sent on to the
// non-RAW cache for the paired image; decoded files go to the display stage
// with the lock still held; a cancelled request, and every answer once the
// window is closing, hands back what it holds and releases the lock.
#include <QFileInfo>
#include <QString>

#include <climits>

#include "browse/opening/base/kmo_image_caches_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_open_and_display_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_key_t.h"

struct KMO_OpeningState;

class KMO_CacheExchange {
 public:
  struct Ports {
    KMO_ImageCachesPort& caches;
    KMO_OpenAndDisplayPort& display;
    KMO_RoadInterfacePort& ui;
    KMO_ProcessingLock& lock;
    KMO_SettingsPort& settings;
    KMO_LogPort& log;
  };

  KMO_CacheExchange(const KMO_OpeningState& state, const Ports& ports);

  // True when a decode request went to a cache (its answer comes later);
  // false when the raw cache held the decoded file and it has already been
  // answered with it.
  bool send(const QFileInfo& info, const QString& file, const QString& pairedFile, int number,
            unsigned flags);
  // The megapixel limit of the raw cache's embedded preview for a request.
  int rawPreviewLimit(bool paired) const;
  // Starts the decode `send` would ask for, as a prefetch in the cache that
  // reads the file, so that it runs while the interface is painted before
  // the request; nothing for a fresh decode (which the request asks for
  // itself) or a lone image without a megapixel limit. True when the decode
  // started is a lone raw file's in the raw cache.
  bool decodeAhead(const QFileInfo& info, const QString& file, const QString& pairedFile, unsigned flags);
  // The decode `send` would ask for a lone file, started ahead in the cache
  // that reads it: the raw cache, or the non-RAW cache for an image.
  void decodeStartupAhead(const QFileInfo& info, const QString& file);

  void openFileCorvidOnly(const QString& file, CorvidData_wrapper* wrapper, int direction, unsigned flags);
  void openFileJpegExists(const QString& file, const QString& pairedFile, CorvidData_wrapper* wrapper,
                          int direction, unsigned flags);
  void openFileCorvidAndJpeg(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, int direction,
                             unsigned flags);
  // The answer of either cache to a superseded or abandoned request; the
  // wrapper may be null.
  void cancelCorvidAndJpeg(const QString& file, CorvidData_wrapper* wrapper);

  // Image-list entries of a raw file that count as its images (kind bit 0x1
  // or 0x4), plus one when the embedded thumbnail was unpacked.
  static int ownImageCount(const CorvidData_wrapper* wrapper);

 private:
  // What a lone file's `send` asks for: the megapixel limit of the non-RAW
  // cache's decode, or kRawCacheFile when the raw cache reads it.
  static constexpr int kRawCacheFile = INT_MIN;
  int loneImageLimit(const QFileInfo& info, const QString& file) const;
  bool sendPair(const QString& file, const QString& pairedFile, int number, unsigned flags);
  bool sendRaw(const QString& file, int number, unsigned flags, const char* missText);
  int pref(const pref_key_t& key) const;
  int clampedPref(const pref_key_t& key) const;

  bool pairedImageSkipped(bool heic, const CorvidData_wrapper* wrapper) const;
  // Once the window is closing, an answer goes back as a cancelled one
  // does, its decoded image with it: true when it was handed back.
  bool handedBackAtClose(CorvidData_wrapper* wrapper, JpegItem* item);

  const KMO_OpeningState& state_;
  KMO_ImageCachesPort& caches_;
  KMO_OpenAndDisplayPort& display_;
  KMO_RoadInterfacePort& ui_;
  KMO_ProcessingLock& lock_;
  KMO_SettingsPort& settings_;
  KMO_LogPort& log_;
};
