#pragma once
// The request a fetched file makes of the decode caches, shared by the
// primary window's road and the secondary windows' road: the raw cache, the
// non-RAW cache or both by the file's kind and the open-mode settings. A raw
// file the raw cache already holds goes straight on to the receivers; the
// receivers and the caches get back the number the request carries (the
// paging direction, or the window of a secondary request).
#include <QFileInfo>
#include <QString>

#include <climits>

#include "browse/opening/base/kmo_cache_results_port.h"
#include "browse/opening/base/kmo_image_caches_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_key_t.h"

class KMO_CacheRequest {
 public:
  struct Ports {
    KMO_ImageCachesPort& caches;
    KMO_CacheResultsPort& results;
    KMO_RoadInterfacePort& ui;
    KMO_SettingsPort& settings;
    KMO_LogPort& log;
  };

  explicit KMO_CacheRequest(const Ports& ports) : ports_(ports) {}

  // True when a decode request went to a cache (its answer comes later);
  // false when the raw cache held the decoded file and the receivers have
  // already been called with it.
  bool send(const QFileInfo& info, const QString& file, const QString& pairedFile, int number, unsigned flags);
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

 private:
  // What a lone file's `send` asks for: the megapixel limit of the non-RAW
  // cache's decode, or kRawCacheFile when the raw cache reads it.
  static constexpr int kRawCacheFile = INT_MIN;
  int loneImageLimit(const QFileInfo& info, const QString& file) const;
  bool sendPair(const QString& file, const QString& pairedFile, int number, unsigned flags);
  bool sendRaw(const QString& file, int number, unsigned flags, const char* missText);
  int pref(const pref_key_t& key) const;
  int clampedPref(const pref_key_t& key) const;

  Ports ports_;
};
