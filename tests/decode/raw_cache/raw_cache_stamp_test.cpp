/*
 * Checks the stamp arithmetic on a local counter, without a cache.
 */
#include <gtest/gtest.h>

#include "decode/raw_cache_stamp.h"

namespace {

// Distance 0 moves the counter to 100 + 2 * 10 + 1 = 121. Other distances give counter - 2|d|,
// plus 1 when d is positive: 116 for 3, 115 for -3.
TEST(RawCacheStamp, DisplayOpensAnEpochAndNeighboursRankByDistance) {
  quint64 counter = 100;
  EXPECT_EQ(raw_cache_stamp(counter, 10, 0), 121u);
  EXPECT_EQ(counter, 121u);
  EXPECT_EQ(raw_cache_stamp(counter, 10, 3), 116u);
  EXPECT_EQ(raw_cache_stamp(counter, 10, -3), 115u);
  EXPECT_EQ(raw_cache_stamp(counter, 10, 1), 120u);
  EXPECT_EQ(counter, 121u) << "neighbours leave the counter alone";
}

TEST(RawCacheStamp, SmallCounterGivesOne) {
  // Distance 100000 shows that the unsigned subtraction must not wrap.
  for (int d : {3, -3, 100000}) {
    quint64 counter = 5;
    EXPECT_EQ(raw_cache_stamp(counter, 10, d), 1u) << d;
    EXPECT_EQ(counter, 5u);
  }
  quint64 counter = 6;
  EXPECT_EQ(raw_cache_stamp(counter, 10, 3), 1u) << "a counter equal to 2|d| is not greater";
  counter = 7;
  EXPECT_EQ(raw_cache_stamp(counter, 10, -3), 1u);
  EXPECT_EQ(raw_cache_stamp(counter, 10, 3), 2u);
}

}  // namespace
