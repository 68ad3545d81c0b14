/*
 * Receives decoded files from the caches and moves each one to its next stage. A raw file with a
 * paired image is either displayed alone or sent, still holding its wrapper, to the non-RAW cache.
 * Its later answer with both parts goes to the display stage. Closing and cancelling share one way
 * out, which unlocks the wrapper and then releases the processing lock.
 */
#include "browse/opening/base/kmo_cache_results.h"

#include <QFileInfo>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/road_settings.h"
#include "decode/corvid_data_wrapper.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_keys.h"

KMO_CacheResults::KMO_CacheResults(const KMO_OpeningState& state, KMO_SettingsPort& settings,
                                   KMO_ImageCachesPort& caches, KMO_OpenAndDisplayPort& display,
                                   KMO_ProcessingLock& lock, KMO_LogPort& log)
    : state_(state), settings_(settings), caches_(caches), display_(display), lock_(lock), log_(log) {}

bool KMO_CacheResults::handedBackAtClose(CorvidData_wrapper* wrapper, JpegItem* item) {
  if (!state_.closing) return false;
  // The decoded image has to be unlocked here, as the cancel path below takes no image.
  if (item) caches_.unlockJpeg(item);
  cancelCorvidAndJpeg(QString(), wrapper);
  return true;
}

void KMO_CacheResults::openFileCorvidOnly(const QString& file, CorvidData_wrapper* wrapper, int direction,
                                          unsigned flags) {
  if (handedBackAtClose(wrapper, nullptr)) return;
  log_.debug(QStringLiteral("No external JPEG for ") + file);
  display_.openFileAndDisplay(file, wrapper, nullptr, direction, flags);
}

void KMO_CacheResults::openFileCorvidAndJpeg(const QString& file, CorvidData_wrapper* wrapper, JpegItem* item,
                                             int direction, unsigned flags) {
  if (handedBackAtClose(wrapper, item)) return;
  display_.openFileAndDisplay(file, wrapper, item, direction, flags);
}

// Entries of kinds 0x1, 0x2 and 0x4 plus an unpacked thumbnail give 3: the mask 0x5 lets the first
// and third through, and the thumbnail adds one. A null wrapper gives 0.
int KMO_CacheResults::ownImageCount(const CorvidData_wrapper* wrapper) {
  if (!wrapper) return 0;
  int count = 0;
  for (const auto& source : wrapper->imageSources)
    if (source.first & 0x5) ++count;
  if (wrapper->imgdata.thumbnail.format != 0) ++count;
  return count;
}

// Neither branch can be true for a null wrapper: the HEIC count is then 0, and the JPEG test
// checks the pointer. The caller appends to the image list on that ground.
bool KMO_CacheResults::pairedImageSkipped(bool heic, const CorvidData_wrapper* wrapper) const {
  if (heic)
    return kmo_roadSetting(settings_, pref_key::HEICExternalOpenMode) < 1 && ownImageCount(wrapper) > 0;
  return kmo_roadSetting(settings_, pref_key::ExternalJpegOpenMode) < 1 && wrapper &&
         !wrapper->imageSources.isEmpty();
}

void KMO_CacheResults::openFileJpegExists(const QString& file, const QString& pairedFile,
                                          CorvidData_wrapper* wrapper, int direction, unsigned flags) {
  if (handedBackAtClose(wrapper, nullptr)) return;
  const bool heic = file_type_detector::isHEIC(QFileInfo(pairedFile));
  if (pairedImageSkipped(heic, wrapper)) {
    // The processor offers the paired image on demand.
    wrapper->imageSources.append(qMakePair(qint32(IMAGE_SOURCE_EXTERNAL), pairedFile));
    log_.debug(QStringLiteral("External JPEG/HEIC for %1 exists, skipping it due to settings").arg(file));
    display_.openFileAndDisplay(file, wrapper, nullptr, direction, flags);
    return;
  }
  // Mode 3 of the setting for the paired kind brings in a megapixel limit; otherwise -1 is sent.
  int limit = -1;
  if (heic && kmo_roadSetting(settings_, pref_key::HEICExternalOpenMode) == 3)
    limit = kmo_roadSettingClamped(settings_, pref_key::MaxHEICMpix);
  if (!heic && kmo_roadSetting(settings_, pref_key::ExternalJpegOpenMode) == 3)
    limit = kmo_roadSettingClamped(settings_, pref_key::MaxJPEGMpix);
  log_.debug(QStringLiteral("Query JPEG cache for ") + pairedFile);
  caches_.openJpegFile(file, pairedFile, wrapper, direction, limit, flags);
}

void KMO_CacheResults::cancelCorvidAndJpeg(const QString& file, CorvidData_wrapper* wrapper) {
  Q_UNUSED(file);
  // A request cancelled without a wrapper still has to release the processing lock, so the null
  // test covers the unlock alone.
  if (wrapper) caches_.unlockRaw(wrapper, QStringLiteral("Processing cancelled, return from JPEG processor"));
  lock_.clearProcessingLocks_ex(true, true, false);
}
