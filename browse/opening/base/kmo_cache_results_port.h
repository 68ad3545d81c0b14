#pragma once
// The receivers of the decode caches' answers, as the dispatch stage calls
// them directly when the raw cache already holds the decoded file.
#include <QString>

class CorvidData_wrapper;

class KMO_CacheResultsPort {
 public:
  virtual ~KMO_CacheResultsPort() = default;
  virtual void openFileCorvidOnly(const QString& file, CorvidData_wrapper* wrapper, int direction,
                                  unsigned flags) = 0;
  virtual void openFileJpegExists(const QString& file, const QString& pairedFile, CorvidData_wrapper* wrapper,
                                  int direction, unsigned flags) = 0;
};
