#include "app/launch/allocator_threshold.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kCLibraryAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kCLibraryAllocator = false;
#else
constexpr bool kCLibraryAllocator = true;
#endif
#else
constexpr bool kCLibraryAllocator = true;
#endif

TEST(AllocatorThreshold, FramesBelowTheLargestFreedAreStillMappedAndGivenBack) {
#if defined(__GLIBC__)
  if (!kCLibraryAllocator) GTEST_SKIP() << "a sanitised build replaces the C library's allocator";
  ASSERT_TRUE(kmo_fixAllocatorThreshold());
  const size_t mb = size_t(1) << 20;
  // A 30 MB frame comes and goes, as a page's does; a 12 MB frame after it
  // is mapped on its own and its memory leaves the process when it is freed.
  // Left to move, the threshold would have risen to 30 MB, and the 12 MB
  // frame would have been cut from the heap, its room kept there.
  void* earlier = std::malloc(30 * mb);
  ASSERT_NE(earlier, nullptr);
  std::memset(earlier, 1, 30 * mb);
  std::free(earlier);
  const size_t mappedBefore = mallinfo2().hblkhd;
  void* frame = std::malloc(12 * mb);
  ASSERT_NE(frame, nullptr);
  std::memset(frame, 2, 12 * mb);
  EXPECT_GE(mallinfo2().hblkhd, mappedBefore + 12 * mb);
  const size_t heapFreeBefore = mallinfo2().fordblks;
  std::free(frame);
  EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
  EXPECT_LT(mallinfo2().fordblks, heapFreeBefore + kmo_mappedBlockBytes);
#else
  GTEST_SKIP() << "not the GNU C library";
#endif
}

}  // namespace
