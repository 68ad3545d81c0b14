#pragma once
// The receivers of the decode caches' answers. A raw file with a paired
// JPEG or HEIC is either passed on alone (the paired image recorded but not
// decoded) or sent on to the non-RAW cache for the paired image; decoded
// files go to the display stage with the lock still held; a cancelled
// request, and every answer once the window is closing, hands back what it
// holds and releases the lock.
#include <QString>

#include "browse/opening/base/kmo_cache_results_port.h"
#include "browse/opening/base/kmo_image_caches_port.h"
#include "browse/opening/base/kmo_open_and_display_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_processing_lock.h"

struct KMO_OpeningState;

class KMO_CacheResults : public KMO_CacheResultsPort {
 public:
  KMO_CacheResults(const KMO_OpeningState& state, KMO_SettingsPort& settings, KMO_ImageCachesPort& caches,
                   KMO_OpenAndDisplayPort& display, KMO_ProcessingLock& lock, KMO_LogPort& log);

  void openFileCorvidOnly(const QString& file, CorvidData_wrapper* wrapper, int direction,
                          unsigned flags) override;
  void openFileJpegExists(const QString& file, const QString& pairedFile, CorvidData_wrapper* wrapper,
                          int direction, unsigned flags) override;
  void openFileCorvidAndJpeg(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item, int direction,
                             unsigned flags);
  // The answer of either cache to a superseded or abandoned request; the
  // wrapper may be null.
  void cancelCorvidAndJpeg(const QString& file, CorvidData_wrapper* wrapper);

  // Image-list entries of a raw file that count as its images (kind bit 0x1
  // or 0x4), plus one when the embedded thumbnail was unpacked.
  static int ownImageCount(const CorvidData_wrapper* wrapper);

 private:
  bool pairedImageSkipped(bool heic, const CorvidData_wrapper* wrapper) const;
  // Once the window is closing, an answer goes back as a cancelled one
  // does, its decoded image with it: true when it was handed back.
  bool handedBackAtClose(CorvidData_wrapper* wrapper, JpegItem* item);

  const KMO_OpeningState& state_;
  KMO_SettingsPort& settings_;
  KMO_ImageCachesPort& caches_;
  KMO_OpenAndDisplayPort& display_;
  KMO_ProcessingLock& lock_;
  KMO_LogPort& log_;
};
