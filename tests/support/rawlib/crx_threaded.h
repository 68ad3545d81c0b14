#pragma once
// A library object whose CRX loops run on oneTBB worker threads: planes
// decode at once, failed planes are counted and reported after all are done,
// and type-3 rows are converted in parallel.
#include <tbb/parallel_for.h>

#include <atomic>

#include "rawlib/core/corvid_class.h"

namespace kmo::test::crx {

class ThreadedCorvid : public Corvid {
 public:
  void crxLoadDecodeLoop(void* image, int plane_count) override {
    std::atomic<int> failed_planes{0};
    tbb::parallel_for(0, plane_count, [&](int plane) {
      if (crxDecodePlane(image, (uint32_t)plane)) failed_planes++;
    });
    for (int i = 0; i < failed_planes.load(); i++) derror();
  }
  void crxLoadFinalizeLoopE3(void* image, int row_count) override {
    tbb::parallel_for(0, row_count, [&](int row) { crxConvertPlaneLineDf(image, row); });
  }
};

}  // namespace kmo::test::crx
