#pragma once
// The cache receivers as the dispatch stage calls them on a fast-path hit.
#include <QStringList>

#include "browse/opening/base/kmo_cache_results_port.h"

namespace kmo::test {

class FakeCacheResults : public KMO_CacheResultsPort {
 public:
  void openFileCorvidOnly(const QString& file, CorvidData_wrapper*, int, unsigned) override {
    calls << "CorvidOnly " + file;
  }
  void openFileJpegExists(const QString& file, const QString& pairedFile, CorvidData_wrapper*, int,
                          unsigned) override {
    calls << "JpegExists " + file + " " + pairedFile;
  }
  QStringList calls;
};

}  // namespace kmo::test
