/*
 * Builds a 5 x 4 window over rows six values apart and checks that element, row and sub-window
 * access land on the expected buffer places. The second test runs only where the view checks its
 * accesses, and expects stray ones to end the process with a message.
 */
#include "rawlib/decoders/plane_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(PlaneView, RowsAndWindowsAddressThePitchedBuffer) {
  std::vector<uint16_t> buf(4 * 6, 0);
  corvid_plane_view<uint16_t> v(buf.data(), 5, 4, 6);  // one spare column per row
  v(3, 4) = 7;
  EXPECT_EQ(buf[3 * 6 + 4], 7);
  EXPECT_EQ(v.row(2), buf.data() + 12);
  auto w = v.sub(1, 2, 2, 3);
  EXPECT_EQ(w.width(), 3u);
  EXPECT_EQ(w.height(), 2u);
  w(1, 2) = 9;
  EXPECT_EQ(buf[2 * 6 + 4], 9);
  EXPECT_TRUE(corvid_plane_view<uint16_t>().empty());
}

TEST(PlaneViewDeathTest, CheckedBuildsStopAtAStrayAccess) {
  if (!corvid_plane_view<uint16_t>::checked) GTEST_SKIP() << "release build: accesses are not checked";
  std::vector<uint16_t> buf(4 * 6, 0);
  corvid_plane_view<uint16_t> v(buf.data(), 5, 4, 6);
  EXPECT_DEATH(v(0, 5) = 1, "outside the plane \\(0, 5\\)");  // the spare column is not in the window
  EXPECT_DEATH(v(4, 0) = 1, "outside the plane");
  EXPECT_DEATH(v.row(4), "row outside");
  EXPECT_DEATH(v.sub(3, 0, 2, 1), "window outside");
  // Column 3 lies inside the parent's five, so only the sub-window's own width can reject it.
  EXPECT_DEATH(v.sub(0, 0, 1, 3)(0, 3) = 1, "outside the plane");
}

}  // namespace
