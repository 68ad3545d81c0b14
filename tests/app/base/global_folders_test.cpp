// The global folders the preferences name, and the report of unusable ones.
#include "app/base/global_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Preferences with every global folder in use and named.
KMO_Prefs allFoldersInUse() {
  // These values are chosen so that all four folders pass their conditions. The tests below then
  // break a single condition and expect just that folder to drop out.
  KMO_Prefs prefs;
  prefs.setInt(pref_key::StartupOptionsV2, 3);
  prefs.setInt(pref_key::OpenFolderOptions, 2);
  prefs.setInt(pref_key::UseGlobalTrashFolder, 1);
  // Here 4 is the value that brings the fixed folder into use and 3 is not, whereas for
  // StartupOptionsV2 it is the other way round.
  prefs.setInt(pref_key::CopyMoveSelectorStart, 4);
  prefs.strings[pref_key::StartupFolder] = QStringLiteral("/start");
  prefs.strings[pref_key::OpenFolderFolder] = QStringLiteral("/open");
  prefs.strings[pref_key::GlobalTrashFolderName] = QStringLiteral("/trash");
  prefs.strings[pref_key::CopyMoveFixedFolder] = QStringLiteral("/copy");
  return prefs;
}

// Stands in for the real disk check. The second argument tells whether the folder must be
// writable; ignoring both makes every folder that gets checked end up in the list.
const auto nothingUsable = [](const QString&, bool) { return false; };

QStringList paths(const BadFolderList& records) {
  QStringList out;
  for (const BadFolderInfo& r : records) out << r.path;
  return out;
}

TEST(GlobalFolders, RecordsInCheckOrderWithRoleWritingAndSection) {
  const BadFolderList records = collectBadFolders(allFoldersInUse(), nothingUsable);
  // The order counts, because the lists are compared element by element. The trash folder is the
  // one record that needs writing, and the last number puts the first two records in section 0 and
  // the other two in section 1.
  const BadFolderList expected = {
      {"/start", "Startup folder", false, 0},
      {"/open", "Open dialog start at folder", false, 0},
      {"/trash", "Global _Rejected folder", true, 1},
      {"/copy", "Copy/Move selector start folder", false, 1},
  };
  EXPECT_EQ(records, expected);
}

TEST(GlobalFolders, OnlyFoldersInUseAndNamedAreChecked) {
  // Each row changes one preference, by key, and names the path that must disappear. The trash
  // folder has two rows, since it needs both its switch and a name.
  const struct {
    const char* what;
    const char* key;
    QVariant value;  // an int for the condition, a text for the folder
    QString absent;
  } cases[] = {
      {"start-up option 4", "StartupOptionsV2", 4, "/start"},
      {"Open dialog option 1", "OpenFolderOptions", 1, "/open"},
      {"global rejected folder off", "UseGlobalTrashFolder", 0, "/trash"},
      {"global rejected folder unnamed", "GlobalTrashFolderName", QString(), "/trash"},
      {"copy/move start 3", "CopyMoveSelectorStart", 3, "/copy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KMO_Prefs prefs = allFoldersInUse();
    // The type of the value picks the store to write to. QString() still makes a QVariant of
    // string type, so the unnamed case takes the else branch and stores an empty name.
    if (c.value.type() == QVariant::Int)
      prefs.setInt(pref_key_t(QString::fromLatin1(c.key)), c.value.toInt());
    else
      prefs.strings[pref_key_t(QString::fromLatin1(c.key))] = c.value.toString();
    const QStringList found = paths(collectBadFolders(prefs, nothingUsable));
    // Four folders minus the one switched off. Together with the next check this shows that the
    // other three stayed.
    EXPECT_EQ(found.size(), 3);
    EXPECT_FALSE(found.contains(c.absent));
  }
  // With all four folders in use but usable, nothing is reported: the list holds failures, not the
  // folders checked.
  EXPECT_TRUE(collectBadFolders(allFoldersInUse(), [](const QString&, bool) { return true; }).isEmpty());
}

TEST(GlobalFolders, UsableMeansAnExistingReadableFolder) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("file.txt"));
  // Opening for writing creates the file, and the temporary QFile closes it at the end of the
  // statement. An empty file is enough, as only its being a file matters below.
  QFile(file).open(QIODevice::WriteOnly);
  EXPECT_TRUE(folder_usable(dir.path(), true));
  // The added "/." names the same folder, so a path need not be in its shortest form to be
  // accepted.
  EXPECT_TRUE(folder_usable(dir.path() + QStringLiteral("/."), false));
  EXPECT_FALSE(folder_usable(dir.filePath(QStringLiteral("missing")), false));
  EXPECT_FALSE(folder_usable(file, false));
}

TEST(GlobalFolders, ReadOnlyFolderIsUsableOnlyForReading) {
  QTemporaryDir dir;
  const QString readOnly = dir.filePath(QStringLiteral("ro"));
  ASSERT_TRUE(QDir().mkdir(readOnly));
  // The owner keeps read and execute permission; on a folder the latter is what allows entering
  // it. Only writing is taken away.
  ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
  EXPECT_TRUE(folder_usable(readOnly, false));
  // A user such as root can write in spite of the permission bits, and the last check would then
  // fail for no fault of folder_usable. The reading check above holds for any user and so runs
  // first.
  if (QFileInfo(readOnly).isWritable()) GTEST_SKIP() << "permissions do not bind this user";
  EXPECT_FALSE(folder_usable(readOnly, true));
}

TEST(GlobalFolders, ReadOnlyRejectedFolderIsReportedAsNotWritable) {
  KMO_Prefs prefs = allFoldersInUse();
  // Behaves like a disk on which everything can be read and nothing written, so only a record that
  // needs writing can fail.
  const auto readOnly = [](const QString&, bool needsWriting) { return !needsWriting; };
  const BadFolderList records = collectBadFolders(prefs, readOnly);
  // ASSERT rather than EXPECT, because the text checked next depends on there being exactly this
  // one record.
  ASSERT_EQ(paths(records), QStringList{"/trash"});
  EXPECT_TRUE(badFoldersText(records).startsWith(
      QStringLiteral("Global folder is missing from your system or not writable:<ul>")));
}

TEST(GlobalFolders, TextCountsRecordsAndWritingNeeds) {
  const BadFolderInfo start{"/start", "Startup folder", false, 0};
  const BadFolderInfo trash{"/trash", "Global _Rejected folder", true, 1};
  const QString tail = QStringLiteral(
      "</ul><p>Use <b>Edit</b> button to edit your preferences, <b>Ignore</b> to continue to program, and "
      "<b>Disable</b> to disable this check");
  // One record gives "folder is" and two give "folders are". "or not writable" appears as soon as
  // one record in the list needs writing, even though the start-up folder does not.
  const struct {
    BadFolderList records;
    QString expected;
  } cases[] = {
      {{start}, "Global folder is missing from your system:<ul><li>Startup folder: <b>/start</b>" + tail},
      {{start, trash},
       "Global folders are missing from your system or not writable:<ul><li>Startup folder: <b>/start</b>"
       "<li>Global _Rejected folder: <b>/trash</b>" + tail},
  };
  for (const auto& c : cases) EXPECT_EQ(badFoldersText(c.records), c.expected);
}

TEST(GlobalFolders, LabelWidthFollowsTheLongestItemWithinLimits) {
  const auto width = [](int pathLength) {
    return badFoldersLabelWidth({{QString(pathLength, QLatin1Char('x')), "Startup folder", false, 0}});
  };
  // An item is "<li>Startup folder: <b>" (23 letters), the path and "</b>" (4).
  EXPECT_EQ(width(1), 30);
  // 23 + 50 + 4 = 77 lies within the limits and is used as it is. A path of 1 letter adds up to 28
  // and is raised to 30; one of 500 adds up to 527 and is cut to 100.
  EXPECT_EQ(width(50), 77);
  EXPECT_EQ(width(500), 100);
}

}  // namespace
