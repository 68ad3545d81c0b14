#pragma once
// Work over a rectangle of an image that the DNG host may spread over
// threads: the host finds a tile size, calls Start once, then
// ProcessOnThread on disjoint parts of the area (each part walked tile by
// tile, the abort sniffer consulted before every tile), then Finish once.
// Process must only write what belongs to its tile.
#include <cstdint>

#include "rawlib/core/dng_abort_sniffer.h"
#include "rawlib/core/dng_rect.h"

namespace corvid_dng {

class dng_area_task_progress {
 public:
  virtual ~dng_area_task_progress() = default;
  virtual void FinishedTile(const dng_rect& tile) = 0;
};

class dng_area_task {
 public:
  virtual ~dng_area_task() = default;

  // The most threads the task can use, and its largest tile.
  uint32_t MaxThreads() const { return max_threads_; }
  dng_point MaxTileSize() const { return max_tile_size_; }

  // Before any part is processed, with the number of threads that will
  // process parts (thread indexes run from 0 to threadCount - 1).
  virtual void Start(uint32_t threadCount, const dng_rect& area, const dng_point& tileSize,
                     dng_abort_sniffer* sniffer);
  // One tile of the area, on the thread of the given index.
  virtual void Process(uint32_t threadIndex, const dng_rect& tile, dng_abort_sniffer* sniffer) = 0;
  // After every part was processed.
  virtual void Finish(uint32_t threadCount);

  // The tile size for an area: the largest tile, no larger than the area,
  // at least 1 x 1.
  virtual dng_point FindTileSize(const dng_rect& area) const;

  // Walks a part of the area in tiles of tileSize from its top-left corner,
  // row by row, consulting the sniffer before each tile.
  void ProcessOnThread(uint32_t threadIndex, const dng_rect& area, const dng_point& tileSize,
                       dng_abort_sniffer* sniffer, dng_area_task_progress* progress);

  // The whole task on the calling thread as thread 0 of 1.
  static void Perform(dng_area_task& task, const dng_rect& area, dng_abort_sniffer* sniffer,
                      dng_area_task_progress* progress);

 protected:
  uint32_t max_threads_ = 0xFFFFFFFFu;
  dng_point max_tile_size_{256, 256};
};

}  // namespace corvid_dng
