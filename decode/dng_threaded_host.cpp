/*
 * Runs a task over an area in parallel, one rectangle of tiles per thread. PerformAreaTask asks
 * the task for its tile size, lets areaTaskGrid lay out no more rectangles than the thread count
 * allows, and brackets the work between the task's Start and Finish. Finish is reached only when
 * no part failed.
 */
#include "decode/dng_threaded_host.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include "decode/area_thread.h"

using corvid_dng::dng_area_task;
using corvid_dng::dng_error_unknown;
using corvid_dng::dng_point;
using corvid_dng::dng_rect;

namespace {

// Rounds up without forming a + b - 1, which could overflow; ceilDiv(10, 4) is 3.
uint32_t ceilDiv(uint32_t a, uint32_t b) { return a / b + (a % b != 0); }

}  // namespace

std::vector<dng_rect> areaTaskGrid(const dng_rect& area, const dng_point& tileSize, uint32_t limit) {
  if (tileSize.v < 1 || tileSize.h < 1) corvid_dng::Throw_dng_error(dng_error_unknown, "Empty tile size");
  limit = std::max<uint32_t>(limit, 1);
  const uint32_t height = area.H(), width = area.W();
  const uint32_t vTiles = ceilDiv(height, (uint32_t)tileSize.v), hTiles = ceilDiv(width, (uint32_t)tileSize.h);
  uint32_t vPer = 1, hPer = 1;
  // Each step enlarges the direction with more steps left, and a tie widens: 4 by 4 tiles with
  // limit 4 go from 16 rectangles to 8 (hPer 2), then to 4 (vPer 2).
  while ((uint64_t)ceilDiv(vTiles, vPer) * ceilDiv(hTiles, hPer) > limit) {
    if (vTiles / vPer > hTiles / hPer)
      vPer++;
    else
      hPer++;
  }
  const uint64_t threadV = (uint64_t)vPer * (uint32_t)tileSize.v, threadH = (uint64_t)hPer * (uint32_t)tileSize.h;
  if (threadV > (uint64_t)INT32_MAX || threadH > (uint64_t)INT32_MAX)
    corvid_dng::Throw_dng_error(dng_error_unknown, "Overflow computing thread area");
  std::vector<dng_rect> rects;
  int32_t top = area.t;
  for (uint32_t row = 0; row < vTiles; row += vPer) {
    const int32_t bottom = (int32_t)std::min<int64_t>((int64_t)top + (int64_t)threadV, area.b);
    int32_t left = area.l;
    for (uint32_t col = 0; col < hTiles; col += hPer) {
      const int32_t right = (int32_t)std::min<int64_t>((int64_t)left + (int64_t)threadH, area.r);
      rects.emplace_back(top, left, bottom, right);
      // The step is added only when another column follows, so an area ending near INT32_MAX does
      // not throw after its last rectangle.
      if (col + hPer < hTiles) left = corvid_dng::SafeInt32Add(left, (int32_t)threadH, "Overflow in dng_rect constructor");
    }
    if (row + vPer < vTiles) top = corvid_dng::SafeInt32Add(top, (int32_t)threadV, "Overflow in dng_rect constructor");
  }
  return rects;
}

uint32_t dng_threaded_host::PerformAreaTaskThreads() {
  return (uint32_t)std::clamp<int32_t>(threadCount, 1, kMaxThreads);
}

bool dng_threaded_host::startThread(areaThread& thread) { return thread.start(); }

void dng_threaded_host::PerformAreaTask(dng_area_task& task, const dng_rect& area,
                                        corvid_dng::dng_area_task_progress*) {
  const dng_point tile = task.FindTileSize(area);
  const uint32_t count = std::max<uint32_t>(1, std::min(PerformAreaTaskThreads(), task.MaxThreads()));
  const std::vector<dng_rect> rects = areaTaskGrid(area, tile, count);
  std::array<std::unique_ptr<areaThread>, kMaxThreads> threads;
  if (rects.size() > threads.size()) corvid_dng::Throw_dng_error(dng_error_unknown, "Too many area threads");
  task.Start(count, area, tile, Sniffer());

  std::exception_ptr failure;  // of a part run on this thread
  // A failure stops further launches, but the threads already started still have to be joined
  // below.
  for (size_t i = 0; i < rects.size() && !failure; i++) {
    threads[i] = std::make_unique<areaThread>(task, (uint32_t)i, rects[i], tile, Sniffer());
    if (startThread(*threads[i])) continue;
    // No thread: this part runs here, now.
    threads[i].reset();
    // An exception escaping from here would skip the join loop while other threads still work on
    // the task.
    try {
      task.ProcessOnThread((uint32_t)i, rects[i], tile, Sniffer(), nullptr);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  for (std::unique_ptr<areaThread>& t : threads) {
    if (!t) continue;
    t->join();
    // Read only after the join, when the thread can no longer change it. The first failure wins:
    // one from this thread, otherwise that of the lowest-numbered part.
    if (!failure) failure = t->failure();
    t.reset();
  }
  if (failure) std::rethrow_exception(failure);
  task.Finish(count);
}
