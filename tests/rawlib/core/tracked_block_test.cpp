// corvid_block: tracked memory with an owner.
#include <gtest/gtest.h>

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

}  // namespace

}  // namespace tracked_block_test
