// The folder tree's stop list, bad mounts, volume lookups, captions, refresh
// chain and folder lists.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "folders/base/cleanup_folder_list.h"
#include "folders/base/drive_captions.h"
#include "folders/base/entry_names.h"
#include "folders/base/folder_refresh_chain.h"
#include "folders/base/folder_stop_list.h"
#include "folders/base/platform_paths.h"
#include "folders/base/rewrite_folder_list.h"
#include "folders/base/volume_paths.h"

namespace {

// match() searches anywhere in the path, so an expression covers the whole path only if it carries
// its own anchors.
bool hidden(const QList<QRegularExpression>& stopList, const QString& path) {
  for (const QRegularExpression& re : stopList)
    if (re.match(path).hasMatch()) return true;
  return false;
}

TEST(FolderStopList, HidesSystemFoldersAndDisabledPrefixesAsExpressions) {
  // Disabled folders are used as expressions that ignore case and are open at the end, so
  // /volumes/card also hides /Volumes/Card2. In a+b the plus means "one or more a", which hides
  // /users/me/ab but not the folder really named a+b.
  const auto stop = makeStopList({"/volumes/card", "/users/me/a+b"}, false);
  for (const char* p : {"/bin", "/usr", "/private", "/proc", "/sys", "/dev", "/run", "/tmp", "/Users/me/.config",
                        "/Users/me/x.sparsebundle", "/Users/me/Cat.lrdata", "/Volumes/Card", "/Volumes/CARD/DCIM",
                        "/Volumes/Card2", "/users/me/ab"})
    EXPECT_TRUE(hidden(stop, p)) << p;
  for (const char* p : {"/Users/bin", "/home", "/home/me/Pictures", "/media/me/CARD", "/Users/me/a+b", "/binx"})
    EXPECT_FALSE(hidden(stop, p)) << p;

  // The second argument leaves out the system's rows. A disabled "/" matches the root alone; taken
  // as a prefix it would hide every folder.
  const auto all = makeStopList({"/"}, true);
  ASSERT_EQ(all.size(), 1);
  EXPECT_TRUE(hidden(all, "/"));
  EXPECT_FALSE(hidden(all, "/bin"));
  EXPECT_FALSE(hidden(all, "/Users/me/.config"));
}

// Each row of the system's stop list by a folder it hides and a near name
// it leaves.
TEST(FolderStopList, EveryRowHidesItsFolderOnly) {
  const auto stop = makeStopList({}, false);
  // The count ties denyFolders() to the table below: a row added there fails here, which is the
  // sign to add its pair of names too.
  EXPECT_EQ(denyFolders().size(), 19);
  // The plain folder rows match the whole path, so /bin goes and /bin/x stays. The bundle row goes
  // by the ending, so one more character, as in b.sparsebundle2, is enough to escape it.
  const struct {
    const char* hides;
    const char* leaves;
  } rows[] = {{"/bin", "/bin/x"},
              {"/private", "/privates"},
              {"/etc", "/etc/x"},
              {"/cores", "/core"},
              {"/dev", "/devices"},
              {"/net", "/nets"},
              {"/sbin", "/sbin2"},
              {"/usr", "/usr/local"},
              {"/var", "/vars"},
              {"/tmp", "/tmp/x"},
              {"/Network", "/Network/x"},
              {"/Library/Documentation/User Information.localized", "/Library/Documentation"},
              {"/Volumes/Time Machine Backups", "/Volumes/Time Machine"},
              {"/a/b.sparsebundle", "/a/b.sparsebundle2"},
              {"/a/.b", "/a/b."},
              {"/a/b.LRDATA", "/a/lrdata"},
              {"/proc", "/proc/1"},
              {"/sys", "/system"},
              {"/run", "/runs"}};
  for (const auto& r : rows) {
    EXPECT_TRUE(hidden(stop, QString::fromLatin1(r.hides))) << r.hides;
    EXPECT_FALSE(hidden(stop, QString::fromLatin1(r.leaves))) << r.leaves;
  }
}

TEST(PlatformPaths, RemovableMountRootsAreTheUsersOwnAndTheHomeRootStaysVisible) {
  const QStringList roots = removableMountRoots();
  ASSERT_EQ(roots.size(), 2);
  // "/media/" is 7 characters long, so a longer root has a name after it.
  EXPECT_TRUE(roots.at(0).startsWith("/media/") && roots.at(0).size() > 7);
  EXPECT_EQ(roots.at(1), "/run" + roots.at(0));
  EXPECT_FALSE(hidden(makeStopList({}, false), homeRoot()));
}

TEST(VolumePaths, OrderBadMountsAndTheVolumeOfAFolder) {
  QStringList paths = {"/", "/Volumes/B", "/Volumes/A"};
  // "/" is a prefix of every absolute path, so it has to come last: a lookup taking the first
  // match would otherwise stop at it and never reach /Volumes/Card.
  sortVolumePaths(paths);
  EXPECT_EQ(paths, QStringList({"/Volumes/A", "/Volumes/B", "/"}));

  const QStringList bad = {"/Volumes/Card"};
  // A bad mount matches as a bare prefix with letter case respected, so Card also covers Card2/x.
  // "/" matches only itself, or one bad root would rule out every folder.
  EXPECT_TRUE(isOnBadMount(bad, "/Volumes/Card"));
  EXPECT_TRUE(isOnBadMount(bad, "/Volumes/Card2/x"));
  EXPECT_FALSE(isOnBadMount(bad, "/volumes/card"));
  EXPECT_TRUE(isOnBadMount({"/"}, "/"));
  EXPECT_FALSE(isOnBadMount({"/"}, "/x"));

  QHash<QString, KMO_VolumeInfo> volumes;
  for (const char* p : {"/", "/Volumes/Card"}) {
    KMO_VolumeInfo v;
    v.path = p;
    v.valid = true;
    v.driveType = QString(p) == "/" ? KMO_DriveLocal : KMO_DriveRemovable;
    volumes.insert(p, v);
  }
  // QHash returns its keys in no fixed order, so they are sorted before any lookup.
  QStringList vp = volumes.keys();
  sortVolumePaths(vp);
  // No separator is needed after the volume path: CARD answers for CARD2.
  EXPECT_EQ(folderVolume(volumes, vp, "/Volumes/Card2/x").path, "/Volumes/Card");
  EXPECT_EQ(folderVolume(volumes, vp, "/volumes/card/DCIM").path, "/Volumes/Card");
  EXPECT_EQ(folderVolume(volumes, vp, "/Users/me").path, "/");
  // The lookup goes by the path list: with an empty one nothing is found, though the hash holds
  // "/".
  EXPECT_FALSE(folderVolume(volumes, {}, "/x").valid);
  // volumeAt wants the volume's whole path, letter case aside, while folderVolume also answers for
  // folders below it.
  EXPECT_EQ(volumeAt(volumes, vp, "/volumes/CARD").path, "/Volumes/Card");
  EXPECT_FALSE(volumeAt(volumes, vp, "/Volumes/Card/DCIM").valid);
  EXPECT_FALSE(volumeAt(volumes, vp, "").valid);
}

TEST(DriveCaptions, CaptionsOfVolumeRows) {
  QHash<QString, KMO_VolumeInfo> volumes;
  // The type comes in as an int so that values outside the drive types, -1 and 9, can be stored
  // too.
  const auto add = [&](const char* path, const char* label, int type) {
    KMO_VolumeInfo v;
    v.path = path;
    v.label = QString::fromUtf8(label);
    v.driveType = KMO_DriveType(type);
    v.valid = true;
    volumes.insert(path, v);
  };
  add("/Volumes/CARD01", "CARD01", 2);
  add("/Volumes/X", "", 2);
  add("/Volumes/Low", "", -1);
  add("/Volumes/High", "", 9);
  EXPECT_EQ(volumeCaption("/", volumes, "/"), "Computer");
  // A label is shown with the path in brackets; without one the path is followed by the drive
  // type's caption.
  EXPECT_EQ(volumeCaption("/Volumes/CARD01", volumes, "CARD01"), "CARD01 (/Volumes/CARD01)");
  EXPECT_EQ(volumeCaption("/Volumes/X", volumes, "X"), "/Volumes/X Removable Drive");
  // There are eight captions, so -1 and 9 have none of their own: a type below the range reads
  // Unknown Drive and one above it Querying.
  EXPECT_EQ(volumeCaption("/Volumes/Low", volumes, "Low"), "/Volumes/Low Unknown Drive");
  EXPECT_EQ(volumeCaption("/Volumes/High", volumes, "High"), "/Volumes/High Querying");
  EXPECT_EQ(volumeCaption("/Volumes/Other", volumes, "Other"), "Other");
  // The closing separator is dropped except from the root, which would be left empty.
  EXPECT_EQ(formatDrive("/Volumes/X/"), "/Volumes/X");
  EXPECT_EQ(formatDrive("/"), "/");
  EXPECT_EQ(driveCaptions().size(), 8);
}

TEST(FolderRefreshChain, RunsFromTheOutermostLevelAndKeepsTheTwelveDeepest) {
  QTemporaryDir tmp;
  // Symbolic links in the temporary path are resolved first, so the parents cut from its text are
  // the real folders.
  const QString top = QDir(tmp.path()).canonicalPath();
  QDir().mkpath(top + "/a/b/c/d");
  QStringList expected;
  // Prepending while climbing puts the outermost folder first. The whole chain must fit into
  // twelve entries: from /tmp/x it has seven, the root included.
  for (QString p = top + "/a/b/c/d"; p != "/"; p = QFileInfo(p).path()) expected.prepend(p);
  expected.prepend("/");
  EXPECT_EQ(folderRefreshChain(top + "/a/b/c/d"), expected);

  QString deep = top;
  for (int i = 0; i < 15; ++i) deep += "/l" + QString::number(i);
  QDir().mkpath(deep);
  const QStringList chain = folderRefreshChain(deep);
  ASSERT_EQ(chain.size(), 12);
  EXPECT_EQ(chain.last(), deep);
  // The levels run from l0 to l14, and the twelve deepest are l3 to l14, so the chain starts at
  // l3.
  EXPECT_EQ(chain.first(), top + "/l0/l1/l2/l3");

  // For a folder that does not exist the chain holds just that folder, without its parents.
  EXPECT_EQ(folderRefreshChain("/no/such/folder"), QStringList({"/no/such/folder"}));
}

TEST(FolderLists, RewriteAndCleanupAfterARenameOrARemoval) {
  // Entries match from their start, letter case aside, and only up to a separator or the end. So
  // /A/B becomes /a/z and /a/b/ keeps its slash, while /a/bc and /backup/a/b/x stay as they are.
  EXPECT_EQ(rewriteFolderList({"/A/B", "/a/b/c", "/a/bc", "/x", "/a/b/", "/backup/a/b/x"}, "/a/b", "/a/z"),
            QStringList({"/a/z", "/a/z/c", "/a/bc", "/x", "/a/z/", "/backup/a/b/x"}));
  const QStringList in = {"/A/B", "/a/b/c", "/a/bc"};
  QStringList removed;
  EXPECT_EQ(cleanupFolderList(in, "/a/b", &removed), QStringList({"/a/bc"}));
  EXPECT_EQ(removed, QStringList({"/A/B", "/a/b/c"}));
  // The list of removed folders is optional, and null leaves the result the same.
  EXPECT_EQ(cleanupFolderList(in, "/a/b", nullptr), QStringList({"/a/bc"}));
  // An empty folder name removes nothing, though as a prefix it would match every entry.
  EXPECT_EQ(cleanupFolderList(in, "", &removed), in);
}

TEST(EntryNames, OnlyNamesThatStayInTheirFolder) {
  // A separator or a parent step would lead out of the folder, and C file functions would end the
  // name at the zero character. Dots are refused only as the whole name, so a..b passes.
  for (const QString& bad : {QString(), QString("."), QString(".."), QString("../b"), QString("x/y"),
                             QString("a") + QChar(0) + "b"})
    EXPECT_FALSE(isPlainEntryName(bad)) << bad.toStdString();
  for (const char* good : {"b", ".hidden", "a..b", "Ünïcödé", "a b"}) EXPECT_TRUE(isPlainEntryName(good)) << good;
}

}  // namespace
