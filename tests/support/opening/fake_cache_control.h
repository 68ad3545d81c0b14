#pragma once
// Cache start and metadata-decoder steering as recorded calls.
#include "browse/opening/base/kmo_cache_control_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeCacheControl : public KMO_CacheControlPort, public FakeCalls {
 public:
  void startAllCaches() override { note("startAllCaches"); }
  void setMDFetcherThreads(const QString& path) override { note("setMDFetcherThreads " + path); }
  void pauseThumbnailFetcher() override { note("pauseThumbnailFetcher"); }
};

}  // namespace kmo::test
