#pragma once
// Starting the caches and steering the metadata decoder before a file is
// opened.
#include <QString>

class KMO_CacheControlPort {
 public:
  virtual ~KMO_CacheControlPort() = default;
  virtual void startAllCaches() = 0;
  // Sizes the metadata decoder's threads for the volume of `path`.
  virtual void setMDFetcherThreads(const QString& path) = 0;
  // Pauses the thumbnail fetcher (the metadata decoder's pause flag) until
  // the processing lock is released.
  virtual void pauseThumbnailFetcher() = 0;
};
