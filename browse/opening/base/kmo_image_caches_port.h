#pragma once
// The two decode caches as the opening road reaches them: the raw cache's
// non-blocking lookup and queued decode request, the non-RAW cache's
// request, and the hand-back of the entries a display held locked.
#include <QString>

class CorvidData_wrapper;
struct JpegItem;

class KMO_ImageCachesPort {
 public:
  virtual ~KMO_ImageCachesPort() = default;
  // The raw cache's finished decode of the file, now locked for the caller;
  // null when it is not held, still decoding, or `flags` asks a reload.
  virtual CorvidData_wrapper* fastLookup(const QString& path, unsigned flags) = 0;
  // A decode request to the raw cache (queued): it answers later with the
  // file, the file with its paired image, a cancellation or "busy".
  virtual void openRawFile(const QString& file, const QString& pairedFile, int direction, int previewLimit,
                           unsigned flags) = 0;
  // A decode the raw cache starts at once without answering; a request for
  // the same file that follows takes it over, finished or still running.
  virtual void prefetchRawFile(const QString& file, int previewLimit) = 0;
  // A decode request to the non-RAW cache: it answers later with the image
  // (and the wrapper passed in) or a cancellation.
  virtual void openJpegFile(const QString& file, const QString& imageFile, CorvidData_wrapper* wrapper,
                            int direction, int limit, unsigned flags) = 0;
  // A decode of the file about to be shown that the non-RAW cache starts on
  // a reader without answering, as a display request decodes; a request
  // for the same file that follows takes it over, finished or still
  // running.
  virtual void prefetchImageFile(const QString& file, int limit) = 0;
  // Hand a locked entry back to its cache.
  virtual void unlockRaw(CorvidData_wrapper* wrapper, const QString& reason) = 0;
  virtual void unlockJpeg(JpegItem* item) = 0;
};
