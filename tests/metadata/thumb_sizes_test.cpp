/*
 * Runs computeThumbSizes on fixed jobs and compares its three results. The thumbnail and second
 * sizes are scaled by a pixel ratio above 1.5, and the decode size equals the scaled thumbnail
 * unless the database floor raises it.
 */
#include <gtest/gtest.h>

#include "metadata/kmo_runtime_config.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thumb_sizes.h"

namespace {

struct SizesCase {
  double ratio;
  bool forDatabase;
  unsigned int dbFlags;
  QSize thumb, second, decode;
};

}  // namespace

TEST(ThumbSizes, ScaleAboveOnePointFiveAndRaiseDatabaseFloor) {
  MetadataQueueItem job;
  job.thumbSize = QSize(160, 120);
  job.secondSize = QSize(60, 40);
  // The floor is 800 a side and grows with the ratio like the sizes do: 800 at 1.5, which does not
  // scale, 1400 at 1.75 and 1600 at 2.0.
  const SizesCase cases[] = {
      {1.0, false, TDB_LARGE_SIZE, {160, 120}, {60, 40}, {160, 120}},
      {1.5, false, 0, {160, 120}, {60, 40}, {160, 120}},          // 1.5 is not scaled
      {1.5, true, TDB_LARGE_SIZE, {160, 120}, {60, 40}, {800, 800}},
      {2.0, false, 0, {320, 240}, {120, 80}, {320, 240}},
      {2.0, true, TDB_LARGE_SIZE, {320, 240}, {120, 80}, {1600, 1600}},
      {2.0, true, TDB_USE, {320, 240}, {120, 80}, {320, 240}},     // the floor needs flag 0x2
      {2.0, false, TDB_LARGE_SIZE, {320, 240}, {120, 80}, {320, 240}},
      {1.75, true, TDB_LARGE_SIZE, {280, 210}, {105, 70}, {1400, 1400}},
  };
  for (const SizesCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ratio << " db " << c.forDatabase << " flags " << c.dbFlags);
    thumb_sizes_t sizes;
    computeThumbSizes(sizes, job, c.forDatabase, c.dbFlags, c.ratio);
    EXPECT_EQ(sizes.thumbSize, c.thumb);
    EXPECT_EQ(sizes.secondSize, c.second);
    EXPECT_EQ(sizes.decodeSize, c.decode);
  }
}

TEST(ThumbSizes, HalvesRoundUpAndLargerSidesStay) {
  MetadataQueueItem job;
  job.thumbSize = QSize(3, 1001);
  job.secondSize = QSize(-1, -1);
  thumb_sizes_t sizes;
  computeThumbSizes(sizes, job, true, TDB_LARGE_SIZE, 2.5);
  EXPECT_EQ(sizes.thumbSize, QSize(8, 2503));  // 7.5 → 8, 2502.5 → 2503
  EXPECT_EQ(sizes.secondSize, QSize(-2, -2));  // -2.5 rounds up to -2
  // The floor works on each side alone: 800 * 2.5 = 2000 replaces the width of 8, while the height
  // of 2503 is already above it and stays.
  EXPECT_EQ(sizes.decodeSize, QSize(2000, 2503));
}
