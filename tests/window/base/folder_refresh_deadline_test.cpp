/*
 * Checks a deadline of the start time plus three periods given in seconds: 1000 + 3 * 2.5 * 1000 =
 * 8500 milliseconds.
 */
#include "window/base/folder_refresh_deadline.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderRefreshDeadline, ThreeTimesThePeriodWithoutWrapping) {
  EXPECT_EQ(folderRefreshDeadline(1000, 2.5), 8500);
  // Cut to 32 bits, this start time would become 5.
  const qint64 past32Bits = (qint64(1) << 32) + 5;
  EXPECT_EQ(folderRefreshDeadline(past32Bits, 1.0), past32Bits + 3000);
  const qint64 today = Q_INT64_C(1797206400000);
  EXPECT_EQ(folderRefreshDeadline(today, 1.0) - today, 3000);
}

}  // namespace
