// The Rollei loader: 10-bit values in groups of 10 bytes, two runs.
#include <gtest/gtest.h>

#include <utility>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/rollei_writer.h"

namespace {

using kmo::test::LoaderFixture;

TEST(RolleiLoadRaw, TwoRunsOfGroupsRoundTrip) {
  const int w = 16, h = 5;
  const auto v = kmo::test::values(w * h, 10, 60);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.file(kmo::test::rollei_groups(v));
  ASSERT_EQ(fx.run(&Corvid::rollei_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
  EXPECT_EQ(fx.data_errors(), 0);
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 1023u);
}

TEST(RolleiLoadRaw, EightByteFileStoresNothingButSetsTheWhiteLevel) {
  LoaderFixture fx;
  fx.geometry(8, 2);
  fx.file({1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(fx.run(&Corvid::rollei_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.data_errors(), 0);
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 1023u);
}

TEST(RolleiLoadRaw, GroupsBeyondTheBufferAreCountedAndDropped) {
  // An 8 x 1 image with room for 8 rows more (64 values): 20 groups carry
  // 100 values for the first run.
  const auto v = kmo::test::values(8 * 20, 10, 61);
  LoaderFixture fx;
  fx.geometry(8, 1);
  fx.file(kmo::test::rollei_groups(v));
  ASSERT_EQ(fx.run(&Corvid::rollei_load_raw), CORVID_SUCCESS);
  EXPECT_GT(fx.data_errors(), 0);
}

// The values of an 8 x 1 image may fill 64 places: the first run's five a
// group from 0, the second run's three a group from 5. Twelve groups end
// the first run at 59; fourteen put its last six at 64 to 69, from one past
// on; twenty put 36 of the first run's and the second's last (at 64) past.
// (A first error in the last group would be the file ending early.)
TEST(RolleiLoadRaw, EachValuePastTheLastPlaceIsOneDataError) {
  for (const auto& [groups, errors] : {std::pair{12, 0}, std::pair{14, 6}, std::pair{20, 37}}) {
    SCOPED_TRACE(groups);
    const auto v = kmo::test::values(8 * (size_t)groups, 10, 62);
    LoaderFixture fx;
    fx.geometry(8, 1);
    fx.file(kmo::test::rollei_groups(v));
    ASSERT_EQ(fx.run(&Corvid::rollei_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.data_errors(), errors);
  }
}

}  // namespace
