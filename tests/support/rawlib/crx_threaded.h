#pragma once
// A library object whose CRX loops run on oneTBB worker threads: planes
// decode at once, failed planes are counted and reported after all are done,
// and type-3 rows are converted in parallel.
#include <tbb/parallel_for.h>

#include <atomic>
#include <thread>
#include <vector>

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

// The same with one plain thread per plane and per block of rows, every
// synchronisation visible to the thread sanitizer.
class PlaneThreadsCorvid : public Corvid {
 public:
  void crxLoadDecodeLoop(void* image, int plane_count) override {
    std::atomic<int> failed_planes{0};
    std::vector<std::thread> workers;
    for (int plane = 0; plane < plane_count; plane++)
      workers.emplace_back([this, image, plane, &failed_planes] {
        if (crxDecodePlane(image, (uint32_t)plane)) failed_planes++;
      });
    for (std::thread& t : workers) t.join();
    for (int i = 0; i < failed_planes.load(); i++) derror();
  }
  void crxLoadFinalizeLoopE3(void* image, int row_count) override {
    std::vector<std::thread> workers;
    for (int part = 0; part < 4; part++)
      workers.emplace_back([this, image, row_count, part] {
        for (int row = part; row < row_count; row += 4) crxConvertPlaneLineDf(image, row);
      });
    for (std::thread& t : workers) t.join();
  }
};

}  // namespace kmo::test::crx
