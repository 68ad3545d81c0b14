// corvid_block: the owner of tracked memory. Zeroed or not as asked,
// released on every exit, handed over to a field on request, an adopted
// block freed like one made here, and an impossible size refused before
// anything is allocated.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "rawlib/core/tracked_block.h"
#include "rawlib/corvid.h"

namespace tracked_block_test {

namespace {

TEST(TrackedBlock, GivesItsMemoryBackHoweverTheScopeEnds) {
  Corvid c(2);
  {
    corvid_block<int> b(c, 100);
    EXPECT_EQ(b[99], 0);  // cleared
    EXPECT_EQ(c.tracked_allocation_count(), 1);
  }
  EXPECT_EQ(c.tracked_allocation_count(), 0);
  try {
    corvid_block<char> b(c, 10);
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(c.tracked_allocation_count(), 0);
  // A moved block has one owner.
  corvid_block<char> a(c, 8);
  corvid_block<char> b = std::move(a);
  EXPECT_FALSE(a);
  b.reset();
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(TrackedBlock, ReplaceKeepsTheFieldWhenTheNewBlockCannotBeHad) {
  Corvid c(2);
  long long* field = nullptr;
  corvid_replace(c, field, corvid_block<long long>(c, 4));
  ASSERT_NE(field, nullptr);
  field[0] = 42;
  // Fill the pool: the next block fails before the field is touched.
  std::vector<void*> hold;
  while (c.tracked_allocation_count() < 511) hold.push_back(c.malloc(1));
  bool failed = false;
  try {
    corvid_replace(c, field, corvid_block<long long>(c, 4));
  } catch (Corvid_exceptions kind) {
    failed = kind == CORVID_EXC_POOL_FULL;
  }
  EXPECT_TRUE(failed);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field[0], 42);
  for (void* p : hold) c.free(p);
  corvid_drop(c, field);
  EXPECT_EQ(field, nullptr);
  c.recycle();
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(TrackedBlock, ReleasedOnEveryExitUnlessHandedOver) {
  Corvid c(2);
  const int before = c.tracked_allocation_count();
  {
    corvid_block<uint16_t> block(c, 100);
    EXPECT_EQ(c.tracked_allocation_count(), before + 1);
    for (size_t i = 0; i < 100; i++) ASSERT_EQ(block[i], 0) << i;
    // The allocator's slack past the end is there for readers that look
    // ahead: writing into it is not a fault.
    block.get()[100 + Corvid::CORVID_EXTRA_BYTES / sizeof(uint16_t) - 1] = 1;
  }
  EXPECT_EQ(c.tracked_allocation_count(), before);
  {
    // Not cleared, but with the same slack behind it.
    corvid_block<uint8_t> block(c, 10, corvid_uncleared);
    EXPECT_EQ(block.size(), 10u);
    block.get()[10 + Corvid::CORVID_EXTRA_BYTES - 1] = 1;
  }
  try {
    corvid_block<int> block(c, 10, corvid_uncleared);
    EXPECT_EQ(c.tracked_allocation_count(), before + 1);
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "a loader stops");
  } catch (Corvid_exceptions) {
  }
  EXPECT_EQ(c.tracked_allocation_count(), before);

  short* field = corvid_block<short>(c, 8).release();
  EXPECT_EQ(c.tracked_allocation_count(), before + 1);
  corvid_drop(c, field);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(c.tracked_allocation_count(), before);
  corvid_drop(c, field);  // an empty field stays empty
  EXPECT_EQ(c.tracked_allocation_count(), before);
}

TEST(TrackedBlock, AdoptedBlockIsFreedOnEveryExit) {
  Corvid c(2);
  try {
    const auto table = corvid_block<unsigned short>::adopt(c, static_cast<unsigned short*>(c.malloc(64)));
    EXPECT_TRUE(table);
    EXPECT_EQ(c.tracked_allocation_count(), 1);
    corvid_fail(CORVID_EXC_BAD_RAW_DATA, -1, "a loader stops");
  } catch (Corvid_exceptions) {
  }
  EXPECT_EQ(c.tracked_allocation_count(), 0);
  const auto nothing = corvid_block<unsigned short>::adopt(c, nullptr);
  EXPECT_FALSE(nothing);
}

// A count whose byte size does not fit in size_t is out of memory, cleared or
// not: it must never wrap round to a small block.
TEST(TrackedBlock, ImpossibleSizeIsOutOfMemory) {
  Corvid c(2);
  const int before = c.tracked_allocation_count();
  for (bool cleared : {true, false}) {
    SCOPED_TRACE(cleared ? "zeroed" : "uncleared");
    try {
      if (cleared)
        corvid_block<uint64_t> block(c, SIZE_MAX / 4);
      else
        corvid_block<uint64_t> block(c, SIZE_MAX / 4, corvid_uncleared);
      ADD_FAILURE() << "allocated";
    } catch (Corvid_exceptions kind) {
      EXPECT_EQ(kind, CORVID_EXC_OUT_OF_MEMORY);
    }
    EXPECT_EQ(c.tracked_allocation_count(), before);
  }
}

}  // namespace

}  // namespace tracked_block_test
