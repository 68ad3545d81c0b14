#include "processing/sliced_memory_manager.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "processing/sliced_image.h"
#include "tests/support/log_capture.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_sliced_memory_manager_test {

namespace {

// An allocator that fails while `failing` is set.
bool failing = false;
void* failingBlock(std::size_t bytes) {
  return failing ? nullptr : sliced_memory_manager::scalableBlock(bytes);
}

TEST(SlicedMemoryManager, EachSideAndTypeHasThePoolOfItsByteSize) {
  const sliced_memory_manager m(1024);
  const struct {
    int size;
    KMO_PixelType type;
    int pool;
  } cases[] = {{512, PIXEL_HALF1, 0},   {512, PIXEL_BYTE4, 1},  {512, PIXEL_FLOAT1, 1},
               {1024, PIXEL_HALF1, 2},  {512, PIXEL_HALF4, 2},  {1024, PIXEL_BYTE4, 3},
               {1024, PIXEL_FLOAT1, 3}, {512, PIXEL_FLOAT4, 3}, {1024, PIXEL_HALF4, 4},
               {1024, PIXEL_FLOAT4, 5}, {700, PIXEL_BYTE4, -1}, {1024, static_cast<KMO_PixelType>(6), -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " type " << c.type);
    EXPECT_EQ(m.poolFor(c.size, c.type), c.pool);
  }
}

TEST(SlicedMemoryManager, WrongRequestsAreLoggedAndChangeNothing) {
  LogCapture log;
  sliced_memory_manager m(1024);
  EXPECT_TRUE(m.allocate(3, 700, PIXEL_BYTE4).isEmpty());
  EXPECT_TRUE(log.contains("Request of wrong slices: 3 700 1"));
  EXPECT_TRUE(m.allocate(3, 1024, static_cast<KMO_PixelType>(6)).isEmpty());
  data_slice_t wrong;
  wrong.size = 700;
  wrong.index = 0;
  m.deallocate({wrong});
  EXPECT_TRUE(log.contains("dealoc request of wrong slices:"));
  for (const QVector<data_slice_t>& pool : m.pools) EXPECT_TRUE(pool.isEmpty());
}

TEST(SlicedMemoryManager, PlanesReuseMemoryByByteSize) {
  sliced_memory_manager m(1024);
  sliced_image_t plane;
  ASSERT_EQ(plane.allocate_std(m, 512, 24, PIXEL_FLOAT4), 0);
  ASSERT_EQ(m.pools[3].size(), 24);
  const void* first = plane.slices[0].data;
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 32, 0u);

  // Float4 at 512 and Byte4 at 1024 are both 4 MiB: the same records.
  ASSERT_EQ(plane.allocate_std(m, 1024, 24, PIXEL_BYTE4), 0);
  EXPECT_EQ(m.pools[3].size(), 24);
  EXPECT_EQ(plane.slices[0].data, first);
  EXPECT_EQ(plane.slices[0].size, 1024);
  EXPECT_EQ(plane.slices[0].type, PIXEL_BYTE4);

  // Byte4 to Float1 at the same side keeps the slices without returning them.
  ASSERT_EQ(plane.allocate_std(m, 1024, 24, PIXEL_FLOAT1), 0);
  EXPECT_EQ(plane.slices[0].data, first);
  EXPECT_EQ(m.pools[3][0].state, SLICE_USED);

  // Float4 at 1024 returns them to pool 3 and takes 24 from pool 5.
  ASSERT_EQ(plane.allocate_std(m, 1024, 24, PIXEL_FLOAT4), 0);
  EXPECT_EQ(m.pools[5].size(), 24);
  for (const data_slice_t& r : m.pools[3]) EXPECT_EQ(r.state, SLICE_FREE);

  // Fewer slices: the surplus goes back from the end.
  ASSERT_EQ(plane.allocate_std(m, 1024, 20, PIXEL_FLOAT4), 0);
  EXPECT_EQ(m.pools[5][23].state, SLICE_FREE);
  EXPECT_EQ(m.pools[5][19].state, SLICE_USED);
}

TEST(SlicedMemoryManager, ASliceWhoseAllocationFailedIsAllocatedAgainWhenReused) {
  LogCapture log;
  sliced_memory_manager m(64);
  m.allocateBlock = failingBlock;
  sliced_image_t plane;
  failing = true;
  EXPECT_EQ(plane.allocate_std(m, 64, 3, PIXEL_BYTE4), 3);
  EXPECT_TRUE(
      log.contains("Unable to allocate memory from slices of size/type 64 1 result: 3 requested 3 "
                   "allocated but  3 failed"));
  failing = false;
  // Kept by the plane: the next request fills them in.
  EXPECT_EQ(plane.allocate_std(m, 64, 3, PIXEL_BYTE4), 0);
  for (const data_slice_t& s : plane.slices) EXPECT_NE(s.data, nullptr);

  // Returned to the pool without memory and handed out again: allocated then.
  sliced_image_t other;
  failing = true;
  EXPECT_EQ(other.allocate_std(m, 32, 2, PIXEL_FLOAT1), 2);
  other.release(m);
  failing = false;
  EXPECT_EQ(other.allocate_std(m, 32, 2, PIXEL_BYTE4), 0);
  EXPECT_NE(m.pools[1][0].data, nullptr);
  EXPECT_EQ(m.pools[1].size(), 2);
}

// The memory a manager holds counts every record with memory, handed out
// or free, at its pool's byte size; the process's total follows each block
// allocated (at once, on reuse or on a refill) and each pool cleared, and
// comes back to where it was when the manager goes.
TEST(SlicedMemoryManager, HeldMemoryCountsEveryBlockOnceAndTheProcessTotalFollowsIt) {
  const qint64 before = sliced_memory_manager::processBytesHeld();
  {
    sliced_memory_manager m(64);
    m.allocateBlock = failingBlock;
    const qint64 full = 64 * 64 * 4;  // a 64-pixel side of four bytes a pixel
    const QVector<data_slice_t> bytes4 = m.allocate(3, 64, PIXEL_BYTE4);
    ASSERT_EQ(bytes4.size(), 3);
    EXPECT_EQ(m.bytesHeld(), 3 * full);
    EXPECT_EQ(sliced_memory_manager::processBytesHeld() - before, 3 * full);
    m.deallocate(bytes4);
    EXPECT_EQ(m.bytesHeld(), 3 * full) << "free records keep their memory";

    EXPECT_EQ(m.allocate(2, 32, PIXEL_FLOAT1).size(), 2);
    EXPECT_EQ(m.bytesHeld(), 3 * full + 2 * (full / 4));

    // Records without memory count nothing until a refill gives them some.
    failing = true;
    QVector<data_slice_t> halves = m.allocate(2, 64, PIXEL_HALF1);
    failing = false;
    ASSERT_EQ(halves.size(), 2);
    EXPECT_EQ(halves[0].data, nullptr);
    const qint64 withoutHalves = m.bytesHeld();
    EXPECT_EQ(withoutHalves, 3 * full + 2 * (full / 4));
    ASSERT_TRUE(m.refill(halves[1]));
    EXPECT_NE(halves[1].data, nullptr);
    EXPECT_EQ(m.pools[2][1].data, halves[1].data) << "the pool's record has the memory too";
    EXPECT_EQ(m.pools[2][0].data, nullptr);
    EXPECT_EQ(m.bytesHeld(), withoutHalves + full / 2);
    EXPECT_TRUE(m.refill(halves[1])) << "a slice with memory is left as it is";
    EXPECT_EQ(m.bytesHeld(), withoutHalves + full / 2);
    EXPECT_EQ(sliced_memory_manager::processBytesHeld() - before, m.bytesHeld());
    data_slice_t stranger = halves[0];
    stranger.index = 5;
    EXPECT_FALSE(m.refill(stranger));
    stranger.index = -1;
    EXPECT_FALSE(m.refill(stranger));
    stranger.size = 48;
    EXPECT_FALSE(m.refill(stranger));

    // A handed-out record whose memory came later is counted once reused.
    m.deallocate(halves);
    EXPECT_EQ(m.allocate(2, 64, PIXEL_HALF1).size(), 2);
    EXPECT_EQ(m.bytesHeld(), 3 * full + 2 * (full / 4) + 2 * (full / 2));
    EXPECT_EQ(sliced_memory_manager::processBytesHeld() - before, m.bytesHeld());

    m.clear_q(3);
    EXPECT_TRUE(m.pools[3].isEmpty());
    EXPECT_EQ(m.bytesHeld(), 2 * (full / 4) + 2 * (full / 2));
    EXPECT_EQ(sliced_memory_manager::processBytesHeld() - before, m.bytesHeld());
  }
  EXPECT_EQ(sliced_memory_manager::processBytesHeld(), before);
}

}  // namespace
}  // namespace processing_sliced_memory_manager_test
