#pragma once
// The DNG host that spreads each area task over a grid of POSIX threads:
// the area is cut into rectangles of whole tiles, one thread each, at most
// 24 threads (and no more than the task takes). A failure on any thread is
// raised to the caller once all threads have been joined.
#include <cstdint>
#include <vector>

#include "rawlib/core/dng_host_tiles.h"

class areaThread;

// The thread rectangles for an area in tiles of tileSize with at most
// `limit` threads: tiles per thread grow, one row or column of tiles at a
// time, until the grid fits; rectangles row by row, clipped to the area.
std::vector<corvid_dng::dng_rect> areaTaskGrid(const corvid_dng::dng_rect& area,
                                               const corvid_dng::dng_point& tileSize, uint32_t limit);

class dng_threaded_host : public corvid_dng::corvid_host {
 public:
  static constexpr int32_t kMaxThreads = 24;

  explicit dng_threaded_host(int32_t threads = 1) : threadCount(threads) {}

  int32_t threadCount;

  void PerformAreaTask(corvid_dng::dng_area_task& task, const corvid_dng::dng_rect& area,
                       corvid_dng::dng_area_task_progress* progress = nullptr) override;
  // threadCount, at most 24 (at least 1).
  uint32_t PerformAreaTaskThreads() override;

 protected:
  // Starts one part's thread; false when it could not be started.
  virtual bool startThread(areaThread& thread);
};
