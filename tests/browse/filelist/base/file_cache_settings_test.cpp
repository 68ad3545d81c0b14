/*
 * Checks how stored preferences turn into the arrival delay, the join bits and the refresh period.
 */
#include "browse/filelist/base/file_cache_settings.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(FileCacheSettings, ArrivalDelayTakesSecondsAndClamps) {
  // Stored values from 1 to 99 count as seconds and are written back as milliseconds; the result
  // is limited to 100..50000. So 99 is stored as 99000 but gives 50000, while 0 stays stored and
  // gives 100.
  const struct {
    int stored, delay, storedAfter;
  } cases[] = {{5, 5000, 5000},   {1, 1000, 1000},   {99, 50000, 99000}, {0, 100, 0},
               {100, 100, 100},   {2000, 2000, 2000}, {60000, 50000, 60000}, {-5, 100, -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    KMO_Prefs prefs;
    prefs.ints[pref_key::FileArrivalDelay] = c.stored;
    EXPECT_EQ(fileArrivalDelay(prefs), c.delay);
    EXPECT_EQ(prefs.ints.value(pref_key::FileArrivalDelay), c.storedAfter);
  }
}

TEST(FileCacheSettings, JoinFlagsAndRefreshPeriod) {
  KMO_Prefs prefs;
  EXPECT_EQ(fileJoinFlags(prefs), 1u);
  prefs.ints[pref_key::HEICJoinRAW] = 1;
  EXPECT_EQ(fileJoinFlags(prefs), 3u);
  prefs.ints[pref_key::JoinRawAndJpeg] = 0;
  EXPECT_EQ(fileJoinFlags(prefs), 2u);
  EXPECT_FLOAT_EQ(directoryRefreshPeriod(prefs), 1.0f);
  prefs.floats.remove(pref_key::DirectoryRefreshPeriod);
  EXPECT_FLOAT_EQ(directoryRefreshPeriod(prefs), 1.0f);
}

}  // namespace
