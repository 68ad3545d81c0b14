/*
 * Splits a rectangle into tiles and runs a task's Process on them one after another. Perform
 * strings the steps together on the calling thread: tile size, Start, the walk over the whole
 * area, then Finish, which is skipped when a tile or the sniffer throws.
 */
#include "rawlib/core/dng_area_task.h"

#include <algorithm>

namespace corvid_dng {

void dng_area_task::Start(uint32_t, const dng_rect&, const dng_point&, dng_abort_sniffer*) {}

void dng_area_task::Finish(uint32_t) {}

dng_point dng_area_task::FindTileSize(const dng_rect& area) const {
  // The limit is raised to 1 before the unsigned cast, so a negative one cannot turn huge. A 100 x
  // 1000 area under the default limit gives 100 x 256.
  const int32_t v = (int32_t)std::min<uint32_t>(area.H(), (uint32_t)std::max(1, max_tile_size_.v));
  const int32_t h = (int32_t)std::min<uint32_t>(area.W(), (uint32_t)std::max(1, max_tile_size_.h));
  return dng_point(std::max(1, v), std::max(1, h));
}

void dng_area_task::ProcessOnThread(uint32_t threadIndex, const dng_rect& area, const dng_point& tileSize,
                                    dng_abort_sniffer* sniffer, dng_area_task_progress* progress) {
  // A zero step would keep the loops below from advancing.
  if (tileSize.v < 1 || tileSize.h < 1) Throw_dng_error(dng_error_unknown, "Empty tile size");
  // 64-bit steps: the last tile of a part may end beyond the 32-bit range.
  for (int64_t t = area.t; t < area.b; t += tileSize.v)
    for (int64_t l = area.l; l < area.r; l += tileSize.h) {
      const dng_rect tile((int32_t)t, (int32_t)l, (int32_t)std::min<int64_t>(t + tileSize.v, area.b),
                          (int32_t)std::min<int64_t>(l + tileSize.h, area.r));
      dng_abort_sniffer::SniffForAbort(sniffer);
      Process(threadIndex, tile, sniffer);
      if (progress) progress->FinishedTile(tile);
    }
}

void dng_area_task::Perform(dng_area_task& task, const dng_rect& area, dng_abort_sniffer* sniffer,
                            dng_area_task_progress* progress) {
  const dng_point tile = task.FindTileSize(area);
  task.Start(1, area, tile, sniffer);
  task.ProcessOnThread(0, area, tile, sniffer, progress);
  task.Finish(1);
}

}  // namespace corvid_dng
