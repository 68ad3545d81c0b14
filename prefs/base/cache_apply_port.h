#pragma once
// What the cache, prefetch and decoder-option apply blocks need of the
// running program: the metadata cache's limits and the two image caches.
#include <QtGlobal>

class KMO_CacheApplyPort {
 public:
  virtual ~KMO_CacheApplyPort() = default;

  virtual void setThumbnailBudgetKB(int kib) = 0;
  virtual void setMetadataEntryLimit(int entries) = 0;

  // Installed memory in MiB.
  virtual qint64 systemMemoryMiB() = 0;
  virtual void setRawCacheSize(int count) = 0;
  virtual void setRawThreading(int parallel) = 0;
  virtual void setJpegCacheSize(int count) = 0;
  virtual void setJpegThreading(int parallel) = 0;

  // The raw-image cache's decoder option bits; setting them reaches every
  // decoder object of the cache.
  virtual quint32 rawOptionWord() = 0;
  virtual void setRawOptionWord(quint32 bits) = 0;
  // Whether the preferences may switch raw decoding off.
  virtual bool disableRawAllowed() = 0;
  virtual void setInternalJpegOpenMode(bool on) = 0;
};
