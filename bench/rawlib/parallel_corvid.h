#pragma once
// A library object whose overridable decode loops (CRX planes, Fujifilm
// strips, Panasonic C8 strips) are the application's parallel ones, and
// whose DNG loaders decode independent tiles on every thread.
#include "decode/parallel_decode_loops.h"

namespace kmo::bench {

class ParallelCorvid : public Corvid {
 public:
  ParallelCorvid() { imgdata.options.dng_tile_threads = (unsigned)idealDecodeThreads(); }
  void crxLoadDecodeLoop(void* image, int plane_count) override {
    parallelCrxDecodeLoop(*this, image, plane_count);
  }
  void fuji_decode_loop(fuji_compressed_params* params, int count, long long* offsets, unsigned* sizes,
                        unsigned char* q_bases) override {
    parallelFujiDecodeLoop(*this, params, count, offsets, sizes, q_bases);
  }
  void pana8_decode_loop(void* param) override { parallelPana8DecodeLoop(*this, param); }
};

}  // namespace kmo::bench
