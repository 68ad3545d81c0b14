// Per-channel histograms: bins of counters that parallel jobs join by
// addition, and the comparison the serial and parallel roads are held to.
#include "processing/histogram.h"

#include <gtest/gtest.h>

namespace {

hist_t<3> bin(quint32 a, quint32 b, quint32 c) {
  hist_t<3> h;
  h.c[0] = a;
  h.c[1] = b;
  h.c[2] = c;
  return h;
}

TEST(Histogram, ABinAddsAndComparesEveryChannel) {
  const hist_t<3> zero;
  EXPECT_TRUE(zero == bin(0, 0, 0));
  hist_t<3> sum = bin(1, 2, 3);
  sum += bin(10, 20, 30);
  EXPECT_TRUE(sum == bin(11, 22, 33));
  // A difference in any one channel makes two bins unequal.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    hist_t<3> other = sum;
    other.c[k] += 1;
    EXPECT_FALSE(sum == other);
    EXPECT_FALSE(other == sum);
  }
}

TEST(Histogram, PartialHistogramsJoinAndAResetEmptiesAllBins) {
  using small_t = histogram_t<3, 4>;
  small_t a;
  EXPECT_EQ(a.count, 0);
  ASSERT_EQ(a.bins.size(), 4);
  for (const hist_t<3>& b : a.bins) EXPECT_TRUE(b == hist_t<3>());

  a.count = 5;
  a.bins[3] = bin(1, 2, 3);
  small_t b;
  b.count = 2;
  b.bins[3] = bin(4, 0, 1);
  b.bins[0] = bin(0, 7, 0);
  const small_t sum = a + b;
  EXPECT_EQ(sum.count, 7);
  EXPECT_TRUE(sum.bins[3] == bin(5, 2, 4));
  EXPECT_TRUE(sum.bins[0] == bin(0, 7, 0));
  EXPECT_TRUE(sum.bins[1] == hist_t<3>());
  EXPECT_EQ(a.count, 5) << "the sum leaves its first term alone";

  // A histogram without bins takes the other's.
  small_t empty;
  empty.bins.clear();
  empty += sum;
  EXPECT_TRUE(empty == sum);

  // Equal only in count and in every bin.
  small_t other = sum;
  other.count += 1;
  EXPECT_FALSE(other == sum);
  other = sum;
  other.bins[2].c[1] = 1;
  EXPECT_FALSE(other == sum);

  small_t used = sum;
  used.bins.resize(2);
  used.reset();
  EXPECT_TRUE(used == small_t());
}

}  // namespace
