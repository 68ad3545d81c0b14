/*
 * Checks the plain functions that turn hot-folder preferences into option bits, times in
 * milliseconds, the decision to scan and the caption. They work from their arguments alone, so
 * each test is a table of inputs and results.
 */
#include "browse/filelist/base/hotfolder_rules.h"

#include <gtest/gtest.h>

#include "browse/filelist/base/hotfolder_params.h"

namespace {

// Any nonzero check value turns checking on, and join modes other than 1 and 2 add no waiting bit.
TEST(HotfolderRules, OptionBitsFollowThePreferences) {
  const struct {
    int join, joinMode, check, sortOrder, flags;
  } cases[] = {
      {1, 0, 0, 0, HF_PAIR_RAW_JPEG},
      {1, 1, 0, 0, HF_PAIR_RAW_JPEG | HF_WAIT_FOR_RAW},
      {1, 2, 0, 0, HF_PAIR_RAW_JPEG | HF_WAIT_FOR_PAIR},
      {1, 3, 0, 0, HF_PAIR_RAW_JPEG},
      {0, 2, 0, 0, 0},  // no pairing: no waiting bit either
      {0, 1, 1, 1, HF_CHECK_FILES | HF_ORDER_BY_TIME},
      {1, 0, 5, 2, HF_PAIR_RAW_JPEG | HF_CHECK_FILES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.join << " " << c.joinMode << " " << c.check << " " << c.sortOrder);
    EXPECT_EQ(hotfolderFlags(c.join, c.joinMode, c.check, c.sortOrder), c.flags);
  }
}

// Seconds become milliseconds, and a result below 1 or too large gives 0. Settling takes half the
// period, or 300 ms without one. The interval is at least 100 and at most twice the period, or
// 2000 without one.
TEST(HotfolderRules, RefreshPeriodSettleTimeAndLeastScanInterval) {
  EXPECT_EQ(hotfolderRefreshPeriodMs(1, 1.5f), 1500);
  EXPECT_EQ(hotfolderRefreshPeriodMs(0, 1.5f), 0);
  EXPECT_EQ(hotfolderRefreshPeriodMs(1, 0.0004f), 0);
  EXPECT_EQ(hotfolderRefreshPeriodMs(1, 1e12f), 0);
  EXPECT_EQ(hotfolderSettleMs(1500), 750);
  EXPECT_EQ(hotfolderSettleMs(0), 300);
  EXPECT_EQ(hotfolderMinIntervalMs(20, 0), 100);
  EXPECT_EQ(hotfolderMinIntervalMs(5000, 1500), 3000);
  EXPECT_EQ(hotfolderMinIntervalMs(5000, 0), 2000);
  EXPECT_EQ(hotfolderMinIntervalMs(700, 1500), 700);
}

TEST(HotfolderRules, AScanIsDueOnChangesOrAfterTheForcedPeriod) {
  EXPECT_FALSE(hotfolderScanDue(99, 100, 3, 0)) << "too soon after the last scan";
  EXPECT_TRUE(hotfolderScanDue(100, 100, 1, 0));
  EXPECT_FALSE(hotfolderScanDue(100000, 100, 0, 0)) << "no changes, no forced period";
  EXPECT_FALSE(hotfolderScanDue(1500, 100, 0, 1500));
  // The forced period must be exceeded, not just reached.
  EXPECT_TRUE(hotfolderScanDue(1501, 100, 0, 1500));
}

TEST(HotfolderRules, TheCaptionNamesTheHotFolderWhileTheModeIsOn) {
  EXPECT_EQ(hotfolderCaptionText("/a/b", "/c", true), "Hotfolder: /a/b");
  EXPECT_EQ(hotfolderCaptionText("", "/c", true), "Hotfolder: /c");
  EXPECT_EQ(hotfolderCaptionText("/a/b", "/c", false), "/a/b");
  EXPECT_EQ(hotfolderCaptionText("", "", true), "");
}

}  // namespace
