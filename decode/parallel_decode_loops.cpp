#include "decode/parallel_decode_loops.h"

// oneTBB's headers come before Qt's, whose emit macro they would meet.
#include "processing/base/slice_loops.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <climits>

#include "rawlib/core/errors.h"
#include "rawlib/decoders/scratch.h"

namespace {

// body(i) for every i of [0, n) on oneTBB workers with grain 1, in a task
// group of its own so that a failure cancels only this loop. The slice
// loop states the hand-overs between the caller and the units for the
// thread sanitizer, which cannot see them inside oneTBB.
template <typename Body>
void forEachUnit(int n, const Body& body) {
  kmo_forEachSlice(n, true, body);
}

}  // namespace

int idealDecodeThreads() {
  return QThread::idealThreadCount();
}

void parallelCrxDecodeLoop(Corvid& corvid, void* image, int nPlanes, int threads) {
  if (nPlanes <= 0) return;
  // Each plane as one unit, or, where the threads outnumber the planes, as
  // runs of its tiles: a camera's image of two tile columns decodes as
  // twice as many units.
  const int parts = corvid.crxPlaneParts(image, threads);
  forEachUnit(nPlanes * parts, [&](int unit) {
    corvid.crxDecodePlanePart(image, (uint32_t)(unit % nPlanes), unit / nPlanes, parts);
  });
  bool failed = false;
  for (int plane = 0; plane < nPlanes; plane++)
    if (corvid.crxEndPlaneParts(image, (uint32_t)plane, parts)) failed = true;
  if (failed) corvid.derror("CRX: plane cannot be decoded");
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
  // The first failed strip, as the serial loop would meet it.
  std::atomic<int> firstFailed{INT_MAX};
  forEachUnit(count, [&](int strip) {
    if (!corvid.pana8_decode_strip(params, strip)) return;
    int seen = firstFailed.load();
    while (strip < seen && !firstFailed.compare_exchange_weak(seen, strip)) {
    }
  });
  const int strip = firstFailed.load();
  if (strip == INT_MAX) return;
  const corvid_error_reason_t& r = corvid.decoder_scratch->pana8_strip_failure[strip];
  corvid_fail(CORVID_EXC_CORRUPT_DATA, r.offset, "Panasonic C8 strip %d: %s", strip,
              r.empty() ? "cannot be decoded" : r.text);
}
