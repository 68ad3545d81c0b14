// The owner of the loaders' tracked blocks: zeroed or not as asked, released
// on every exit, handed over to the object on request, and an impossible
// size refused before anything is allocated.
#include "rawlib/decoders/decoder_guards.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "rawlib/core/corvid_class.h"

namespace {

TEST(TrackedBlock, ReleasedOnEveryExitUnlessHandedOver) {
  Corvid c(2);
  const int before = c.tracked_allocation_count();
  {
    corvid_tracked_block<uint16_t> block(c, 100);
    EXPECT_EQ(c.tracked_allocation_count(), before + 1);
    for (size_t i = 0; i < 100; i++) ASSERT_EQ(block[i], 0) << i;
    // The allocator's slack past the end is there for readers that look
    // ahead: writing into it is not a fault.
    block.get()[100 + Corvid::CORVID_EXTRA_BYTES / sizeof(uint16_t) - 1] = 1;
  }
  EXPECT_EQ(c.tracked_allocation_count(), before);
  try {
    corvid_tracked_block<int> block(c, 10, corvid_tracked_block<int>::uninitialised);
    EXPECT_EQ(c.tracked_allocation_count(), before + 1);
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "a loader stops");
  } catch (Corvid_exceptions) {
  }
  EXPECT_EQ(c.tracked_allocation_count(), before);

  short* field = corvid_tracked_block<short>(c, 8).release();
  EXPECT_EQ(c.tracked_allocation_count(), before + 1);
  corvid_release_field(c, field);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(c.tracked_allocation_count(), before);
  corvid_release_field(c, field);  // an empty field stays empty
  EXPECT_EQ(c.tracked_allocation_count(), before);
}

TEST(TrackedBlock, ImpossibleSizeIsOutOfMemory) {
  Corvid c(2);
  const int before = c.tracked_allocation_count();
  for (auto fill : {corvid_tracked_block<uint64_t>::zeroed, corvid_tracked_block<uint64_t>::uninitialised}) {
    try {
      corvid_tracked_block<uint64_t> block(c, SIZE_MAX / 4, fill);
      ADD_FAILURE() << "allocated " << fill;
    } catch (Corvid_exceptions kind) {
      EXPECT_EQ(kind, CORVID_EXC_OUT_OF_MEMORY);
    }
    EXPECT_EQ(c.tracked_allocation_count(), before);
  }
}

}  // namespace
