/*
 * Checks how a folder, a table of per-volume overrides, the stored preferences and the kind of
 * drive together give a worker count and a parallel read count. The tests of fetcherLimits fill
 * the preference map of a Rig, which passes two callbacks on: one reads that map, the other
 * returns the drive number and counts how often it is asked. The prefix matching and the limit by
 * core count are called directly, as they need neither preferences nor a drive.
 */
#include "window/base/fetcher_limits.h"
#include "vocab/pref_key_t.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

struct Rig {
  QMap<QString, qint32> prefs;
  int drive = 1;
  // Adds up over the life of the Rig and is not reset by limits(), so an exact count needs a fresh
  // Rig.
  int driveAsked = 0;

  fetcher_limits_t limits(const QString& folder, const QList<fetcher_volume_limit_t>& table = {}) {
    // A key missing from the map reads as 0, so a test lists just the preferences it needs and a
    // switch left out counts as off. Keys are compared by their exact text.
    const fetcher_pref_t pref = [this](const pref_key_t& key) { return prefs.value(key); };
    const fetcher_drive_t type = [this] {
      ++driveAsked;
      return drive;
    };
    return fetcherLimits(folder, table, pref, type);
  }
};

TEST(FetcherLimits, LongestVolumePrefixWinsWhateverTheCase) {
  const QList<fetcher_volume_limit_t> table = {{"/Volumes/Card", 2, 3}, {"/Volumes/Card/DCIM/", 5, 7}};
  // The path starts with both names once case is ignored, and the longer one, at index 1, is
  // expected. One name ends in a separator and the other does not; both forms have to match.
  EXPECT_EQ(matchingVolumeLimit("/volumes/card/dcim/100", table), 1);
  EXPECT_EQ(matchingVolumeLimit("/VOLUMES/CARD/misc", table), 0);
  EXPECT_EQ(matchingVolumeLimit("/Volumes/Card", table), -1) << "the volume itself without a separator";
  // A bare prefix comparison would accept this path. The name must end at a separator, so Cardigan
  // is not taken for Card.
  EXPECT_EQ(matchingVolumeLimit("/Volumes/Cardigan/x", table), -1);

  Rig rig;
  rig.prefs = {{"VolumeSpecificSettingsEnable", 1}, {"ThumbnailPrefetchThreads2", 4}};
  const fetcher_limits_t chosen = rig.limits("/Volumes/Card/DCIM/100", table);
  EXPECT_EQ(chosen.overrideIndex, 1);
  // The table entries hold name, reads, workers in that order: {5, 7} means 5 reads and 7 workers,
  // and the 7 replaces the general count of 4.
  EXPECT_EQ(chosen.workers, 7);
  EXPECT_EQ(chosen.parallelReads, 5);
  rig.prefs["VolumeSpecificSettingsEnable"] = 0;
  EXPECT_EQ(rig.limits("/Volumes/Card/DCIM/100", table).overrideIndex, -1) << "overrides switched off";
}

TEST(FetcherLimits, OverrideWithoutReadsFallsBackToTheGeneralRule) {
  Rig rig;
  rig.prefs = {{"VolumeSpecificSettingsEnable", 1}, {"ThumbnailPrefetchThreads2", 4}, {"ParallelPrefetchGeneric", 6}};
  // With 0 reads the whole entry is passed over, so its 9 workers are dropped too and both counts
  // come from the preferences, 4 and 6.
  const fetcher_limits_t chosen = rig.limits("/mnt/a/b", {{"/mnt/a", 0, 9}});
  EXPECT_EQ(chosen.overrideIndex, -1);
  EXPECT_EQ(chosen.workers, 4);
  EXPECT_EQ(chosen.parallelReads, 6);
  // An override given only its reads has no workers and decides nothing.
  fetcher_volume_limit_t readsOnly;
  readsOnly.volumeName = QStringLiteral("/mnt/a");
  readsOnly.fileReads = 3;
  EXPECT_EQ(rig.limits("/mnt/a/b", {readsOnly}).overrideIndex, -1);
  EXPECT_EQ(rig.limits("/mnt/a/b", {readsOnly}).parallelReads, 6);
}

TEST(FetcherLimits, DriveKindsLimitWorkersAndReads) {
  struct Case {
    int drive;
    qint32 networkLimit, removableLimit;
    int workers, reads;
  };
  const Case cases[] = {
      {1, 1, 1, 8, 10},  // a local disc: no limit applies
      {3, 1, 1, 2, 3},   // network
      {3, 0, 1, 8, 3},   // network, worker limit off: the general count
      {2, 1, 1, 5, 4},   // removable
      {4, 1, 1, 5, 4},   // optical disc counts as removable
      {2, 1, 0, 8, 4},   // removable, worker limit off
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.drive = c.drive;
    // The general worker count is 8, cut to 2 on a network drive and to 5 on a removable one while
    // the matching switch is on. The general read count is 10, not 1, because the extension is
    // enabled; the drive then lowers it to 3 or 4. The read switches stay on in all rows, so a row
    // with its worker limit off still has limited reads, as in 8 and 3.
    rig.prefs = {{"ThumbnailPrefetchThreads2", 8},
                 {"MetadataFetchNetworkLimit", c.networkLimit},
                 {"MetadataFetchNetworkValue", 2},
                 {"MetadataFrefetchRemovableLimit", c.removableLimit},
                 {"MetadataFetchRemovableValue", 5},
                 {"ParallelPrefetchGenericExtendEnable", 1},
                 {"ParallelPrefetchGenericExtendTo", 10},
                 {"ParallelPrefetchGeneric", 1},
                 {"ParallelPrefetchNetworkLimit", 1},
                 {"ParallelPrefetchNetworkValue", 3},
                 {"ParallelPrefetchRemovableLimit", 1},
                 {"ParallelPrefetchRemovableValue", 4}};
    const fetcher_limits_t chosen = rig.limits("/data/x");
    EXPECT_EQ(chosen.workers, c.workers) << "drive " << c.drive << " limits " << c.networkLimit << c.removableLimit;
    EXPECT_EQ(chosen.parallelReads, c.reads) << "drive " << c.drive;
  }
}

// The reads' own switches: each limit applies only to its kind of drive
// and only while switched on; a value above the general count never raises it.
TEST(FetcherLimits, ReadLimitsFollowTheirOwnSwitches) {
  struct Case {
    int drive;
    qint32 networkLimit, removableLimit, networkValue, removableValue;
    int reads;
  };
  const Case cases[] = {
      {3, 0, 1, 3, 4, 10},   // network, its switch off: the removable one does not apply
      {3, 1, 0, 3, 4, 3},    // network, on
      {2, 1, 0, 3, 4, 10},   // removable, its switch off
      {4, 0, 1, 3, 4, 4},    // optical disc, on
      {1, 1, 1, 3, 4, 10},   // local: neither
      {2, 0, 1, 3, 40, 10},  // a higher limit keeps the general count
      {3, 1, 0, 30, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drive " << c.drive << " switches " << c.networkLimit << c.removableLimit);
    Rig rig;
    rig.drive = c.drive;
    // The extension is off here, so its 20 is ignored and the general count stays 10. A limit is
    // applied as the smaller of the two numbers: 3 gives 3, while 30 or 40 leaves 10.
    rig.prefs = {{"ParallelPrefetchGenericExtendEnable", 0},
                 {"ParallelPrefetchGenericExtendTo", 20},
                 {"ParallelPrefetchGeneric", 10},
                 {"ParallelPrefetchNetworkLimit", c.networkLimit},
                 {"ParallelPrefetchNetworkValue", c.networkValue},
                 {"ParallelPrefetchRemovableLimit", c.removableLimit},
                 {"ParallelPrefetchRemovableValue", c.removableValue}};
    EXPECT_EQ(rig.limits("/data/x").parallelReads, c.reads);
  }
}

TEST(FetcherLimits, DriveTypeAskedForWorkersOnlyWhenALimitIsOn) {
  Rig rig;
  // No limit switch is set. The workers then need no drive type, but the reads ask for it once
  // even with their own limits off.
  rig.prefs = {{"ThumbnailPrefetchThreads2", 3}, {"ParallelPrefetchGeneric", 2000000}};
  const fetcher_limits_t chosen = rig.limits("/data/x");
  EXPECT_EQ(rig.driveAsked, 1) << "only the reads ask";
  EXPECT_EQ(chosen.parallelReads, 999999) << "counts are clamped";
}

TEST(FetcherLimits, RunCountIsAtLeastOneAndAtMostTwiceTheCores) {
  // With 8 cores the ceiling is 2 * 8 = 16, so 1000 is cut to 16 and 6 passes unchanged, while 0
  // is raised to 1.
  EXPECT_EQ(workerCountToRun(0, 8), 1);
  EXPECT_EQ(workerCountToRun(1000, 8), 16);
  EXPECT_EQ(workerCountToRun(6, 8), 6);
}

}  // namespace
