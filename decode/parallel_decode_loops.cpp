#include "decode/parallel_decode_loops.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>

#include <QThread>
#include <algorithm>
#include <atomic>

namespace {

// body(i) for every i of [0, n) with grain 1, in a task group of its own so
// that a failure cancels only this loop.
template <typename Body>
void forEachUnit(int n, const Body& body) {
  tbb::task_group_context context;
  tbb::parallel_for(
      tbb::blocked_range<int>(0, n, 1),
      [&](const tbb::blocked_range<int>& units) {
        for (int i = units.begin(); i != units.end(); ++i) body(i);
      },
      tbb::auto_partitioner(), context);
}

}  // namespace

int idealDecodeThreads() { return QThread::idealThreadCount(); }

void parallelCrxDecodeLoop(Corvid& corvid, void* image, int nPlanes) {
  if (nPlanes <= 0) return;
  std::atomic<int> failedPlanes{0};
  forEachUnit(nPlanes, [&](int plane) {
    if (corvid.crxDecodePlane(image, (uint32_t)plane)) failedPlanes++;
  });
  if (failedPlanes.load() > 0) corvid.derror();
}

void parallelFujiDecodeLoop(Corvid& corvid, fuji_compressed_params* params, int count, long long* offsets,
                            unsigned* sizes, unsigned char* q_bases, int threads) {
  if (threads < 2) {
    corvid.Corvid::fuji_decode_loop(params, count, offsets, sizes, q_bases);
    return;
  }
  if (count <= 0) return;
  const size_t stride = ((size_t)corvid.unpacker_data.fuji_line_count + 15) & ~(size_t)15;
  forEachUnit(count, [&](int strip) {
    corvid.fuji_decode_strip(params, strip, offsets[strip], sizes[strip],
                             q_bases ? q_bases + stride * strip : nullptr);
  });
}

void parallelPana8DecodeLoop(Corvid& corvid, void* params, int threads) {
  const int count = std::min<int>(corvid.unpacker_data.pana8.stripe_count, 5);
  if (count <= 0 || threads < 2) {
    corvid.Corvid::pana8_decode_loop(params);
    return;
  }
  std::atomic<int> failedStrips{0};
  forEachUnit(count, [&](int strip) {
    if (corvid.pana8_decode_strip(params, strip)) failedStrips++;
  });
  if (failedStrips.load() > 0) throw CORVID_EXC_CORRUPT_DATA;
}
