/*
 * Runs the folder tree model on real folders and a fake set of mounts, with and without a
 * QTreeView on it. FolderTreeTest owns the folders, the fake volumes and the volume system, and
 * makeTree returns a configured tree whose drive timer is stopped, so a test decides when mounts
 * are checked again by calling checkDrives. Tests change the disk or the mounts, ask for a refresh
 * or a check, and compare rows, signals and the volume table. FolderTreePositionTest adds a shown
 * view with opened branches to follow selection, scroll place and expanded folders through
 * rebuilds. Indexes are looked up again by path after a rebuild, because a model reset invalidates
 * the old ones.
 */
#include "folders/kmo_filesystemtree.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimeLine>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "folders/base/kmo_filewatcher.h"
#include "folders/kmo_filesystemmodel.h"
#include "tests/support/folders/fake_drive_clock.h"
#include "tests/support/folders/fake_volumes.h"
#include "tests/support/folders/folder_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// A folder tree on a fake machine whose mount table changes only when the
// test says so; the fixture's folders are reached through the path lookup.
class FolderTreeTest : public ::testing::Test {
 protected:
  // The second argument decides the kind of drive: with true a mount of /dev/sdb1 is reported as
  // KMO_DriveRemovable, and once the disk is added again with false, as KMO_DriveLocal.
  void SetUp() override { fake.addDisk("sdb", true, {"sdb1"}); }
  // Switches: system folders, icons, monitoring, editing, dropping, reverse, natural.
  std::unique_ptr<KMO_FileSystemTree> makeTree(bool noAutoRefresh = false, bool allFiles = false) {
    auto tree = std::make_unique<KMO_FileSystemTree>(4, noAutoRefresh, false);
    // Monitoring, dropping and natural order are on; icons, editing and reverse order are off.
    // Tests that need another mix switch it themselves afterwards.
    tree->setMultipleParams(allFiles, false, true, false, true, false, true);
    // A running timer would check the drives whenever events are processed and upset the signal
    // counts. Turning monitoring on again restarts it, so tests that do so stop it again.
    tree->driveMonitor().timeLine()->stop();
    return tree;
  }
  QStringList rows(KMO_FileSystemTree& tree, const QString& folder) {
    // A folder the tree does not know gives an invalid parent, and an invalid parent stands for
    // the top level: the result is then the top rows, not an empty list.
    const QModelIndex parent = tree.fileIndex(folder);
    QStringList names;
    for (int r = 0; r < tree.rowCount(parent); ++r) names << tree.data(tree.index(r, 0, parent)).toString();
    return names;
  }
  // Runs the event loop until the condition holds or the time is out.
  template <typename F>
  static bool waitUntil(F condition, int ms) {
    // The condition is tested before any event is processed, so one that already holds costs no
    // time. A condition that is never true makes this a plain wait that keeps the event loop
    // running.
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
  }

  FolderFixture fx;
  FakeVolumes fake;
  // Declared after fake because its initializer calls fake.places(). As a member it is in place
  // before the test body makes its tree and goes away before fake does.
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
};

TEST_F(FolderTreeTest, NothingIsAnsweredBeforeStartAndTheRootReadsComputer) {
  auto tree = makeTree();
  EXPECT_EQ(tree->filePath(tree->index(0, 0)), QString());
  EXPECT_FALSE(tree->fileIndex(fx.root()).isValid());
  tree->start();
  ASSERT_EQ(tree->rowCount(), 1);
  EXPECT_EQ(tree->data(tree->index(0, 0)).toString(), "Computer");
  EXPECT_EQ(tree->columnCount(), 1);
  EXPECT_FALSE(tree->data(tree->index(0, 0), Qt::DecorationRole).isValid());
  const QModelIndex folder = tree->fileIndex(fx.root());
  EXPECT_EQ(tree->data(folder, Qt::ToolTipRole).toString(), fx.root());
  EXPECT_EQ(tree->getVolume(folder).path, QString());
  // The two lookups differ: getVolume has no volume for this folder's own index, while
  // getFolderVolume finds the volume that holds the path, here the root mount.
  EXPECT_EQ(tree->getFolderVolume(fx.root()).path, "/");

  // A second start keeps the tree as it is: its rows and indexes stay.
  const QPersistentModelIndex kept(folder);
  // Together with the persistent index this shows that nothing was rebuilt, since a reset would
  // also make the kept index invalid.
  QSignalSpy reset(tree.get(), &QAbstractItemModel::modelReset);
  tree->start();
  EXPECT_EQ(reset.count(), 0);
  EXPECT_TRUE(kept.isValid());
  EXPECT_EQ(tree->started, 1);
}

// A tree as made, before the panel's switches reach it: folders only, in
// plain name order, without icons, neither editable nor taking drops, and
// following the mounted volumes.
TEST_F(FolderTreeTest, ATreeAsMadeListsPlainFoldersAndFollowsTheMounts) {
  // These names tell the orders apart: plain order puts d10 before d2, natural order puts it last,
  // and D3 after d2 shows that letter case is ignored.
  for (const char* d : {"d10", "d2", "D3"}) fx.mkdir(QStringLiteral("s/") + d);
  fx.mkdir("s/.h");
  fx.file("s/f.dng");
  KMO_FileSystemTree tree(4, false, false);
  tree.driveMonitor().timeLine()->stop();
  tree.start();
  EXPECT_EQ(rows(tree, fx.path("s")), QStringList({"d10", "d2", "D3"}));
  const QModelIndex d2 = tree.fileIndex(fx.path("s/d2"));
  ASSERT_TRUE(d2.isValid());
  EXPECT_FALSE(tree.data(d2, Qt::DecorationRole).isValid());
  EXPECT_FALSE(tree.flags(d2) & Qt::ItemIsEditable);
  EXPECT_FALSE(tree.flags(d2) & Qt::ItemIsDropEnabled);
  EXPECT_EQ(tree.volumePathList(), QStringList({"/"}));
  EXPECT_EQ(tree.getFolderVolume(fx.root()).path, "/");
}

// The tree looks for changed folders twelve times in every ten seconds,
// evenly spaced, for as long as it lives.
TEST_F(FolderTreeTest, TheChangeMonitorRunsEndlesslyTwelveTimesInTenSeconds) {
  KMO_FileSystemTree tree(4, false, false);
  // Only time lines that are direct children of the tree are wanted; the drive monitor has a time
  // line of its own, which must not be counted.
  const QList<QTimeLine*> lines = tree.findChildren<QTimeLine*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(lines.size(), 1);
  const QTimeLine* monitor = lines.first();
  EXPECT_EQ(monitor->state(), QTimeLine::Running);
  EXPECT_EQ(monitor->duration(), 10000);
  // Frames 0 to 11 make the twelve looks of one pass, and a loop count of zero tells QTimeLine to
  // repeat without end.
  EXPECT_EQ(monitor->startFrame(), 0);
  EXPECT_EQ(monitor->endFrame(), 11);
  EXPECT_EQ(monitor->loopCount(), 0);
  EXPECT_EQ(monitor->easingCurve().type(), QEasingCurve::Linear);
}

TEST_F(FolderTreeTest, EditAndDropFlagsAndTheDropCheck) {
  fx.mkdir("f");
  auto tree = makeTree();
  tree->start();
  const QModelIndex f = tree->fileIndex(fx.path("f"));
  EXPECT_EQ(tree->flags(f), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
  // Editing and dropping change only flags, so switching them must not rebuild the tree.
  QSignalSpy reset(tree.get(), &QAbstractItemModel::modelReset);
  tree->setMultipleParams(false, false, true, true, false, false, true);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_TRUE(tree->flags(f) & Qt::ItemIsEditable);
  EXPECT_FALSE(tree->flags(f) & Qt::ItemIsDropEnabled);
  tree->setMultipleParams(false, false, true, false, false, false, true);
  // With editing and dropping both off, the drag flag is gone as well.
  EXPECT_EQ(tree->flags(f), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

  QMimeData files, text;
  files.setData("kmo/filelist", "x");
  text.setText("x");
  // The format alone decides: a kmo/filelist entry holding a single letter is accepted, plain text
  // is not. Row and column -1 with an invalid index mean a drop on no particular row.
  EXPECT_TRUE(tree->fileSystemModel()->canDropMimeData(&files, Qt::LinkAction, -1, -1, QModelIndex()));
  EXPECT_FALSE(tree->fileSystemModel()->canDropMimeData(&text, Qt::CopyAction, -1, -1, QModelIndex()));
}

// Each listing switch reorders or refills the rows at once (hidden
// folders come with all files), and only when it changes; the view the tree is installed in shows it without a
// header.
TEST_F(FolderTreeTest, TheListingSwitchesReorderAndRefillTheRows) {
  for (const char* d : {"d10", "d2", "D3"}) fx.mkdir(QStringLiteral("s/") + d);
  fx.mkdir("s/.h");
  auto tree = makeTree();
  QTreeView view;
  tree->installView(&view);
  EXPECT_EQ(view.model(), tree.get());
  EXPECT_TRUE(view.header()->isHidden());
  tree->start();
  const QString s = fx.path("s");
  EXPECT_EQ(rows(*tree, s), QStringList({"d2", "D3", "d10"}));
  QSignalSpy reset(tree.get(), &QAbstractItemModel::modelReset);
  // makeTree has already turned natural order on, so this sets the value it has and must not
  // rebuild.
  tree->setNaturalSort(true);
  EXPECT_EQ(reset.count(), 0);

  // The cases run in order on one tree, each starting from the state the last one left. Every
  // switch is turned and then turned back, so from d2, D3, d10 natural order off gives d10, d2, D3
  // and on again restores the start.
  struct Case {
    std::function<void(KMO_FileSystemTree&, bool)> set;
    bool on;
    QStringList shown;
  } cases[] = {
      {[](KMO_FileSystemTree& t, bool on) { t.setReverseSort(on); }, true, {"d10", "D3", "d2"}},
      {[](KMO_FileSystemTree& t, bool on) { t.setReverseSort(on); }, false, {"d2", "D3", "d10"}},
      {[](KMO_FileSystemTree& t, bool on) { t.setNaturalSort(on); }, false, {"d10", "d2", "D3"}},
      {[](KMO_FileSystemTree& t, bool on) { t.setNaturalSort(on); }, true, {"d2", "D3", "d10"}},
      {[](KMO_FileSystemTree& t, bool on) { t.setAllFiles(on); }, true, {"d2", "D3", "d10", ".h"}},
      {[](KMO_FileSystemTree& t, bool on) { t.setAllFiles(on); }, false, {"d2", "D3", "d10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.join(",").toStdString());
    // Cleared for each case, so the resets counted are those of this switch alone. Their number is
    // left open; there only has to be one.
    reset.clear();
    c.set(*tree, c.on);
    EXPECT_GT(reset.count(), 0);
    EXPECT_EQ(rows(*tree, s), c.shown);
  }
  // Icons come with their switch.
  const QModelIndex d2 = tree->fileIndex(fx.path("s/d2"));
  EXPECT_FALSE(tree->data(d2, Qt::DecorationRole).isValid());
  tree->setShowIcons(true);
  // The index is looked up again because the switch may have rebuilt the rows that the earlier
  // index pointed to.
  EXPECT_TRUE(tree->data(tree->fileIndex(fx.path("s/d2")), Qt::DecorationRole).isValid());
  reset.clear();
  tree->setShowIcons(true);
  EXPECT_EQ(reset.count(), 0);

  // Editing makes the source model writable and takes it back.
  tree->setEditEnabled(true);
  EXPECT_FALSE(tree->fileSystemModel()->isReadOnly());
  tree->setEditEnabled(false);
  EXPECT_TRUE(tree->fileSystemModel()->isReadOnly());
}

TEST_F(FolderTreeTest, HiddenAndDisabledFolders) {
  for (const char* d : {"normal", ".hidden", "Cat.lrdata", "a+b", "ab"}) fx.mkdir(d);
  auto tree = makeTree();
  tree->setDisablePrefixes({fx.path("a+b").toLower()});
  tree->start();
  EXPECT_EQ(rows(*tree, fx.root()), QStringList({"a+b", "normal"}));
  const QModelIndex plus = tree->fileIndex(fx.path("a+b"));
  // A folder on the prefix list keeps its row but loses its flags and its children, so it can be
  // neither selected nor opened.
  EXPECT_EQ(tree->flags(plus), Qt::NoItemFlags);
  EXPECT_FALSE(tree->hasChildren(plus));
  // This folder is as empty on disk as a+b, so the different answer comes from the prefix list and
  // not from the content.
  EXPECT_TRUE(tree->hasChildren(tree->fileIndex(fx.path("normal"))));

  tree->setAllFiles(true);
  // All files brings in Cat.lrdata and .hidden. The latter stands between Cat.lrdata and normal,
  // sorted as if its leading dot were not there.
  EXPECT_EQ(rows(*tree, fx.root()), QStringList({"a+b", "Cat.lrdata", ".hidden", "normal"}));

  auto rootless = makeTree();
  // With the root itself as prefix the top row disappears too, unlike a+b above, which is still
  // listed.
  rootless->setDisablePrefixes({"/"});
  rootless->start();
  EXPECT_EQ(rootless->rowCount(), 0);
  EXPECT_FALSE(rootless->fileIndex(fx.root()).isValid());
}

TEST_F(FolderTreeTest, ChangesWhileMonitoringIsPausedAreRefreshedOnceAfterwards) {
  fx.mkdir("watched");
  auto tree = makeTree();
  tree->start();
  const QString watched = fx.path("watched");
  // Asking for the rows makes the tree read the folder while it is empty, so the three subfolders
  // seen at the end must come from a later refresh.
  EXPECT_TRUE(rows(*tree, watched).isEmpty());
  tree->installDirMonitor(tree->fileIndex(watched));
  EXPECT_TRUE(tree->folderMonitor->directories().contains(watched));
  QStringList signalled;
  // Other folders may be signalled too, so the checks below look for the watched path rather than
  // count all signals.
  QObject::connect(tree.get(), &KMO_FileSystemTree::foldersChangeSignal, [&](QString p) { signalled << p; });

  tree->monitorPaused = 1;
  for (const char* d : {"x", "y", "z"}) {
    fx.mkdir(QStringLiteral("watched/") + d);
    // The pauses spread the changes out so that they reach the watcher one by one and not as a
    // single burst.
    waitUntil([] { return false; }, 400);
  }
  // Longer than the time between two of the tree's looks for changes, so at least one look falls
  // within the pause and must stay silent.
  waitUntil([] { return false; }, 1200);
  EXPECT_FALSE(signalled.contains(watched));
  tree->monitorPaused = 0;
  ASSERT_TRUE(waitUntil([&] { return signalled.contains(watched); }, 3000));
  // Waits for a further look, so that a second signal for the same changes would show in the
  // count.
  waitUntil([] { return false; }, 1200);
  EXPECT_EQ(signalled.count(watched), 1);
  EXPECT_EQ(rows(*tree, watched), QStringList({"x", "y", "z"}));
}

TEST_F(FolderTreeTest, WithoutAutomaticRefreshFoldersAreNotReadAgain) {
  fx.mkdir("w");
  auto tree = makeTree(true);
  tree->start();
  // Reads the folder while it is still empty; the empty lists expected after w/new is made are
  // this earlier listing, kept.
  EXPECT_TRUE(rows(*tree, fx.path("w")).isEmpty());
  fx.mkdir("w/new");
  LogCapture log;
  tree->refreshFolder(fx.path("w"));
  tree->forcedRefreshFolderFromRoot(fx.path("w"));
  EXPECT_TRUE(rows(*tree, fx.path("w")).isEmpty());
  EXPECT_FALSE(LogCapture::contains("Refreshing folders tree from"));
  // refreshAll reads again even in a tree made without automatic refresh, and so picks up w/new.
  tree->refreshAll();
  EXPECT_EQ(rows(*tree, fx.path("w")), QStringList({"new"}));
}

TEST_F(FolderTreeTest, ARefreshFromTheRootReadsEveryLevelDownToTheFolder) {
  fx.mkdir("a/b/c");
  auto tree = makeTree();
  tree->start();
  EXPECT_EQ(rows(*tree, fx.path("a")), QStringList({"b"}));
  // b2 lies beside the path to c, not on it. It shows up afterwards only if a, a level on the way
  // down, is read again too.
  fx.mkdir("a/b2");
  LogCapture log;
  tree->forcedRefreshFolderFromRoot(fx.path("a/b/c"));
  EXPECT_TRUE(LogCapture::contains("refreshing folder tree for list:"));
  EXPECT_EQ(rows(*tree, fx.path("a")), QStringList({"b", "b2"}));
}

TEST_F(FolderTreeTest, VolumesThatComeAndGoAreReported) {
  const QString card = "/media/kmo/CARD";
  FakeDriveClock clock;
  auto tree = makeTree();
  // Set before start, so the monitor runs on the test's clock and time passes only when clock.now
  // is moved.
  tree->driveMonitor().setClock(clock);
  tree->start();
  fx.mkdir("w");
  // Puts a folder under watch so that the empty directory list expected after the mount shows that
  // watches are dropped when the volumes change.
  tree->installDirMonitor(tree->fileIndex(fx.path("w")));
  QSignalSpy mounted(tree.get(), &KMO_FileSystemTree::drivesMounted);
  QSignalSpy unmounted(tree.get(), &KMO_FileSystemTree::drivesUnMounted);

  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree->driveMonitor().checkDrives();
  ASSERT_EQ(mounted.count(), 1);
  EXPECT_EQ(mounted.first().first().value<KMO_MountList>(), KMO_MountList({{card, KMO_DriveRemovable}}));
  // No DCIM folder was made: the volume is found from the path alone.
  EXPECT_EQ(tree->getFolderVolume(card + "/DCIM").path, card);
  EXPECT_TRUE(tree->folderMonitor->directories().isEmpty());

  // Keeps the first mount, the root, and so takes only the card away.
  fake.setMounts(fake.mounts().mid(0, 1));
  tree->driveMonitor().checkDrives();
  ASSERT_EQ(unmounted.count(), 1);
  EXPECT_EQ(unmounted.first().first().toStringList(), QStringList({card}));
  EXPECT_FALSE(tree->volumeTable().contains(card));

  clock.now += 10000;
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree->driveMonitor().checkDrives();
  EXPECT_EQ(mounted.count(), 2);
}

// A known volume whose drive turns out fixed rather than removable is
// reported again with its new kind, its row redrawn; nothing is reported
// when a check finds every kind as it was.
TEST_F(FolderTreeTest, AVolumeWhoseKindOfDriveChangesIsReportedWithTheNewKind) {
  const QString card = "/media/kmo/CARD";
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  auto tree = makeTree();
  tree->start();
  // Makes sure the card is known before the spies are created, so that its first appearance is not
  // counted.
  tree->driveMonitor().checkDrives();
  ASSERT_EQ(tree->getFolderVolume(card + "/DCIM").driveType, KMO_DriveRemovable);
  QSignalSpy mounted(tree.get(), &KMO_FileSystemTree::drivesMounted);
  QSignalSpy unmounted(tree.get(), &KMO_FileSystemTree::drivesUnMounted);
  QSignalSpy reset(tree.get(), &QAbstractItemModel::modelReset);

  tree->driveMonitor().checkDrives();
  EXPECT_EQ(mounted.count() + unmounted.count(), 0);

  // Adding the same disk again changes its kind while the mounts stay as they are. The card is
  // therefore reported as mounted with the new kind, without being reported gone first.
  fake.addDisk("sdb", false, {"sdb1"});
  tree->driveMonitor().checkDrives();
  ASSERT_EQ(mounted.count(), 1);
  EXPECT_EQ(mounted.first().first().value<KMO_MountList>(), KMO_MountList({{card, KMO_DriveLocal}}));
  EXPECT_EQ(unmounted.count(), 0);
  EXPECT_EQ(reset.count(), 0) << "a change of kind keeps the tree";
  EXPECT_EQ(tree->getFolderVolume(card + "/DCIM").driveType, KMO_DriveLocal);
  EXPECT_EQ(tree->volumeTable().value(card).driveType, KMO_DriveLocal);
  EXPECT_EQ(tree->volumePathList(), QStringList({card, "/"}));
}

// The tree knows the volumes, longest path first, only while it follows
// the mounts: with monitoring off no folder is placed on a volume, nor any
// path judged on a bad mount; turned on again the volumes come back.
// A card whose drive can no longer be told (its mount no longer names a
// device) is reported gone, and reported again, as removable, once its
// device is back; each time the card's own row is redrawn.
TEST_F(FolderTreeTest, ACardWhoseDriveCanNoLongerBeToldIsReportedGoneAndBackAgain) {
  // A real folder here, unlike the /media path of other tests, so the tree has a row for the card
  // that can be redrawn.
  const QString card = fx.mkdir("card");
  // The root mount, kept unchanged in both setMounts calls below so that only the card's entry
  // differs.
  const QString plain = fake.mounts().value(0);
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  auto tree = makeTree();
  tree->start();
  tree->driveMonitor().checkDrives();
  ASSERT_EQ(tree->volumeTable().value(card).driveType, KMO_DriveRemovable);
  QSignalSpy mounted(tree.get(), &KMO_FileSystemTree::drivesMounted);
  QSignalSpy unmounted(tree.get(), &KMO_FileSystemTree::drivesUnMounted);
  QSignalSpy redrawn(tree.get(), &QAbstractItemModel::dataChanged);
  const auto cardRedrawn = [&] {
    // Other rows may be redrawn as well, so every recorded signal is searched for the card's path.
    for (const QList<QVariant>& args : redrawn)
      if (tree->filePath(args.at(0).value<QModelIndex>()) == card) return true;
    return false;
  };

  fake.setMounts({plain, FakeVolumes::mount(card, "vfat", "none")});
  tree->driveMonitor().checkDrives();
  ASSERT_EQ(unmounted.count(), 1);
  EXPECT_EQ(unmounted.first().first().toStringList(), QStringList{card});
  EXPECT_EQ(mounted.count(), 0);
  EXPECT_TRUE(cardRedrawn());
  // The mount itself is still there, so the card stays in the volume table with an unknown kind
  // although it was reported as unmounted.
  EXPECT_EQ(tree->volumeTable().value(card).driveType, KMO_DriveUnknown);

  // Forgets the first redraw, so the last check needs a new one for the card's return.
  redrawn.clear();
  fake.setMounts({plain, FakeVolumes::mount(card, "vfat", "/dev/sdb1")});
  tree->driveMonitor().checkDrives();
  ASSERT_EQ(mounted.count(), 1);
  EXPECT_EQ(mounted.first().first().value<KMO_MountList>(), KMO_MountList({{card, KMO_DriveRemovable}}));
  EXPECT_EQ(unmounted.count(), 1);
  EXPECT_TRUE(cardRedrawn());
}

TEST_F(FolderTreeTest, TheVolumesAreKnownOnlyWhileTheTreeFollowsTheMounts) {
  const QString card = "/media/kmo/CARD";
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  auto tree = makeTree();
  tree->start();
  tree->driveMonitor().checkDrives();
  // The root is a prefix of every absolute path, so the longer path must come first for a folder
  // on the card to be placed on the card.
  EXPECT_EQ(tree->volumePathList(), QStringList({card, "/"}));
  EXPECT_TRUE(tree->badMountList().isEmpty());
  EXPECT_EQ(tree->getFolderVolume(card + "/DCIM").driveType, KMO_DriveRemovable);
  EXPECT_EQ(tree->getFolderVolume(fx.root()).path, "/");

  // The third switch is monitoring; the others keep the values from makeTree.
  tree->setMultipleParams(false, false, false, false, true, false, true);
  EXPECT_TRUE(tree->volumePathList().isEmpty());
  EXPECT_TRUE(tree->volumeTable().isEmpty());
  EXPECT_EQ(tree->getFolderVolume(fx.root()).path, QString());
  EXPECT_FALSE(tree->isMountBad(tree->fileIndex(fx.root())));

  tree->setMultipleParams(false, false, true, false, true, false, true);
  // Switching monitoring on starts the timer again. The volumes checked next are back without a
  // call to checkDrives.
  tree->driveMonitor().timeLine()->stop();
  EXPECT_EQ(tree->volumePathList(), QStringList({card, "/"}));
  EXPECT_EQ(tree->getFolderVolume(fx.root()).path, "/");
}

// The panel's monitoring switch on a started tree: off stops following the
// mounts and forgets the volumes, on follows them again; each rebuilds the
// tree, its resets balanced, and keeps the folders it showed. Before the start only the
// choice is kept.
TEST_F(FolderTreeTest, TheMonitoringSwitchStopsAndRestartsFollowingTheMounts) {
  const QString card = "/media/kmo/CARD";
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  fx.mkdir("a");
  auto tree = makeTree();
  QSignalSpy about(tree.get(), &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy reset(tree.get(), &QAbstractItemModel::modelReset);
  tree->setMonitoring(false);
  // Before start the choice is only stored: the monitor remembers it, and no reset is begun or
  // ended.
  EXPECT_FALSE(tree->driveMonitor().monitoring);
  EXPECT_EQ(about.count() + reset.count(), 0) << "nothing to rebuild before the start";
  tree->setMonitoring(true);
  tree->start();
  tree->driveMonitor().timeLine()->stop();
  tree->driveMonitor().checkDrives();
  ASSERT_EQ(tree->volumePathList(), QStringList({card, "/"}));
  ASSERT_TRUE(tree->driveMonitor().running);
  about.clear();
  reset.clear();

  tree->setMonitoring(false);
  EXPECT_GE(reset.count(), 1);
  EXPECT_EQ(about.count(), reset.count()) << "every reset begun is ended";
  // Kept so that turning monitoring on can be shown to cause a reset of its own beyond those
  // counted so far.
  const int resets = reset.count();
  EXPECT_FALSE(tree->driveMonitor().running);
  EXPECT_FALSE(tree->driveMonitor().monitoring);
  EXPECT_TRUE(tree->volumeTable().isEmpty());
  EXPECT_TRUE(tree->fileIndex(fx.path("a")).isValid());

  tree->setMonitoring(true);
  tree->driveMonitor().timeLine()->stop();
  EXPECT_GT(reset.count(), resets);
  EXPECT_EQ(about.count(), reset.count());
  EXPECT_TRUE(tree->driveMonitor().running);
  EXPECT_TRUE(tree->driveMonitor().monitoring);
  EXPECT_EQ(tree->volumePathList(), QStringList({card, "/"}));
  EXPECT_TRUE(tree->fileIndex(fx.path("a")).isValid());
}

TEST_F(FolderTreeTest, ADriveListChangeBeforeStartBuildsASourceModel) {
  auto tree = makeTree();
  EXPECT_EQ(tree->fileSystemModel(), nullptr);
  fake.addMount(FakeVolumes::mount("/media/kmo/CARD", "vfat", "/dev/sdb1"));
  // The check finds a changed list of drives and builds the source model, but that does not count
  // as a start: started stays 0 and paths still get no index.
  tree->driveMonitor().checkDrives();
  EXPECT_NE(tree->fileSystemModel(), nullptr);
  EXPECT_EQ(tree->started, 0);
  EXPECT_FALSE(tree->fileIndex("/").isValid());
}

TEST_F(FolderTreeTest, RenamingAndEjectingThroughTheTree) {
  fx.mkdir("old");
  auto tree = makeTree();
  tree->start();
  QSignalSpy renamed(tree.get(), &KMO_FileSystemTree::folderRenamed);
  QSignalSpy refused(tree.get(), &KMO_FileSystemTree::wantRenameFolder);
  // With editing off the rename is refused and wantRenameFolder is sent instead, carrying the
  // folder's path as its fourth argument.
  EXPECT_FALSE(tree->setData(tree->fileIndex(fx.path("old")), "new", Qt::EditRole));
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused.first().at(3).toString(), fx.path("old"));

  tree->setEditEnabled(true);
  // Refused even with editing on: the name contains a path that would move the folder out of its
  // parent.
  EXPECT_FALSE(tree->setData(tree->fileIndex(fx.path("old")), "../new", Qt::EditRole));
  EXPECT_EQ(refused.count(), 2);
  ASSERT_TRUE(tree->setData(tree->fileIndex(fx.path("old")), "new", Qt::EditRole));
  ASSERT_EQ(renamed.count(), 1);
  EXPECT_EQ(renamed.first().at(0).toString(), fx.path("old"));
  EXPECT_EQ(renamed.first().at(1).toString(), fx.path("new"));
  // Lets events queued by the rename be handled before the new path is looked up.
  QCoreApplication::processEvents();
  EXPECT_TRUE(tree->rmdir(tree->fileIndex(fx.path("new"))));
  // Both helpers work on path lists alone: a rename turns old/x into new/x, and cleaning up after
  // new drops new/x because it lies below it.
  EXPECT_EQ(KMO_FileSystemTree::rewriteFolderList({fx.path("old/x")}, fx.path("old"), fx.path("new")),
            QStringList({fx.path("new/x")}));
  EXPECT_TRUE(KMO_FileSystemTree::cleanupFolderList({fx.path("new/x")}, fx.path("new"), nullptr).isEmpty());

  QSignalSpy failed(tree.get(), &KMO_FileSystemTree::unmountError);
  // The failure comes back as one signal holding the path, the error number, a message and the
  // text the caller passed in.
  tree->unmount("/", "from the test");
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(failed.first().at(0).toString(), "/");
  EXPECT_EQ(failed.first().at(1).toInt(), EPERM);
  EXPECT_FALSE(failed.first().at(2).toString().isEmpty());
  EXPECT_EQ(failed.first().at(3).toString(), "from the test");
}

// The view's place across rebuilds.
class FolderTreePositionTest : public FolderTreeTest {
 protected:
  void SetUp() override {
    FolderTreeTest::SetUp();
    // The number is padded to two digits, f00 to f39, so the names sort the same in plain and
    // natural order.
    for (int i = 0; i < 40; ++i) fx.mkdir(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
    fx.mkdir("f01/inner/deep");
    tree = makeTree();
    tree->installView(&view);
    tree->start();
    // Far too low for some forty rows, so whether a folder is in view depends on the scroll place.
    view.resize(300, 150);
    view.show();
    // Climbs from the fixture's folder to its parents and stops before the root, which the next
    // statement opens. A row in a QTreeView is shown only when all its parents are expanded.
    for (QString p = fx.root(); p != "/"; p = QFileInfo(p).path()) view.expand(tree->fileIndex(p));
    view.expand(tree->fileIndex("/"));
    view.expand(tree->fileIndex(fx.path("f01")));
    view.expand(tree->fileIndex(fx.path("f01/inner")));
    QCoreApplication::processEvents();
  }
  QString selectedPath() {
    const QModelIndexList s = view.selectionModel()->selectedIndexes();
    return s.isEmpty() ? QString() : tree->filePath(s.first());
  }

  std::unique_ptr<KMO_FileSystemTree> tree;
  // Declared after the tree and so destroyed before it; the model outlives the view that uses it.
  QTreeView view;
};

TEST_F(FolderTreePositionTest, SelectionScrollAndExpandedFoldersSurviveARebuild) {
  // Selects without making the row current, so the later check of currentIndex shows that
  // restoring sets both.
  view.selectionModel()->select(tree->fileIndex(fx.path("f30")), QItemSelectionModel::Select);
  view.verticalScrollBar()->setValue(12);
  // The record holds the selected path first, then the scroll value as text, then the expanded
  // folders. Taking it also clears the selection, as the last check of this block shows.
  const QStringList position = tree->savePos();
  EXPECT_EQ(position.value(0), fx.path("f30"));
  EXPECT_EQ(position.value(1), "12");
  EXPECT_TRUE(position.contains(fx.path("f01/inner")));
  EXPECT_TRUE(view.selectionModel()->selectedIndexes().isEmpty());

  tree->restorePos(position);
  // Removes a folder that was expanded, so the rebuild must cope with a remembered path that no
  // longer exists.
  QDir(fx.path("f01/inner")).removeRecursively();
  tree->refreshAll();
  EXPECT_EQ(selectedPath(), fx.path("f30"));
  EXPECT_EQ(view.currentIndex(), tree->fileIndex(fx.path("f30")));
  EXPECT_TRUE(view.isExpanded(tree->fileIndex(fx.path("f01"))));
  EXPECT_FALSE(tree->fileIndex(fx.path("f01/inner")).isValid());
  // Signals left blocked would cut the view off from everything that listens to it after a
  // rebuild.
  EXPECT_FALSE(view.signalsBlocked());
}

// Re-reading a node re-reads the source model from its root: the selected
// folder stays selected, current and in view.
TEST_F(FolderTreePositionTest, ReReadingANodeKeepsTheSelectedFolderInView) {
  const QModelIndex folder = tree->fileIndex(fx.path("f30"));
  view.setCurrentIndex(folder);
  view.scrollTo(folder);
  tree->forcedRefreshFolderFromNode(tree->fileIndex(fx.path("f30")));
  QCoreApplication::processEvents();
  // Looked up again because the re-read may have replaced the rows; the index taken at the start
  // is not reused.
  const QModelIndex after = tree->fileIndex(fx.path("f30"));
  EXPECT_EQ(selectedPath(), fx.path("f30"));
  EXPECT_EQ(view.currentIndex(), after);
  const QRect row = view.visualRect(after);
  EXPECT_TRUE(row.top() >= 0 && row.bottom() < view.viewport()->height()) << row.top() << " " << row.bottom();
  EXPECT_TRUE(view.isExpanded(tree->fileIndex(fx.path("f01/inner"))));
}

// A folder read again for a change on disk shows its new subfolder while
// the selected folder stays selected and in view and the opened folders
// stay open;
// a path too short to be a folder reads nothing.
TEST_F(FolderTreePositionTest, AChangedFolderIsReadAgainInPlace) {
  const QModelIndex folder = tree->fileIndex(fx.path("f30"));
  view.setCurrentIndex(folder);
  // Set after the selection, so the refresh starts from a scroll place that the selection did not
  // choose.
  view.verticalScrollBar()->setValue(12);
  fx.mkdir("f01/fresh");
  tree->refreshFolder(fx.path("f01"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(tree->fileIndex(fx.path("f01/fresh")).isValid());
  EXPECT_EQ(selectedPath(), fx.path("f30"));
  const QRect row = view.visualRect(tree->fileIndex(fx.path("f30")));
  EXPECT_TRUE(row.top() >= 0 && row.bottom() < view.viewport()->height()) << row.top() << " " << row.bottom();
  EXPECT_TRUE(view.isExpanded(tree->fileIndex(fx.path("f01/inner"))));
  EXPECT_FALSE(view.signalsBlocked());

  tree->refreshFolder(QStringLiteral("/"));
  EXPECT_EQ(selectedPath(), fx.path("f30")) << "nothing read, nothing cleared";
}

TEST_F(FolderTreePositionTest, ShortAndOddRecords) {
  view.verticalScrollBar()->setValue(7);
  // An empty record must change nothing: the bar keeps its 7.
  tree->restorePos({});
  EXPECT_EQ(view.verticalScrollBar()->value(), 7);
  EXPECT_FALSE(view.signalsBlocked());

  // One entry: only the selection, nothing expanded.
  view.collapse(tree->fileIndex(fx.path("f01")));
  // From the third entry on, the record names folders to expand, so f01 opens again. The record
  // with a single entry, used next, leaves it closed.
  tree->restorePos({fx.path("f05"), "3", fx.path("f01")});
  EXPECT_TRUE(view.isExpanded(tree->fileIndex(fx.path("f01"))));
  view.collapse(tree->fileIndex(fx.path("f01")));
  tree->restorePos({fx.path("f05")});
  EXPECT_EQ(selectedPath(), fx.path("f05"));
  EXPECT_FALSE(view.isExpanded(tree->fileIndex(fx.path("f01"))));
  // Selecting may have moved the bar, so it is put back to a known value for the next check.
  view.verticalScrollBar()->setValue(7);

  // The empty path clears the selection, and the negative value leaves the bar where it is.
  tree->restorePos({"", "-1"});
  EXPECT_TRUE(selectedPath().isEmpty());
  EXPECT_EQ(view.verticalScrollBar()->value(), 7);

  // Text that is no number converts to 0 and, unlike -1, is a valid place: the bar goes from 7 to
  // the top.
  tree->restorePos({"", "not a number"});
  EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

}  // namespace
