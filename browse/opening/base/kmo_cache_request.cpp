/*
 * Turns a fetched file into a request to the raw or the non-RAW cache, or into a prefetch of the
 * same decode. The choice rests on loneImageLimit, which send and both prefetch methods share, so
 * that a decode started early matches the one requested later. When a fast lookup finds the raw
 * file already decoded, the result goes to the results port within the call to send, before it
 * returns.
 */
#include "browse/opening/base/kmo_cache_request.h"

#include "browse/opening/base/kmo_log_line.h"
#include "browse/opening/base/open_request_flags.h"
#include "browse/opening/base/road_settings.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_keys.h"

int KMO_CacheRequest::pref(const pref_key_t& key) const {
  return kmo_roadSetting(ports_.settings, key);
}

int KMO_CacheRequest::clampedPref(const pref_key_t& key) const {
  return kmo_roadSettingClamped(ports_.settings, key);
}

// The pair condition matters in mode 3 alone: in any other mode of InternalJpegOpenMode both kinds
// of request get -1, whatever DisableIntJpegIfExtJpeg says.
int KMO_CacheRequest::rawPreviewLimit(bool paired) const {
  const bool onPrefetch = pref(pref_key::InternalJpegOpenMode) == 3;
  const bool wanted = paired ? onPrefetch && pref(pref_key::DisableIntJpegIfExtJpeg) < 1 : onPrefetch;
  return wanted ? clampedPref(pref_key::MaxJPEGMpix) : -1;
}

// One number carries two answers: INT_MIN selects the raw cache, and anything else is a limit for
// the non-RAW cache, -1 included. Callers must compare with kRawCacheFile before using the value
// as a limit.
int KMO_CacheRequest::loneImageLimit(const QFileInfo& info, const QString& file) const {
  if (file_type_detector::isJPGorJPEG(info)) {
    if (pref(pref_key::TryJPEGRawDecode) >= 1 && ports_.ui.isRaw(file, 2)) return kRawCacheFile;
    return pref(pref_key::AloneJpegOpenMode) >= 1 ? clampedPref(pref_key::MaxJPEGMpix) : -1;
  }
  if (file_type_detector::isPNG(info)) return clampedPref(pref_key::MaxPNGMpix);
  if (file_type_detector::isHEIC(info)) return clampedPref(pref_key::MaxHEICMpix);
  // A TIFF that isRaw accepts under the clamped TIFFSupportMode falls through to the raw cache,
  // like the kinds not tested above.
  if (file_type_detector::isTIForTIFF(info) && !ports_.ui.isRaw(file, clampedPref(pref_key::TIFFSupportMode)))
    return clampedPref(pref_key::MaxTIFFMpix);
  return kRawCacheFile;
}

bool KMO_CacheRequest::decodeAhead(const QFileInfo& info, const QString& file, const QString& pairedFile,
                                   unsigned flags) {
  if (flags & open_flags::RedecodeRequest) return false;
  const bool paired = !pairedFile.isEmpty();
  // The raw file of a pair, and a lone file by the kinds `send` tells apart:
  // a lone image in the non-RAW cache with the limit its opening asks, when
  // it has one (without, the opening decodes nothing there ahead of time).
  if (!paired) {
    const int limit = loneImageLimit(info, file);
    if (limit != kRawCacheFile) {
      if (limit > 0) ports_.caches.prefetchImageFile(file, limit);
      return false;
    }
  }
  ports_.caches.prefetchRawFile(file, rawPreviewLimit(paired));
  // A pair gives false although its raw decode has just been started.
  return !paired;
}

void KMO_CacheRequest::decodeStartupAhead(const QFileInfo& info, const QString& file) {
  const int limit = loneImageLimit(info, file);
  if (limit == kRawCacheFile) ports_.caches.prefetchRawFile(file, rawPreviewLimit(false));
  else ports_.caches.prefetchImageFile(file, limit);
}

// File kinds are tested in the order JPEG, PNG, HEIC, TIFF; anything else
// is a raw file.
bool KMO_CacheRequest::send(const QFileInfo& info, const QString& file, const QString& pairedFile, int number,
                            unsigned flags) {
  KMO_ImageCachesPort& caches = ports_.caches;
  // A paired file settles the route before the kind of the main file is looked at, so
  // loneImageLimit is not consulted for pairs.
  if (!pairedFile.isEmpty()) return sendPair(file, pairedFile, number, flags);
  const int limit = loneImageLimit(info, file);
  const bool jpeg = file_type_detector::isJPGorJPEG(info);
  if (limit != kRawCacheFile) {
    if (jpeg) ports_.log.debug(KMO_LogLine() << "Query JPEG cache for" << file);
    // With no raw file involved, the same path fills both file arguments and the wrapper is null.
    caches.openJpegFile(file, file, nullptr, number, limit, flags);
    return true;
  }
  if (jpeg) {
    ports_.log.debug(KMO_LogLine() << "Opening JPG as raw for" << file);
    caches.openRawFile(file, QString(), number, rawPreviewLimit(false), flags);
    return true;
  }
  if (file_type_detector::isTIForTIFF(info))
    return sendRaw(file, number, flags, "Calling Corvid with single TIFF file:");
  return sendRaw(file, number, flags, "Calling Corvid with single file:");
}

bool KMO_CacheRequest::sendPair(const QString& file, const QString& pairedFile, int number, unsigned flags) {
  if (CorvidData_wrapper* wrapper = ports_.caches.fastLookup(file, flags)) {
    ports_.log.debug(KMO_LogLine() << "Corvid cache: fast lookup succeeded for" << file
                                   << "+JPEG, going the faster way");
    // The receiver runs inside this call, so its effects have already happened when send returns
    // false.
    ports_.results.openFileJpegExists(file, pairedFile, wrapper, number, flags);
    return false;
  }
  ports_.log.debug(KMO_LogLine() << "Calling Corvid with two files:" << file << pairedFile);
  ports_.caches.openRawFile(file, pairedFile, number, rawPreviewLimit(true), flags);
  return true;
}

bool KMO_CacheRequest::sendRaw(const QString& file, int number, unsigned flags, const char* missText) {
  if (CorvidData_wrapper* wrapper = ports_.caches.fastLookup(file, flags)) {
    ports_.log.debug(KMO_LogLine() << "Corvid cache: fast lookup succeeded for" << file
                                   << ", going the faster way");
    ports_.results.openFileCorvidOnly(file, wrapper, number, flags);
    return false;
  }
  ports_.log.debug(KMO_LogLine() << missText << file);
  ports_.caches.openRawFile(file, QString(), number, rawPreviewLimit(false), flags);
  return true;
}
