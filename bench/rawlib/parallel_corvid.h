#pragma once
// A library object whose overridable decode loops hand their units (CRX
// planes and type-3 rows, Fujifilm strips, Panasonic C8 strips) to oneTBB
// workers, as the application's decoder does; failures are reported as the
// serial loops report them.
#include <tbb/parallel_for.h>

#include <atomic>
#include <exception>
#include <vector>

#include "rawlib/core/corvid_class.h"

namespace kmo::bench {

class ParallelCorvid : public Corvid {
 public:
  void crxLoadDecodeLoop(void* image, int plane_count) override {
    std::atomic<int> failed{0};
    tbb::parallel_for(0, plane_count, [&](int plane) {
      if (crxDecodePlane(image, (uint32_t)plane)) failed++;
    });
    for (int i = 0; i < failed.load(); i++) derror();
  }
  void crxLoadFinalizeLoopE3(void* image, int row_count) override {
    tbb::parallel_for(0, row_count, [&](int row) { crxConvertPlaneLineDf(image, row); });
  }
  void fuji_decode_loop(fuji_compressed_params* params, int count, long long* offsets, unsigned* sizes,
                        unsigned char* q_bases) override {
    const size_t stride = (size_t)(unpacker_data.fuji_line_count + 15) & ~(size_t)15;
    std::vector<std::exception_ptr> failures(count);
    tbb::parallel_for(0, count, [&](int i) {
      try {
        fuji_decode_strip(params, i, offsets[i], sizes[i], q_bases ? q_bases + stride * i : nullptr);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    });
    for (const std::exception_ptr& e : failures)
      if (e) std::rethrow_exception(e);
  }
  void pana8_decode_loop(void* param) override {
    const int count = unpacker_data.pana8.stripe_count < 5 ? unpacker_data.pana8.stripe_count : 5;
    std::atomic<int> failed{0};
    tbb::parallel_for(0, count, [&](int strip) {
      if (pana8_decode_strip(param, strip)) failed++;
    });
    if (failed.load()) throw CORVID_EXC_CORRUPT_DATA;
  }
};

}  // namespace kmo::bench
