// Folder names and hidden folder prefixes derived from the preferences.
#include "app/base/folder_names.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Each test starts from a new KMO_Prefs, asks for the derived value, then changes a setting and
// asks again, so the statements within a test build on one another. The functions take everything
// from the prefs passed in, and an empty result means that there is no folder or prefix to use.
TEST(FolderNames, SelectedSubfolderOnlyWhenUsed) {
  KMO_Prefs prefs;
  EXPECT_TRUE(selectedSubfolderName(prefs).isEmpty());
  prefs.setInt(pref_key::UseSelectedSubfolder, 1);
  EXPECT_EQ(selectedSubfolderName(prefs), QStringLiteral("_Selected"));
}

TEST(FolderNames, TrashFolderIsLocalOrGlobal) {
  KMO_Prefs prefs;
  EXPECT_FALSE(useGlobalTrashFolder(prefs));
  EXPECT_EQ(trashFolderName(prefs), QStringLiteral("_Rejected"));
  prefs.setInt(pref_key::UseGlobalTrashFolder, 1);
  EXPECT_TRUE(useGlobalTrashFolder(prefs));
  EXPECT_TRUE(trashFolderName(prefs).isEmpty());  // no global folder named
  prefs.strings.insert(pref_key::GlobalTrashFolderName, QStringLiteral("/data/Trash"));
  EXPECT_EQ(trashFolderName(prefs), QStringLiteral("/data/Trash"));
}

TEST(FolderNames, DisabledPrefixesDropEmptyPartsAndLowerCase) {
  KMO_Prefs prefs;
  EXPECT_TRUE(mkDisabledPrefixes(prefs).isEmpty());
  // Splitting this text at the semicolons gives four parts, three of them empty. An empty prefix
  // is the start of every path, so keeping one would match all folders.
  prefs.strings.insert(pref_key::DisableFolderPaths, QStringLiteral(";;/Media/Photos/Old;"));
  EXPECT_EQ(mkDisabledPrefixes(prefs), QStringList{QStringLiteral("/media/photos/old")});
  prefs.strings.insert(pref_key::DisableFolderPaths, QStringLiteral("/B;/a"));
  EXPECT_EQ(mkDisabledPrefixes(prefs), (QStringList{"/b", "/a"}));  // stored order
}

}  // namespace
