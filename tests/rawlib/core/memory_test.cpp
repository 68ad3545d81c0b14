#include "rawlib/corvid.h"
#include "rawlib/core/large_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

int kindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (Corvid_exceptions e) {
    return e;
  }
  return 0;
}

// Freeing the working image steps the object back to a loaded raw image:
// the image goes and the later stages' flags with it; without an image the
// flags stay as they are.
TEST(CorvidMemory, FreeingTheImageStepsBackToTheLoadedRaw) {
  const unsigned loaded = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY | CORVID_PROGRESS_SIZE_ADJUST |
                          CORVID_PROGRESS_LOAD_RAW;
  Corvid c(2);
  c.imgdata.image = static_cast<unsigned short(*)[4]>(c.calloc(16, sizeof *c.imgdata.image));
  c.imgdata.progress_flags = loaded | CORVID_PROGRESS_SCALE_COLORS | CORVID_PROGRESS_CONVERT_RGB;
  c.free_image();
  EXPECT_EQ(c.imgdata.image, nullptr);
  EXPECT_EQ(c.imgdata.progress_flags, loaded);
  c.imgdata.progress_flags = loaded | CORVID_PROGRESS_SCALE_COLORS;
  c.free_image();
  EXPECT_EQ(c.imgdata.progress_flags, loaded | CORVID_PROGRESS_SCALE_COLORS);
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

// A reallocation the system cannot grant fails as out of memory and leaves
// the block as it was, still tracked, small or frame-sized.
TEST(CorvidMemory, AFailedReallocationKeepsTheOldBlockTracked) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitiser's allocator stops the program at a request it cannot grant";
#endif
  for (const size_t size : {size_t(64), size_t(12) << 20}) {
    SCOPED_TRACE(size);
    Corvid c(2);
    auto* p = static_cast<char*>(c.malloc(size));
    memcpy(p, "kept", 5);
    EXPECT_EQ(kindOf([&] { c.realloc(p, size_t(1) << 50); }), CORVID_EXC_OUT_OF_MEMORY);
    EXPECT_STREQ(p, "kept");
    EXPECT_EQ(c.tracked_allocation_count(), 1);
    c.free(p);
    EXPECT_EQ(c.tracked_allocation_count(), 0);
  }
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

#if defined(__linux__)
TEST(CorvidMemory, ReleasedLargeBlocksAreHandedOutAgainWithinTheKeepingLimits) {
  if (!corvid_keeps_large_blocks) GTEST_SKIP() << "this build keeps no released block";
  corvid_free_kept_large_blocks();
  const size_t mb = size_t(1) << 20;
  // A released frame is handed to the next large request it fits, the
  // smallest that does; a request larger than every kept block gets a new
  // one, aligned as every large block is, and so does one far smaller than
  // every kept block, which stays kept.
  void* small = corvid_large_block(10 * mb);
  void* large = corvid_large_block(40 * mb);
  corvid_release_block(large);
  corvid_release_block(small);
  size_t bytes = 0;
  EXPECT_EQ(corvid_kept_large_blocks(&bytes), 2u);
  EXPECT_GE(bytes, 50 * mb);
  EXPECT_EQ(corvid_large_block(9 * mb), small);
  void* larger = corvid_large_block(60 * mb);
  ASSERT_NE(larger, large);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(larger) % corvid_huge_page, 0u);
  void* apart = corvid_large_block(20 * mb);
  ASSERT_NE(apart, large);
  EXPECT_EQ(corvid_kept_large_blocks(), 1u);
  ASSERT_EQ(corvid_large_block(34 * mb), large);
  EXPECT_EQ(corvid_kept_large_blocks(), 0u);
  for (void* p : {small, large, larger, apart}) corvid_release_block(p);

  // Small blocks, and blocks past the byte limit, are freed, not kept; past
  // the count or byte limit the oldest go first.
  corvid_free_kept_large_blocks();
  corvid_release_block(std::malloc(64));
  corvid_release_block(corvid_large_block(corvid_kept_bytes_limit + mb));
  EXPECT_EQ(corvid_kept_large_blocks(), 0u);
  std::vector<void*> frames;
  for (size_t i = 0; i < corvid_kept_blocks_limit + 2; i++) frames.push_back(corvid_large_block(8 * mb));
  for (void* p : frames) corvid_release_block(p);
  EXPECT_EQ(corvid_kept_large_blocks(), corvid_kept_blocks_limit);
  // The latest are kept: the first two were freed.
  std::vector<void*> latest(frames.begin() + 2, frames.end());
  for (size_t i = 0; i < corvid_kept_blocks_limit; i++) {
    void* again = corvid_large_block(8 * mb);
    EXPECT_NE(std::find(latest.begin(), latest.end(), again), latest.end()) << i;
    corvid_release_block(again);
  }
  corvid_free_kept_large_blocks();
  void* a = corvid_large_block(corvid_kept_bytes_limit / 2 + 4 * mb);
  void* b = corvid_large_block(corvid_kept_bytes_limit / 2 + 4 * mb);
  corvid_release_block(a);
  corvid_release_block(b);
  EXPECT_EQ(corvid_kept_large_blocks(&bytes), 1u);
  EXPECT_LE(bytes, corvid_kept_bytes_limit);
  ASSERT_EQ(corvid_large_block(corvid_kept_bytes_limit / 2), b);
  corvid_release_block(b);
  corvid_free_kept_large_blocks();
  EXPECT_EQ(corvid_kept_large_blocks(), 0u);
}

// Whether the page at `p` is mapped in this process.
bool pageMapped(void* p) {
  unsigned char in_core = 0;
  return mincore(p, 4096, &in_core) == 0;
}

// A large block that leaves the keep goes back to the system at once: the
// oldest one pushed out by the count limit, one too large to keep, and
// every kept one when the keep is emptied. A block still kept stays mapped.
TEST(CorvidMemory, LargeBlocksLeavingTheKeepAreGivenBackToTheSystem) {
  if (!corvid_keeps_large_blocks) GTEST_SKIP() << "this build keeps no released block";
  corvid_free_kept_large_blocks();
  const size_t mb = size_t(1) << 20;
  std::vector<void*> frames;
  for (size_t i = 0; i <= corvid_kept_blocks_limit; i++) frames.push_back(corvid_large_block(8 * mb));
  for (void* p : frames) {
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(pageMapped(p));
  }
  for (size_t i = 0; i < corvid_kept_blocks_limit; i++) corvid_release_block(frames[i]);
  EXPECT_EQ(corvid_kept_large_blocks(), corvid_kept_blocks_limit);
  EXPECT_TRUE(pageMapped(frames[0]));
  // One more: the oldest leaves the keep and its mapping goes.
  corvid_release_block(frames.back());
  EXPECT_EQ(corvid_kept_large_blocks(), corvid_kept_blocks_limit);
  EXPECT_FALSE(pageMapped(frames[0]));
  for (size_t i = 1; i < frames.size(); i++) EXPECT_TRUE(pageMapped(frames[i])) << i;

  corvid_free_kept_large_blocks();
  for (void* p : frames) EXPECT_FALSE(pageMapped(p));

  void* huge = corvid_large_block(corvid_kept_bytes_limit + mb);
  ASSERT_NE(huge, nullptr);
  corvid_release_block(huge);
  EXPECT_EQ(corvid_kept_large_blocks(), 0u);
  EXPECT_FALSE(pageMapped(huge));
}

TEST(CorvidMemory, LargeBlocksStayOutOfTheCLibraryHeapsWhateverItsThresholdBecame) {
#if defined(__GLIBC__)
  if (!corvid_keeps_large_blocks) GTEST_SKIP() << "a sanitised build takes large blocks from its allocator";
  corvid_free_kept_large_blocks();
  const size_t mb = size_t(1) << 20;
  // A 30 MB buffer of the C library comes and goes: its mapping threshold
  // follows it up to 30 MB. A 12 MB frame after it is still a mapping of
  // its own, not a piece of the heaps, and given back whole when the keep
  // lets it go.
  void* passing = std::malloc(30 * mb);
  ASSERT_NE(passing, nullptr);
  std::memset(passing, 1, 30 * mb);
  std::free(passing);
  const size_t heapInUse = mallinfo2().uordblks;
  void* frame = corvid_large_block(12 * mb);
  ASSERT_NE(frame, nullptr);
  std::memset(frame, 2, 12 * mb);
  EXPECT_LT(mallinfo2().uordblks, heapInUse + mb);
  EXPECT_EQ(corvid_block_bytes(frame), 12 * mb);
  Corvid c;
  void* tracked = c.malloc(12 * mb);
  EXPECT_LT(mallinfo2().uordblks, heapInUse + mb);
  auto* moved = static_cast<unsigned char*>(c.realloc(tracked, 20 * mb));
  EXPECT_LT(mallinfo2().uordblks, heapInUse + mb);
  EXPECT_GE(c.tracked_allocation_bytes(), 20 * mb);
  c.free(moved);
  corvid_release_block(frame);
  corvid_free_kept_large_blocks();
  EXPECT_EQ(corvid_kept_large_blocks(), 0u);
#else
  GTEST_SKIP() << "not the GNU C library";
#endif
}

TEST(CorvidMemory, BlocksOfTheLatestSizesAskedForAreMadeReadyUntilStopped) {
  if (!corvid_keeps_large_blocks) GTEST_SKIP() << "this build keeps no released block";
  corvid_free_kept_large_blocks();
  const size_t mb = size_t(1) << 20;
  // A decode asked for these; one of them came back and is kept.
  void* frame = corvid_large_block(40 * mb);
  void* scratch = corvid_large_block(20 * mb);
  corvid_release_block(corvid_large_block(12 * mb));
  corvid_release_block(frame);
  EXPECT_EQ(corvid_kept_large_blocks(), 2u);
  // A stop already asked for makes nothing.
  std::atomic<bool> stop{true};
  EXPECT_EQ(corvid_warm_large_blocks(&stop), 0u);
  EXPECT_EQ(corvid_kept_large_blocks(), 2u);
  // The 20 MB block still out has none to cover it: one is made and kept.
  EXPECT_EQ(corvid_warm_large_blocks(), 20 * mb);
  EXPECT_EQ(corvid_kept_large_blocks(), 3u);
  EXPECT_EQ(corvid_warm_large_blocks(), 0u);  // every size is covered now
  void* again = corvid_large_block(20 * mb);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(corvid_kept_large_blocks(), 2u);
  for (void* p : {scratch, again}) corvid_release_block(p);
  corvid_free_kept_large_blocks();
}

// Only the latest eight sizes asked for are remembered: the first of nine,
// though the largest, is not made ready, the first of eight is; one asked
// again becomes the latest.
TEST(CorvidMemory, BlocksMadeReadyFollowTheLatestEightSizesAskedFor) {
  if (!corvid_keeps_large_blocks) GTEST_SKIP() << "this build keeps no released block";
  const size_t mb = size_t(1) << 20;
  const struct {
    const char* what;
    size_t after_first;  // sizes asked after the first
    bool asked_again;
    size_t made;  // in MB
  } cases[] = {
      {"nine sizes", 8, false, 22 + 20 + 18 + 16 + 14 + 12},
      {"eight sizes", 7, false, 30 + 20 + 18 + 16 + 14 + 12},
      {"the first asked again", 8, true, 30 + 22 + 20 + 18 + 16 + 14},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const bool asked_again = k.asked_again;
    corvid_free_kept_large_blocks();
    std::vector<void*> out = {corvid_large_block(30 * mb)};
    for (size_t i = 0; i < k.after_first; i++) {
      out.push_back(corvid_large_block((8 + 2 * i) * mb));
      if (asked_again && i == 6) out.push_back(corvid_large_block(30 * mb));
    }
    for (void* p : out) ASSERT_NE(p, nullptr);
    // Six blocks at most, the largest sizes first.
    EXPECT_EQ(corvid_warm_large_blocks(), k.made * mb);
    EXPECT_EQ(corvid_kept_large_blocks(), 6u);
    for (void* p : out) corvid_release_block(p);
    corvid_free_kept_large_blocks();
  }
}

// The sizes to make ready are planned within the keeping limits, the
// largest first: one that would pass the byte limit is passed over and a
// smaller one after it still made.
TEST(CorvidMemory, BlocksMadeReadyPassOverASizeBeyondTheByteLimit) {
  if (!corvid_keeps_large_blocks) GTEST_SKIP() << "this build keeps no released block";
  corvid_free_kept_large_blocks();
  const size_t mb = size_t(1) << 20;
  ASSERT_EQ(corvid_kept_bytes_limit, 256 * mb);
  std::vector<void*> out;
  for (size_t size : {150 * mb, 120 * mb, 8 * mb}) out.push_back(corvid_large_block(size));
  for (void* p : out) ASSERT_NE(p, nullptr);
  // 150 MB and 8 MB within the limit; 120 MB more would pass it.
  EXPECT_EQ(corvid_warm_large_blocks(), 158 * mb);
  size_t bytes = 0;
  EXPECT_EQ(corvid_kept_large_blocks(&bytes), 2u);
  EXPECT_GE(bytes, 158 * mb);
  EXPECT_LE(bytes, corvid_kept_bytes_limit);
  for (void* p : out) corvid_release_block(p);
  corvid_free_kept_large_blocks();
}

TEST(CorvidMemory, ObjectsOnThreadsTakeAndGiveBackLargeBlocksSafely) {
  // Decoders on several threads release their frames into the kept blocks
  // while others take them; a frame's bytes are its own while it is out.
  corvid_free_kept_large_blocks();
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; t++)
    threads.emplace_back([t, &failures] {
      for (int round = 0; round < 20; round++) {
        Corvid c(2);
        const size_t bytes = (size_t(8) + size_t(t)) << 20;
        auto* frame = static_cast<unsigned char*>(c.malloc(bytes));
        std::memset(frame, t + 1, bytes);
        for (size_t i = 0; i < bytes; i += 65521)
          if (frame[i] != t + 1) failures[size_t(t)]++;
        if (round % 2) c.free(frame);  // the rest the destructor releases
      }
    });
  for (std::thread& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
  EXPECT_LE(corvid_kept_large_blocks(), corvid_kept_blocks_limit);
  corvid_free_kept_large_blocks();
}
#endif

// Blocks of 8 MB and up are large blocks: whole huge pages of their own,
// kept when released; a block one byte smaller comes from the C library
// and is not kept.
TEST(CorvidMemory, BlocksFromEightMegabytesOnAreLargeBlocks) {
  if (!corvid_keeps_large_blocks) GTEST_SKIP() << "this build keeps no released block";
  const size_t mb = size_t(1) << 20;
  for (size_t bytes : {8 * mb, 8 * mb - 1}) {
    SCOPED_TRACE(bytes);
    corvid_free_kept_large_blocks();
    void* p = corvid_large_block(bytes);
    ASSERT_NE(p, nullptr);
    const bool large = bytes == 8 * mb;
    if (large) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % corvid_huge_page, 0u);
      EXPECT_EQ(corvid_block_bytes(p), 8 * mb);
    } else {
      EXPECT_GE(corvid_block_bytes(p), bytes);
    }
    corvid_release_block(p);
    EXPECT_EQ(corvid_kept_large_blocks(), large ? 1u : 0u);
    corvid_free_kept_large_blocks();
  }
}

}  // namespace

namespace {

// The raw and preview blocks kept across files are forgotten when they are
// moved or freed, and only then: a later file or a recycle never touches a
// block that is gone.
TEST(CorvidMemory, KeptBlocksAreForgottenWhenMovedOrFreed) {
  Corvid c(2);
  void* raw = c.malloc(1000);
  void* thumb = c.malloc(500);
  void* other = c.malloc(64);
  c.kept_raw = {raw, 1000, true};
  c.kept_thumb = {thumb, 500, true};
  c.free(other);
  other = c.realloc(c.malloc(8), 100);
  EXPECT_EQ(c.kept_raw.block, raw);
  EXPECT_EQ(c.kept_thumb.block, thumb);
  void* moved = c.realloc(raw, 200000);
  EXPECT_EQ(c.kept_raw.block, nullptr);
  EXPECT_EQ(c.kept_raw.bytes, 0u);
  EXPECT_FALSE(c.kept_raw.in_use);
  EXPECT_EQ(c.kept_thumb.block, thumb);
  void* moved_thumb = c.realloc(thumb, 300000);
  EXPECT_EQ(c.kept_thumb.block, nullptr);
  EXPECT_FALSE(c.kept_thumb.in_use);
  c.kept_raw = {moved, 200000, false};
  c.kept_thumb = {moved_thumb, 300000, false};
  c.free(moved);
  EXPECT_EQ(c.kept_raw.block, nullptr);
  EXPECT_EQ(c.kept_thumb.block, moved_thumb);
  c.free(moved_thumb);
  EXPECT_EQ(c.kept_thumb.block, nullptr);
  c.free(other);
  EXPECT_EQ(c.tracked_allocation_count(), 0);
  c.recycle();
}

}  // namespace
