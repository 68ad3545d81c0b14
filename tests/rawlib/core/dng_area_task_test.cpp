/*
 * Checks how dng_area_task::Perform cuts an area into tiles and drives a task through Start, one
 * Process per tile and Finish, with an optional sniffer that can stop the work by throwing and an
 * optional progress receiver. Small recording subclasses note each call, so that order and tile
 * bounds can be compared as text. A second group checks the 32-bit add and subtract helpers at
 * both ends of the range.
 */
#include "rawlib/core/dng_area_task.h"
#include "rawlib/core/dng_errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace corvid_dng;

// Notes its tiles; its largest tile is 4 x 6.
struct NotingTask : dng_area_task {
  // Height first, then width: 4 rows by 6 columns.
  NotingTask() { max_tile_size_ = dng_point(4, 6); }
  void Start(uint32_t count, const dng_rect&, const dng_point&, dng_abort_sniffer*) override { started = count; }
  void Process(uint32_t, const dng_rect& t, dng_abort_sniffer*) override {
    // Written as top,left,bottom,right. Bottom and right are exclusive, so "1,2,5,8" covers rows 1
    // to 4 and its right neighbour starts at column 8.
    tiles.push_back(std::to_string(t.t) + "," + std::to_string(t.l) + "," + std::to_string(t.b) + "," +
                    std::to_string(t.r));
  }
  void Finish(uint32_t count) override { finished = count; }
  std::vector<std::string> tiles;
  uint32_t started = 0, finished = 0;
};

// Stops the work at its n-th sniff.
struct StopAt : dng_abort_sniffer {
  explicit StopAt(int n) : n(n) {}
  int n, sniffs = 0;
  void Sniff() override {
    // With n = 3 two sniffs pass and the third throws; >= keeps any later sniff throwing too.
    if (++sniffs >= n) Throw_dng_error(dng_error_user_canceled);
  }
};

// Notes the tiles reported finished.
struct NotingProgress : dng_area_task_progress {
  void FinishedTile(const dng_rect& t) override {
    tiles.push_back(std::to_string(t.t) + "," + std::to_string(t.l) + "," + std::to_string(t.b) + "," +
                    std::to_string(t.r));
  }
  std::vector<std::string> tiles;
};

// Each axis takes the smaller of tile limit and area: 3 x 100 gives 3 x 6, and the rect 2,2,4,5 is
// 2 high and 3 wide. An empty area still gives 1 x 1, never a zero size.
TEST(DngAreaTask, TileSizeIsTheLargestTileWithinTheArea) {
  NotingTask task;
  const struct {
    dng_rect area;
    dng_point tile;
  } cases[] = {
      {dng_rect(100u, 100u), {4, 6}}, {dng_rect(3u, 100u), {3, 6}}, {dng_rect(2, 2, 4, 5), {2, 3}}, {dng_rect(), {1, 1}}};
  for (const auto& k : cases) EXPECT_EQ(task.FindTileSize(k.area), k.tile);
}

TEST(DngAreaTask, OneThreadWalksTheTilesRowByRowAndSniffsBeforeEach) {
  NotingTask task;
  dng_area_task::Perform(task, dng_rect(1, 2, 9, 12), nullptr, nullptr);
  // The area is 8 high and 10 wide: two full rows of 4, and columns of 6 and 4, the right one cut
  // off at 12.
  EXPECT_EQ(task.tiles, (std::vector<std::string>{"1,2,5,8", "1,8,5,12", "5,2,9,8", "5,8,9,12"}));
  // The count handed to Start and Finish is 1 although four tiles were processed, so it does not
  // count tiles.
  EXPECT_EQ(task.started, 1u);
  EXPECT_EQ(task.finished, 1u);
  // Each tile is reported finished after its work, in the same order.
  NotingTask reported;
  NotingProgress progress;
  dng_area_task::Perform(reported, dng_rect(1, 2, 9, 12), nullptr, &progress);
  EXPECT_EQ(progress.tiles, task.tiles);

  NotingTask stopped;
  StopAt sniffer(3);
  try {
    dng_area_task::Perform(stopped, dng_rect(1, 2, 9, 12), &sniffer, nullptr);
    ADD_FAILURE() << "not stopped";
  } catch (const dng_exception& e) {
    EXPECT_EQ(e.ErrorCode(), dng_error_user_canceled);
  }
  // The third sniff comes before the third tile, which leaves two done; sniffing after each tile
  // would have left three. The exception also skips Finish, so its count keeps the initial 0.
  EXPECT_EQ(stopped.tiles.size(), 2u);
  EXPECT_EQ(stopped.finished, 0u);
}

}  // namespace

namespace {

// The checked 32-bit sums and differences: every result that fits comes
// back, the first one past either end raises the overflow error with the
// caller's text.
TEST(DngCheckedArithmetic, ResultsUpToTheLimitsPassAndOnePastRaisesTheError) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  const struct {
    bool add;
    int32_t a, b;
    bool fits;
    // Read only where fits is true; the 0 in the other rows is a filler. The lower limit has no
    // positive counterpart: 0 - kMin is kMax + 1 and overflows, while -1 - kMin is exactly kMax.
    int32_t result;
  } cases[] = {
      {true, kMax - 1, 1, true, kMax},  {true, kMax, 1, false, 0},   {true, kMin + 1, -1, true, kMin},
      {true, kMin, -1, false, 0},       {true, -5, 3, true, -2},     {false, kMin + 1, 1, true, kMin},
      {false, kMin, 1, false, 0},       {false, kMax - 1, -1, true, kMax}, {false, kMax, -1, false, 0},
      {false, 0, kMin, false, 0},       {false, -1, kMin, true, kMax}, {false, 7, 9, true, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.add ? "add " : "sub ") << c.a << ", " << c.b);
    if (c.fits) {
      EXPECT_EQ(c.add ? SafeInt32Add(c.a, c.b) : SafeInt32Sub(c.a, c.b), c.result);
      continue;
    }
    try {
      c.add ? SafeInt32Add(c.a, c.b, "sum too large") : SafeInt32Sub(c.a, c.b, "difference too large");
      ADD_FAILURE() << "no error raised";
    } catch (const dng_exception& e) {
      // Sum and difference raise the same general code, so only the caller's text tells them
      // apart.
      EXPECT_EQ(e.ErrorCode(), dng_error_unknown);
      EXPECT_STREQ(e.what(), c.add ? "sum too large" : "difference too large");
    }
  }
}

}  // namespace
