/*
 * Feeds volume arrivals, removals, unmounts and failed ejects to KMO_VolumeEvents and checks which
 * window calls come out, and in what order. FakeWindow supplies the preferences, shown paths and
 * answers that a test sets, and writes the actions it journals into one list of strings. Tests
 * compare that whole list, so an extra or misplaced entry fails them. Arrival tests need real
 * temporary folders, because the choice depends on what exists and on modification times; the
 * others work on path strings alone.
 */
#include "folders/base/kmo_volume_events.h"

#include <sys/time.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "folders/base/kmo_volumeinfo.h"
#include "folders/base/removable_media.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

// Makes the subfolders of `base`, the first one in the list modified last.
void makeFoldersNewestFirst(const QString& base, const QStringList& newestFirst) {
  const time_t now = time(nullptr);
  for (int i = 0; i < newestFirst.size(); ++i) {
    const QString path = QDir(base).filePath(newestFirst.at(i));
    ASSERT_TRUE(QDir().mkpath(path));
    // Entry i is dated 100 * i seconds back, so three folders get now, now - 100 and now - 200.
    // Without set times, folders made in one quick loop would be almost equally old, with the last
    // in the list the newest.
    const timeval times[2] = {{now - 100 * i, 0}, {now - 100 * i, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
  }
}

// The window as a journal of calls, with settable preferences and answers.
struct FakeWindow : KMO_VolumeEventsPort {
  int state = 1;
  // With these defaults an arriving card asks first and then opens a subfolder of DCIM. A key that
  // is not in the hash reads as 0.
  QHash<QString, int> ints{{"RemovableMediaOptions", 2}, {"RemovableMediaWarn", 1}};
  QHash<QString, QString> strings{{"RemovableMediaFolder", "DCIM"}};
  QString file, folder, requested, opening;
  bool answer = true;
  bool tree = true;
  QString cwd = "/home/u";
  QStringList calls;

  int runState() override { return state; }
  int intPref(const pref_key_t& key) override { return ints.value(key); }
  QString stringPref(const pref_key_t& key) override { return strings.value(key); }
  QString currentFile() override { return file; }
  QString currentFolder() override { return folder; }
  QString requestedFolder() override { return requested; }
  QStringList questions;  // "volume|folder|extra" of every question
  bool askOpen(const QString& volume, const QString& f, const QString& extra) override {
    calls << "ask " + f;
    questions << volume + "|" + f + "|" + extra;
    return answer;
  }
  void openWithSubfolders(const QString& f, int levels) override {
    calls << QString("subfolders %1 %2").arg(f).arg(levels);
  }
  void markAndOpenFolder(const QString& f) override { calls << "open " + f; }
  void unloadImage(bool clear) override { calls << QString("unload %1").arg(clear); }
  void clearMetadataForVolume(const QString& v) override { calls << "metadata " + v; }
  void clearTreeMonitorForFolder(const QString& v) override { calls << "treeMonitor " + v; }
  void collapseTree() override { calls << "collapse"; }
  void refreshTree() override { calls << "refresh"; }
  void clearCacheForVolume(const QString& v) override { calls << "caches " + v; }
  void clearProcessingLocks() override { calls << "locks"; }
  QString openingFile() override { return opening; }
  // The working folder is noted as it stands at this moment. setProcessCurrentDir leaves no entry
  // of its own, so this is how a test sees that the folder was left before the unmount; Linux
  // refuses a normal unmount while a process has its working folder on the volume.
  void unmount(const QString& v, const QString& f) override { calls << "unmount " + v + " " + f + " cwd " + cwd; }
  bool hasTree() override { return tree; }
  void showEjectError(const QString& v, const QString& m) override { calls << "error " + v + " " + m; }
  void openFile(const QString& p) override { calls << "reopen " + p; }
  QString homeDir() override { return "/home/u/Pictures"; }
  QString processCurrentDir() override { return cwd; }
  void setProcessCurrentDir(const QString& f) override { cwd = f; }
  void log(const QString&) override {}
};

// A numbered name goes before the time: in the first case MISC is newest, yet 101CANON is taken.
// Among numbered names the newer wins, not the higher number, as the second case shows. CANONMSC
// carries no number, so the last two cases go by time alone.
TEST(RemovableMedia, OpensTheNewestNumberedSubfolderElseTheNewest) {
  struct Case {
    QStringList newestFirst;
    QString expected;
  } cases[] = {
      {{"MISC", "101CANON", "100CANON"}, "101CANON"},
      {{"MISC", "100CANON", "101CANON"}, "100CANON"},
      {{"CANONMSC", "MISC"}, "CANONMSC"},
      {{"MISC", "CANONMSC"}, "MISC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newestFirst.join(",").toStdString());
    QTemporaryDir card;
    const QString dcim = card.filePath("DCIM");
    makeFoldersNewestFirst(dcim, c.newestFirst);
    FakeWindow w;
    KMO_VolumeEvents(w).drivesMounted({{card.path(), KMO_DriveRemovable}});
    const QString target = QDir(dcim).filePath(c.expected);
    EXPECT_EQ(w.calls, QStringList({"ask " + target, "open " + target}));
  }
}

TEST(RemovableMedia, ArrivalFollowsOptionWarningAndStartUp) {
  QTemporaryDir card, other;
  makeFoldersNewestFirst(card.filePath("DCIM"), {"100CANON"});
  const QString dcim = card.filePath("DCIM");
  const KMO_MountList network{{"/net/share", KMO_DriveNetwork}};
  // The network share comes first to show that the first removable volume is taken, not the first
  // mount. The second card has no DCIM; the row with an empty folder, whose target is the volume
  // itself, is where handling it too would add a call.
  const KMO_MountList cards{{"/net/share", KMO_DriveNetwork},
                            {card.path(), KMO_DriveRemovable},
                            {other.path(), KMO_DriveRemovable}};
  // Option 1 opens the folder itself, 2 a subfolder chosen in it, and 3 the folder with its
  // subfolders, passing 2 as the levels. The answer counts only when warn is 1: in the row without
  // a warning it is false and the folder still opens.
  struct Case {
    const char* name;
    KMO_MountList mounts;
    int option, warn, state;
    bool answer;
    QString folder;
    QStringList calls;
  } cases[] = {
      {"a network volume only", network, 2, 1, 1, true, "DCIM", {}},
      {"only the first card, option 1", cards, 1, 1, 1, true, "DCIM", {"ask " + dcim, "open " + dcim}},
      {"Cancel opens nothing", cards, 2, 1, 1, false, "DCIM", {"ask " + dcim + "/100CANON"}},
      {"no warning asks nothing", cards, 2, 0, 1, false, "DCIM", {"open " + dcim + "/100CANON"}},
      {"subfolder browsing", cards, 3, 1, 1, true, "DCIM", {"ask " + dcim, "subfolders " + dcim + " 2"}},
      {"option above 3 acts as 2", cards, 7, 0, 1, true, "DCIM", {"open " + dcim + "/100CANON"}},
      {"option 0 does nothing", cards, 0, 0, 1, true, "DCIM", {}},
      {"during start-up nothing", cards, 2, 0, 0, true, "DCIM", {}},
      {"missing folder nothing", cards, 2, 0, 1, true, "PRIVATE", {}},
      {"absolute folder", cards, 1, 0, 1, true, dcim, {"open " + dcim}},
      {"empty folder is the volume", cards, 1, 0, 1, true, "", {"open " + card.path()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindow w;
    w.ints = {{"RemovableMediaOptions", c.option}, {"RemovableMediaWarn", c.warn}};
    w.strings = {{"RemovableMediaFolder", c.folder}};
    w.state = c.state;
    w.answer = c.answer;
    KMO_VolumeEvents(w).drivesMounted(c.mounts);
    EXPECT_EQ(w.calls, c.calls);
    // The question names the card, and says when the folder opens with its
    // subfolders.
    for (const QString& q : w.questions) {
      const QString extra = c.option == 3 ? "<br>(in subfolder browse mode)" : "";
      EXPECT_TRUE(q.startsWith(card.path() + "|")) << qPrintable(q);
      EXPECT_TRUE(q.endsWith("|" + extra)) << qPrintable(q);
    }
    EXPECT_EQ(w.questions.size(), w.calls.filter(QRegularExpression("^ask ")).size());
  }
}

// DCIM exists but is empty, so option 2 has no subfolder to open and does not fall back to DCIM
// itself. The default warning is on, so a target would have brought a question.
TEST(RemovableMedia, OptionTwoOnAFolderWithoutSubfoldersAsksNothing) {
  QTemporaryDir card;
  ASSERT_TRUE(QDir().mkpath(card.filePath("DCIM")));
  FakeWindow w;
  KMO_VolumeEvents(w).drivesMounted({{card.path(), KMO_DriveRemovable}});
  EXPECT_TRUE(w.calls.isEmpty());
}

// Another volume going away drops what the caches hold of it and keeps the
// shown image. The processing lock is released only for an opening that
// waits on a file of that volume, whose answer the caches just dropped; an
// opening of another file (one behind its box, say) keeps its lock.
TEST(VolumeRemoval, AnUnrelatedVolumeKeepsTheShownImageAndTheOpeningUnderWay) {
  // The volumes are handled in the order given and the tree is refreshed once after them. The
  // lock, when it is released, goes after both cache entries and before the refresh.
  struct Case {
    const char* name;
    QString opening;
    QStringList calls;
  } cases[] = {
      {"no opening under way", "", {"caches /media/u/USB", "caches /media/u/DISK", "refresh"}},
      {"an opening of the shown folder", "/media/u/CARD/DCIM/100CANON/IMG_2.CR2",
       {"caches /media/u/USB", "caches /media/u/DISK", "refresh"}},
      {"an opening of a file of the removed volume", "/media/u/DISK/x/IMG_9.CR2",
       {"caches /media/u/USB", "caches /media/u/DISK", "locks", "refresh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindow w;
    w.folder = "/media/u/CARD/DCIM/100CANON";
    w.requested = w.folder;
    w.opening = c.opening;
    KMO_VolumeEvents(w).drivesUnmounted({"/media/u/USB", "/media/u/DISK"});
    EXPECT_EQ(w.calls, c.calls);
  }
}

// The shown volume takes another path than an unrelated one: unload, metadata, tree monitor and
// collapse, with no caches entry. The match ignores letter case, which is why CARD fits card2. In
// state 0, start-up, nothing happens at all, not even the refresh.
TEST(VolumeRemoval, TheShownVolumeUnloadsAndCollapsesTheTree) {
  FakeWindow w;
  w.folder = "/media/u/card2/DCIM";
  // A plain prefix: the volume "CARD" also matches a folder of "card2".
  KMO_VolumeEvents(w).drivesUnmounted({"/media/u/CARD"});
  EXPECT_EQ(w.calls, QStringList({"unload 0", "metadata /media/u/CARD", "treeMonitor /media/u/CARD", "collapse",
                                  "refresh"}));
  FakeWindow starting;
  starting.state = 0;
  KMO_VolumeEvents(starting).drivesUnmounted({"/media/u/CARD"});
  EXPECT_TRUE(starting.calls.isEmpty());
}

// The order matters: the image, the caches, the tree monitor and the working folder are let go
// before unmount is called, so that the window itself no longer keeps the volume in use.
TEST(VolumeUnmount, UnloadsTheShownVolumeAndLeavesItAsWorkingFolder) {
  FakeWindow w;
  w.file = "/media/u/CARD/DCIM/IMG_1.CR2";
  w.folder = "/media/u/CARD/DCIM";
  w.cwd = "/media/u/card/DCIM";
  KMO_VolumeEvents(w).doUnmount("/media/u/CARD");
  EXPECT_EQ(w.calls, QStringList({"unload 0", "caches /media/u/CARD",
                                  "treeMonitor /media/u/CARD",
                                  "unmount /media/u/CARD /media/u/CARD/DCIM/IMG_1.CR2 cwd /home/u/Pictures"}));

  FakeWindow elsewhere;
  elsewhere.folder = "/home/u/shoot";
  // CARD2 begins with CARD but is another volume, so this working folder stays. The one above,
  // card/DCIM, is left although its letter case differs: the check ignores case but compares whole
  // path parts.
  elsewhere.cwd = "/media/u/CARD2";
  KMO_VolumeEvents(elsewhere).doUnmount("/media/u/CARD");
  // No file is shown, which leaves two spaces in a row in the unmount entry. Nothing needs
  // unloading, yet the caches and the tree monitor are still cleared.
  EXPECT_EQ(elsewhere.calls,
            QStringList({"caches /media/u/CARD", "treeMonitor /media/u/CARD",
                         "unmount /media/u/CARD  cwd /media/u/CARD2"}));

  // Before the folder tree is made, the volume's image is still let go and
  // its caches cleared, but nothing is unmounted and the working folder stays.
  FakeWindow early;
  early.tree = false;
  early.file = "/media/u/CARD/DCIM/IMG_1.CR2";
  early.folder = "/media/u/CARD/DCIM";
  early.cwd = "/media/u/CARD/DCIM";
  KMO_VolumeEvents(early).doUnmount("/media/u/CARD");
  EXPECT_EQ(early.calls, QStringList({"unload 0", "caches /media/u/CARD"}));
  EXPECT_EQ(early.cwd, "/media/u/CARD/DCIM");
}

// The error is shown before the file is opened again. A null path, as in the second half, means
// there is no file to go back to, so the error stands alone.
TEST(VolumeUnmount, AFailedEjectIsReportedAndTheFileReopened) {
  FakeWindow w;
  KMO_VolumeEvents(w).unmountErrorHandler("/media/u/CARD", "busy", "/media/u/CARD/a.CR2");
  EXPECT_EQ(w.calls, QStringList({"error /media/u/CARD busy", "reopen /media/u/CARD/a.CR2"}));
  FakeWindow none;
  KMO_VolumeEvents(none).unmountErrorHandler("/media/u/CARD", "busy", QString());
  EXPECT_EQ(none.calls, QStringList({"error /media/u/CARD busy"}));
}

}  // namespace
