/*
 * Checks two sets of rules. The first decides from the drive type, the path and the preferences
 * whether a folder's files and the folder tree are monitored. The second adds a folder to the
 * favorites through a port, which a fake replaces here to record the order of the calls.
 */
#include "folders/base/folder_monitor_rules.h"

#include <QStringList>

#include <gtest/gtest.h>

#include "folders/base/kmo_volumeinfo.h"

namespace {

TEST(FolderMonitorRules, DriveKindAndPreferencesDecideBothMonitors) {
  // The flags are filled by position, so these constants depend on the field order of
  // kmo_monitor_prefs_t; swapping two fields would still compile but set the wrong switch.
  const kmo_monitor_prefs_t none{};
  const kmo_monitor_prefs_t all{1, 0, 0, 0};
  const kmo_monitor_prefs_t network{0, 1, 0, 0};
  const kmo_monitor_prefs_t unknown{0, 0, 1, 0};
  const kmo_monitor_prefs_t removable{0, 0, 0, 1};
  struct Case {
    const char* name;
    int type;
    kmo_monitor_prefs_t prefs;
    bool files, tree;
  } cases[] = {
      {"local, none", KMO_DriveLocal, none, true, true},
      {"internal flash, none", KMO_DriveInternalFlash, none, true, true},
      {"removable, none", KMO_DriveRemovable, none, false, false},
      {"network, none", KMO_DriveNetwork, none, false, false},
      {"unknown, none", KMO_DriveUnknown, none, false, false},
      {"removable, all drives", KMO_DriveRemovable, all, true, false},
      {"network, all drives", KMO_DriveNetwork, all, true, false},
      {"network, network", KMO_DriveNetwork, network, true, true},
      {"removable, network", KMO_DriveRemovable, network, false, false},
      {"unknown, unknown", KMO_DriveUnknown, unknown, true, false},
      {"optical, removable", KMO_DriveOptical, removable, true, true},
      {"removable, removable", KMO_DriveRemovable, removable, true, true},
      {"network, removable", KMO_DriveNetwork, removable, false, false},
  };
  // The all drives switch brings only the files monitor. A network or removable drive's own switch
  // brings both, and the unknown switch again only the files.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filesMonitorWanted(c.type, "/media/u/CARD/DCIM", c.prefs), c.files);
    EXPECT_EQ(folderMonitorWanted(c.type, c.prefs), c.tree);
  }
}

TEST(FolderMonitorRules, AnAddressWithinTheFirstEightCharactersIsAlwaysWatched) {
  // No switch is set, so the path alone decides: "://" stands at index 3 in the first and at 13 in
  // the second.
  EXPECT_TRUE(filesMonitorWanted(KMO_DriveRemovable, "smb://host/share", {}));
  EXPECT_FALSE(filesMonitorWanted(KMO_DriveRemovable, "/mnt/abcdefgh://x", {}));
  EXPECT_FALSE(folderMonitorWanted(KMO_DriveUnknown, {1, 1, 1, 1}));
}

// Logs the lock, mark and release calls; an addition shows in the list instead.
struct FakeFavorites : KMO_FavoritesAddPort {
  bool lockFree = true;
  QStringList list{"/a", "/b"};
  QStringList calls;
  bool takeProcessingLock() override {
    calls << "lock";
    return lockFree;
  }
  void releaseProcessingLock() override { calls << "release"; }
  // Removing before prepending keeps a folder from being listed twice: adding /b to /a, /b gives
  // /b, /a.
  void addToFavorites(const QString& folder) override {
    list.removeAll(folder);
    list.prepend(folder);
  }
  void markShownFolder() override { calls << "mark"; }
};

TEST(AddFolderToFavorites, ABusyLockLeavesTheListAndAnEmptyFolderStillReleases) {
  FakeFavorites busy;
  busy.lockFree = false;
  addFolderToFavorites(busy, "/c");
  EXPECT_EQ(busy.list, QStringList({"/a", "/b"}));
  // A lock that was not obtained must not be released, as it belongs to another holder.
  EXPECT_EQ(busy.calls, QStringList({"lock"}));

  FakeFavorites empty;
  addFolderToFavorites(empty, QString());
  EXPECT_EQ(empty.list, QStringList({"/a", "/b"}));
  EXPECT_EQ(empty.calls, QStringList({"lock", "release"}));

  FakeFavorites added;
  addFolderToFavorites(added, "/b");
  EXPECT_EQ(added.list, QStringList({"/b", "/a"}));
  // The shown folder is marked while the lock is still held.
  EXPECT_EQ(added.calls, QStringList({"lock", "mark", "release"}));
}

}  // namespace
