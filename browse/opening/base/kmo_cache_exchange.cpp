/*
 * Chooses a decode cache for a fetched file, sends the request there and passes the decoded result
 * to the display stage. A request enters through send, which works out a limit from the file kind
 * and the settings, then asks a cache or, on a fast lookup hit, calls the receiver methods
 * directly. A raw file with a paired image can take two steps, raw cache then non-RAW cache, with
 * the wrapper carried along. The three openFile methods test the closing flag before anything
 * else.
 */
#include "browse/opening/base/kmo_cache_exchange.h"

#include "browse/opening/base/kmo_log_line.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/open_request_flags.h"
#include "browse/opening/base/road_settings.h"
#include "decode/corvid_data_wrapper.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_keys.h"

KMO_CacheExchange::KMO_CacheExchange(const KMO_OpeningState& state, const Ports& ports)
    : state_(state),
      caches_(ports.caches),
      display_(ports.display),
      ui_(ports.ui),
      lock_(ports.lock),
      settings_(ports.settings),
      log_(ports.log) {}

int KMO_CacheExchange::pref(const pref_key_t& key) const {
  return kmo_roadSetting(settings_, key);
}

int KMO_CacheExchange::clampedPref(const pref_key_t& key) const {
  return kmo_roadSettingClamped(settings_, key);
}

// Here -1 means that no preview is asked for. With InternalJpegOpenMode at 3 and
// DisableIntJpegIfExtJpeg at 1, a lone raw file gets the clamped MaxJPEGMpix but the raw file of a
// pair gets -1.
int KMO_CacheExchange::rawPreviewLimit(bool paired) const {
  const bool onPrefetch = pref(pref_key::InternalJpegOpenMode) == 3;
  const bool wanted = paired ? onPrefetch && pref(pref_key::DisableIntJpegIfExtJpeg) < 1 : onPrefetch;
  return wanted ? clampedPref(pref_key::MaxJPEGMpix) : -1;
}

int KMO_CacheExchange::loneImageLimit(const QFileInfo& info, const QString& file) const {
  if (file_type_detector::isJPGorJPEG(info)) {
    // The raw test comes first, so a JPEG accepted as raw ignores AloneJpegOpenMode. For the
    // others a mode below 1 gives -1, which still means the non-RAW cache: the raw cache is marked
    // by INT_MIN, not by any negative number.
    if (pref(pref_key::TryJPEGRawDecode) >= 1 && ui_.isRaw(file, 2)) return kRawCacheFile;
    return pref(pref_key::AloneJpegOpenMode) >= 1 ? clampedPref(pref_key::MaxJPEGMpix) : -1;
  }
  if (file_type_detector::isPNG(info)) return clampedPref(pref_key::MaxPNGMpix);
  if (file_type_detector::isHEIC(info)) return clampedPref(pref_key::MaxHEICMpix);
  if (file_type_detector::isTIForTIFF(info) && !ui_.isRaw(file, clampedPref(pref_key::TIFFSupportMode)))
    return clampedPref(pref_key::MaxTIFFMpix);
  return kRawCacheFile;
}

bool KMO_CacheExchange::decodeAhead(const QFileInfo& info, const QString& file, const QString& pairedFile,
                                    unsigned flags) {
  if (flags & open_flags::RedecodeRequest) return false;
  const bool paired = !pairedFile.isEmpty();
  // The raw file of a pair, and a lone file by the kinds `send` tells apart:
  // a lone image in the non-RAW cache with the limit its opening asks, when
  // it has one (without, the opening decodes nothing there ahead of time).
  if (!paired) {
    const int limit = loneImageLimit(info, file);
    if (limit != kRawCacheFile) {
      // A limit of -1 or 0 starts nothing; the result is false either way, as no raw decode began.
      if (limit > 0) caches_.prefetchImageFile(file, limit);
      return false;
    }
  }
  caches_.prefetchRawFile(file, rawPreviewLimit(paired));
  return !paired;
}

// Unlike decodeAhead, this passes a limit of -1 on: with AloneJpegOpenMode at 0, a JPEG not read
// as raw is still prefetched, with -1 as its limit.
void KMO_CacheExchange::decodeStartupAhead(const QFileInfo& info, const QString& file) {
  const int limit = loneImageLimit(info, file);
  if (limit == kRawCacheFile)
    caches_.prefetchRawFile(file, rawPreviewLimit(false));
  else
    caches_.prefetchImageFile(file, limit);
}

// File kinds are tested in the order JPEG, PNG, HEIC, TIFF; anything else
// is a raw file.
bool KMO_CacheExchange::send(const QFileInfo& info, const QString& file, const QString& pairedFile,
                             int number, unsigned flags) {
  if (!pairedFile.isEmpty()) return sendPair(file, pairedFile, number, flags);
  const int limit = loneImageLimit(info, file);
  const bool jpeg = file_type_detector::isJPGorJPEG(info);
  if (limit != kRawCacheFile) {
    if (jpeg) log_.debug(KMO_LogLine() << "Query JPEG cache for" << file);
    caches_.openJpegFile(file, file, nullptr, number, limit, flags);
    return true;
  }
  if (jpeg) {
    log_.debug(KMO_LogLine() << "Opening JPG as raw for" << file);
    // No fast lookup is made for a JPEG read as raw, so this branch has one result, true.
    caches_.openRawFile(file, QString(), number, rawPreviewLimit(false), flags);
    return true;
  }
  if (file_type_detector::isTIForTIFF(info))
    return sendRaw(file, number, flags, "Calling Corvid with single TIFF file:");
  return sendRaw(file, number, flags, "Calling Corvid with single file:");
}

bool KMO_CacheExchange::sendPair(const QString& file, const QString& pairedFile, int number, unsigned flags) {
  if (CorvidData_wrapper* wrapper = caches_.fastLookup(file, flags)) {
    log_.debug(KMO_LogLine() << "Corvid cache: fast lookup succeeded for" << file
                             << "+JPEG, going the faster way");
    // This receiver may itself ask the non-RAW cache for the paired image, so false means that the
    // raw half was answered, not that the file has reached the display.
    openFileJpegExists(file, pairedFile, wrapper, number, flags);
    return false;
  }
  log_.debug(KMO_LogLine() << "Calling Corvid with two files:" << file << pairedFile);
  caches_.openRawFile(file, pairedFile, number, rawPreviewLimit(true), flags);
  return true;
}

bool KMO_CacheExchange::sendRaw(const QString& file, int number, unsigned flags, const char* missText) {
  if (CorvidData_wrapper* wrapper = caches_.fastLookup(file, flags)) {
    log_.debug(KMO_LogLine() << "Corvid cache: fast lookup succeeded for" << file
                             << ", going the faster way");
    openFileCorvidOnly(file, wrapper, number, flags);
    return false;
  }
  log_.debug(KMO_LogLine() << missText << file);
  caches_.openRawFile(file, QString(), number, rawPreviewLimit(false), flags);
  return true;
}

// The answers, from the caches (on the GUI thread) or from `send`.

bool KMO_CacheExchange::handedBackAtClose(CorvidData_wrapper* wrapper, JpegItem* item) {
  // On true the caller must return at once, because the wrapper and the image have been unlocked
  // and the processing lock released. The image is unlocked here since cancelCorvidAndJpeg deals
  // with the wrapper alone.
  if (!state_.closing) return false;
  if (item) caches_.unlockJpeg(item);
  cancelCorvidAndJpeg(QString(), wrapper);
  return true;
}

void KMO_CacheExchange::openFileCorvidOnly(const QString& file, CorvidData_wrapper* wrapper, int direction,
                                           unsigned flags) {
  if (handedBackAtClose(wrapper, nullptr)) return;
  log_.debug(QStringLiteral("No external JPEG for ") + file);
  display_.openFileAndDisplay(file, wrapper, nullptr, direction, flags);
}

void KMO_CacheExchange::openFileCorvidAndJpeg(const QString& file, CorvidData_wrapper* wrapper,
                                              JpegItem* item, int direction, unsigned flags) {
  if (handedBackAtClose(wrapper, item)) return;
  display_.openFileAndDisplay(file, wrapper, item, direction, flags);
}

int KMO_CacheExchange::ownImageCount(const CorvidData_wrapper* wrapper) {
  if (!wrapper) return 0;
  int count = 0;
  for (const auto& source : wrapper->imageSources)
    if (source.first & 0x5) ++count;
  if (wrapper->imgdata.thumbnail.format != 0) ++count;
  return count;
}

// The two kinds use different tests: a HEIC needs a counted image in the raw file, a JPEG just
// needs a non-empty image list. With both modes at 0, one entry of kind 0x2 and no thumbnail, the
// HEIC is requested but the JPEG is skipped. True implies a non-null wrapper, which the append in
// openFileJpegExists depends on.
bool KMO_CacheExchange::pairedImageSkipped(bool heic, const CorvidData_wrapper* wrapper) const {
  if (heic) return pref(pref_key::HEICExternalOpenMode) < 1 && ownImageCount(wrapper) > 0;
  return pref(pref_key::ExternalJpegOpenMode) < 1 && wrapper && !wrapper->imageSources.isEmpty();
}

void KMO_CacheExchange::openFileJpegExists(const QString& file, const QString& pairedFile,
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
  // A paired image that was not skipped is requested in the other modes too, then with -1 as its
  // limit.
  int limit = -1;
  if (heic && pref(pref_key::HEICExternalOpenMode) == 3) limit = clampedPref(pref_key::MaxHEICMpix);
  if (!heic && pref(pref_key::ExternalJpegOpenMode) == 3) limit = clampedPref(pref_key::MaxJPEGMpix);
  log_.debug(QStringLiteral("Query JPEG cache for ") + pairedFile);
  caches_.openJpegFile(file, pairedFile, wrapper, direction, limit, flags);
}

// The wrapper goes back before the lock is released; with a null wrapper, releasing the lock is
// the whole job.
void KMO_CacheExchange::cancelCorvidAndJpeg(const QString& file, CorvidData_wrapper* wrapper) {
  Q_UNUSED(file);
  if (wrapper) caches_.unlockRaw(wrapper, QStringLiteral("Processing cancelled, return from JPEG processor"));
  lock_.clearProcessingLocks_ex(true, true, false);
}
