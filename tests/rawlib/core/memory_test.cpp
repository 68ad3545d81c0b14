#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

int kindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (Corvid_exceptions e) {
    return e;
  }
  return 0;
}

TEST(CorvidMemory, FiveHundredElevenLiveBlocksThenThePoolOverflows) {
  Corvid c(2);
  std::vector<void*> blocks;
  for (int i = 0; i < 511; i++) blocks.push_back(c.malloc(8));
  EXPECT_EQ(c.tracked_allocation_count(), 511);
  EXPECT_EQ(kindOf([&] { c.malloc(8); }), CORVID_EXC_POOL_FULL);
  // The 512th block sits in the last slot and is freed by recycle.
  EXPECT_EQ(c.tracked_allocation_count(), 512);
  c.recycle();
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(CorvidMemory, OverflowBeyondTheLastSlotIsStillFreedAtDestruction) {
  // Two overflowing allocations: the first parks in slot 511; the second has
  // nowhere to go. Neither may leak (the sanitizer build checks).
  Corvid c(2);
  for (int i = 0; i < 511; i++) c.malloc(4);
  EXPECT_EQ(kindOf([&] { c.malloc(4); }), CORVID_EXC_POOL_FULL);
  EXPECT_EQ(kindOf([&] { c.calloc(1, 4); }), CORVID_EXC_POOL_FULL);
  EXPECT_EQ(c.tracked_allocation_count(), 512);
}

TEST(CorvidMemory, CallocAddsTheSlackInElementsAndZeroes) {
  Corvid c(2);
  auto* p = static_cast<unsigned char*>(c.calloc(10, 3));
  // 10 + ceil(1024 / 3) = 352 elements of 3 bytes, all zero.
  for (int i = 0; i < 352 * 3; i++) ASSERT_EQ(p[i], 0) << i;
  auto* q = static_cast<unsigned char*>(c.calloc(5, 0));  // size 0 divides as 1
  q[1024] = 1;
  c.free(p);
  c.free(q);
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(CorvidMemory, SizesThatWouldWrapAreAllocationFailures) {
  Corvid c(2);
  EXPECT_EQ(kindOf([&] { c.malloc(SIZE_MAX - 10); }), CORVID_EXC_OUT_OF_MEMORY);
  EXPECT_EQ(kindOf([&] { c.calloc(SIZE_MAX / 2, 4); }), CORVID_EXC_OUT_OF_MEMORY);
  EXPECT_EQ(kindOf([&] { c.calloc(SIZE_MAX, 1); }), CORVID_EXC_OUT_OF_MEMORY);
  void* p = c.malloc(16);
  EXPECT_EQ(kindOf([&] { c.realloc(p, SIZE_MAX); }), CORVID_EXC_OUT_OF_MEMORY);
  // The old block survives a failed reallocation and is still tracked.
  EXPECT_EQ(c.tracked_allocation_count(), 1);
  c.recycle();
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(CorvidMemory, ReallocMovesTheTrackedPointerAndKeepsTheBytes) {
  Corvid c(2);
  auto* p = static_cast<char*>(c.malloc(4));
  memcpy(p, "abc", 4);
  auto* q = static_cast<char*>(c.realloc(p, 100000));
  EXPECT_STREQ(q, "abc");
  EXPECT_EQ(c.tracked_allocation_count(), 1);
  c.free(q);
  c.free(nullptr);
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(CorvidMemory, LargeBlocksAreClearedOnReuseAndKeepTheirBytesWhenMoved) {
  // Frame-sized blocks take a path of their own; a cleared one must be
  // clear even where the heap hands back memory a freed frame dirtied.
  const size_t frame = size_t(24) << 20;
  Corvid c(2);
  auto* dirty = static_cast<unsigned char*>(c.malloc(frame));
  std::memset(dirty, 0xAB, frame);
  c.free(dirty);
  auto* clear = static_cast<unsigned char*>(c.calloc(frame / 2, 2));
  for (size_t i = 0; i < frame; i += 4093) ASSERT_EQ(clear[i], 0) << i;
  ASSERT_EQ(clear[frame - 1], 0);
  clear[0] = 7;
  clear[frame - 1] = 9;
  auto* moved = static_cast<unsigned char*>(c.realloc(clear, frame * 2));
  EXPECT_EQ(moved[0], 7);
  EXPECT_EQ(moved[frame - 1], 9);
  EXPECT_EQ(c.tracked_allocation_count(), 1);
  c.free(moved);
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(CorvidMemory, ThreadBuffersAreTrackedAndFreedTogether) {
  Corvid c(2);
  void** b = c.malloc_omp_buffers(4, 64);
  for (int i = 0; i < 4; i++) ASSERT_NE(b[i], nullptr);
  EXPECT_EQ(c.tracked_allocation_count(), 5);
  c.free_omp_buffers(b, 4);
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(CorvidMemory, LeftoverBlocksAreFreedByRecycleAndByTheDestructor) {
  auto* c = new Corvid(2);
  for (int i = 0; i < 20; i++) c->malloc(1000);
  c->imgdata.thumbnail.data = static_cast<char*>(c->malloc(10));
  c->imgdata.color.profile = c->malloc(10);
  c->recycle();
  EXPECT_EQ(c->tracked_allocation_count(), 0);
  EXPECT_EQ(c->imgdata.thumbnail.data, nullptr);
  EXPECT_EQ(c->imgdata.color.profile, nullptr);
  for (int i = 0; i < 20; i++) c->malloc(1000);
  delete c;  // the leak checker of the sanitizer build sees nothing left
}

}  // namespace
