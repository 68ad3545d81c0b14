#include "fileops/base/undo_copy_move.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QMap>

#include "fileops/base/copy_move_engine.h"
#include "fileops/base/copy_move_rules.h"
#include "fileops/base/kmo_transfer_io.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/qt_gtest_printers.h"
#include "tools/kmo_probe/fileops_folder_host.h"
#include "vocab/kmo_undo_record.h"

namespace {

QStringList entries(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

QByteArray content(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Images IMG_1.CR2 to IMG_<count>.CR2, each holding its own name, listed and
// checked in the host's rows.
void addCheckedImages(TempImageFolder& src, KMO_FolderCopyMoveHost& host, int count) {
  for (int i = 1; i <= count; ++i) {
    const QString name = QStringLiteral("IMG_%1.CR2").arg(i);
    host.rows << src.add(name, name.toUtf8());
    host.checked << host.rows.last();
  }
}

// A progress dialog that is cancelled at its `cancelAt`-th check.
class CancellingHost : public KMO_FolderCopyMoveHost {
 public:
  int cancelAt = -1;
  int checks = 0;
  bool progressCancelled() override { return ++checks == cancelAt; }
};

struct Fixture {
  TempImageFolder src;
  TempImageFolder dst;
  CancellingHost host;

  explicit Fixture(int files) {
    addCheckedImages(src, host, files);
  }
  KMO_Undo_record run(unsigned mode) {
    runCopyOrMove(host, kmo_filelist_t(), dst.path(), QString(), mode | kmo_cm_no_confirm);
    return host.stored.isEmpty() ? KMO_Undo_record() : host.stored.takeLast();
  }
};

TEST(UndoCopy, KeepsAndNamesACopyEditedSince) {
  Fixture f(3);
  const KMO_Undo_record record = f.run(0);
  ASSERT_EQ(record.items.size(), 3);
  f.dst.grow("IMG_2.CR2", " edited");
  EXPECT_TRUE(runUndoCopy(f.host, record));
  EXPECT_EQ(entries(f.dst.path()), QStringList({"IMG_2.CR2"}));
  EXPECT_EQ(content(f.dst.path("IMG_2.CR2")), "IMG_2.CR2 edited");
  ASSERT_EQ(f.host.questions.size(), 1);
  EXPECT_EQ(f.host.questions.first().title, "Unable to delete files");
  EXPECT_TRUE(f.host.questions.first().text.startsWith("Unable to delete files: IMG_2.CR2<p>"));
  EXPECT_EQ(entries(f.src.path()).size(), 3);
}

TEST(UndoCopy, AFilePutInTheCopysPlaceIsNotRemoved) {
  Fixture f(1);
  const KMO_Undo_record record = f.run(0);
  f.dst.remove("IMG_1.CR2");
  f.dst.add("IMG_1.CR2", "someone else's");
  EXPECT_TRUE(runUndoCopy(f.host, record));
  EXPECT_EQ(content(f.dst.path("IMG_1.CR2")), "someone else's");
}

TEST(UndoMove, TakenOriginalNamesAreNotOverwrittenAndIgnoreAllSilences) {
  Fixture f(3);
  const KMO_Undo_record record = f.run(kmo_cm_move);
  ASSERT_EQ(entries(f.dst.path()).size(), 3);
  f.src.add("IMG_1.CR2", "new one");
  f.src.add("IMG_2.CR2", "new two");
  f.host.answers = QStringList({"ignoreall"});
  EXPECT_TRUE(runUndoMove(f.host, record, false));
  EXPECT_EQ(content(f.src.path("IMG_1.CR2")), "new one");
  EXPECT_EQ(content(f.src.path("IMG_2.CR2")), "new two");
  EXPECT_EQ(content(f.src.path("IMG_3.CR2")), "IMG_3.CR2");
  EXPECT_EQ(entries(f.dst.path()), QStringList({"IMG_1.CR2", "IMG_2.CR2"}));
  ASSERT_EQ(f.host.questions.size(), 1);
  EXPECT_EQ(f.host.questions.first().title, "Unable to move files back");
  EXPECT_TRUE(f.host.questions.first().text.startsWith("Unable to move files back: IMG_1.CR2<p>"));
  EXPECT_EQ(f.host.refreshes, 2);  // after the move and after its undo
}

TEST(UndoMove, StopEndsTheUndoAndDropsTheRecord) {
  Fixture f(3);
  const KMO_Undo_record record = f.run(kmo_cm_move);
  f.src.add("IMG_1.CR2", "new one");
  f.host.answers = QStringList({"stop"});
  EXPECT_TRUE(runUndoMove(f.host, record, false));
  EXPECT_EQ(entries(f.dst.path()).size(), 3);
  EXPECT_TRUE(f.host.questions.first().text.contains("can no longer be undone"));
}

TEST(UndoMove, CancelledUndoKeepsTheRecordAndASecondUndoFinishes) {
  Fixture f(4);
  const KMO_Undo_record record = f.run(kmo_cm_move);
  f.host.clockStepMs = 1000;  // the progress dialog appears at once
  f.host.cancelAt = 1;        // the first check, made before the third group
  EXPECT_FALSE(runUndoMove(f.host, record, false));
  EXPECT_EQ(entries(f.src.path()).size(), 2);
  f.host.cancelAt = -1;
  EXPECT_TRUE(runUndoMove(f.host, record, false));
  EXPECT_EQ(entries(f.src.path()).size(), 4);
  EXPECT_TRUE(entries(f.dst.path()).isEmpty());
  EXPECT_TRUE(f.host.questions.isEmpty());
}

// Name -> content of every file of a folder, hidden ones included.
QMap<QString, QByteArray> tableOf(const QString& folder) {
  QMap<QString, QByteArray> t;
  for (const QString& name : entries(folder)) t.insert(name, content(QDir(folder).filePath(name)));
  return t;
}

// A copy or a move that replaced other pictures of the same names, then its
// undo: both folders are back exactly as they were, the replaced pictures
// byte for byte under their names, and nothing hidden stays.
TEST(UndoCopyMove, UndoOfAReplacePutsTheReplacedFilesBack) {
  for (const unsigned mode : {0u, unsigned(kmo_cm_move)}) {
    SCOPED_TRACE(mode ? "move" : "copy");
    Fixture f(3);
    f.src.add("IMG_1.xmp", "new sidecar");
    f.dst.add("IMG_1.CR2", "old picture 1");
    f.dst.add("IMG_1.xmp", "old sidecar");
    f.dst.add("IMG_3.CR2", "old picture 3");
    const auto srcBefore = tableOf(f.src.path()), dstBefore = tableOf(f.dst.path());
    f.host.answers = QStringList({"replace", "replace"});
    f.host.prefs.insert("UseXMP", 1);
    const KMO_Undo_record record = f.run(mode);
    ASSERT_EQ(record.items.size(), 3);
    EXPECT_EQ(content(f.dst.path("IMG_1.CR2")), "IMG_1.CR2");
    EXPECT_EQ(content(f.dst.path("IMG_3.CR2")), "IMG_3.CR2");
    EXPECT_FALSE(record.items[0].files[0].replaced.isEmpty());
    EXPECT_FALSE(record.items[0].files[1].replaced.isEmpty());
    EXPECT_TRUE(record.items[1].files[0].replaced.isEmpty());
    EXPECT_TRUE(mode ? runUndoMove(f.host, record, false) : runUndoCopy(f.host, record));
    EXPECT_EQ(tableOf(f.src.path()), srcBefore);
    EXPECT_EQ(tableOf(f.dst.path()), dstBefore);
  }
}

// A rating written to the source's sidecar between a copy and its undo
// belongs to the source, which the copy never changed: the undo leaves the
// source as it is now and gives the destination back as it was before the
// copy, the sidecar the copy replaced included.
TEST(UndoCopy, LeavesTheSourceAsItIsNowAndTheDestinationAsItWas) {
  Fixture f(1);
  f.src.add("IMG_1.xmp", "sidecar at the copy");
  f.dst.add("IMG_1.xmp", "old sidecar");
  const auto dstBefore = tableOf(f.dst.path());
  f.host.answers = QStringList({"replace"});
  f.host.prefs.insert("UseXMP", 1);
  const KMO_Undo_record record = f.run(0);
  ASSERT_EQ(record.items.size(), 1);
  ASSERT_EQ(record.items[0].files.size(), 2);
  EXPECT_EQ(content(f.dst.path("IMG_1.xmp")), "sidecar at the copy");
  f.src.add("IMG_1.xmp", "sidecar with the rating written after the copy");
  const auto srcNow = tableOf(f.src.path());
  const int asked = f.host.questions.size();  // the copy's Replace question
  EXPECT_TRUE(runUndoCopy(f.host, record));
  EXPECT_EQ(tableOf(f.src.path()), srcNow);
  EXPECT_EQ(tableOf(f.dst.path()), dstBefore);
  EXPECT_EQ(f.host.questions.size(), asked);  // no failure box
}

// A copy the user kept (edited since) cannot be removed: the picture it
// replaced comes back beside it under a numbered name instead of being lost.
TEST(UndoCopy, AReplacedFileWhoseNameIsStillTakenComesBackBesideIt) {
  Fixture f(1);
  f.dst.add("IMG_1.CR2", "old picture");
  f.host.answers = QStringList({"replace"});
  const KMO_Undo_record record = f.run(0);
  f.dst.grow("IMG_1.CR2", " edited");
  EXPECT_TRUE(runUndoCopy(f.host, record));
  EXPECT_EQ(tableOf(f.dst.path()), (QMap<QString, QByteArray>{{"IMG_1.CR2", "IMG_1.CR2 edited"},
                                                               {"IMG_1-(1).CR2", "old picture"}}));
}

// "Stop" pops the record: the replaces of the groups not undone are final,
// and the pictures they replaced are not left behind hidden.
TEST(UndoMove, StopMakesTheRemainingReplacesFinal) {
  Fixture f(2);
  f.dst.add("IMG_2.CR2", "old picture 2");
  f.host.answers = QStringList({"replace"});
  const KMO_Undo_record record = f.run(kmo_cm_move);
  f.src.add("IMG_1.CR2", "new one");  // the first group cannot go back
  f.host.answers = QStringList({"stop"});
  EXPECT_TRUE(runUndoMove(f.host, record, false));
  EXPECT_EQ(tableOf(f.dst.path()), (QMap<QString, QByteArray>{{"IMG_1.CR2", "IMG_1.CR2"}, {"IMG_2.CR2", "IMG_2.CR2"}}));
}

// A host that writes down the progress dialog, the event passes, the
// monitor and the end of the run in order.
class JournalUndoHost : public KMO_FolderCopyMoveHost {
 public:
  QStringList journal;
  void progressOpen(const QString& label, int maximum) override {
    KMO_FolderCopyMoveHost::progressOpen(label, maximum);
    journal << QStringLiteral("open %1 /%2").arg(label).arg(maximum);
  }
  void progressValue(int value) override { journal << QStringLiteral("value %1").arg(value); }
  void processEvents(bool shown) override { journal << QStringLiteral("events %1").arg(shown); }
  void progressVisible(bool visible) override {
    KMO_FolderCopyMoveHost::progressVisible(visible);
    journal << QStringLiteral("visible %1").arg(visible);
  }
  void progressClose() override {
    KMO_FolderCopyMoveHost::progressClose();
    journal << QStringLiteral("close");
  }
  void folderMonitorPaused(bool paused) override { journal << QStringLiteral("monitor %1").arg(paused); }
  void moveUndoRunning(bool running) override { journal << QStringLiteral("undo running %1").arg(running); }
  void setUndoneRecord(const KMO_Undo_record& record) override {
    journal << QStringLiteral("undone %1 items").arg(record.items.size());
  }
  void afterMoveUndone() override { journal << QStringLiteral("after"); }
  void refreshFolder(const QString& folder, unsigned flags) override {
    KMO_FolderCopyMoveHost::refreshFolder(folder, flags);
    journal << QStringLiteral("refresh %1 0x%2").arg(folder.isEmpty() ? "-" : "folder").arg(flags, 0, 16);
  }
};

// Every clock reading moves 700 ms on: the progress dialog opens once the
// undo has lasted past 2 s, naming what it does and where, and the events
// are passed at once and then at most every 100 ms, with the dialog's
// state; a failure hides the dialog for its question and shows it again;
// the dialog closes after the monitor runs again, and the run ends by its
// kind.
TEST(UndoCopyMove, ALongUndoOpensItsProgressLateAndPassesEventsBetweenGroups) {
  const struct {
    const char* what;
    unsigned mode;
    bool rejected;
    bool failure;
    QStringList journal;
  } cases[] = {
      {"move", kmo_cm_move, false, false,
       {"undo running 1", "monitor 1", "events 0", "open Moving 4 files back from DST /4", "value 1", "events 1", "events 1",
        "value 2", "events 1", "value 3", "events 1", "monitor 0", "close", "undone 4 items", "undo running 0",
        "after", "refresh - 0x4000"}},
      {"reject", kmo_cm_move, true, false,
       {"undo running 1", "monitor 1", "events 0", "open Moving 4 files back from Rejected /4", "value 1", "events 1", "events 1",
        "value 2", "events 1", "value 3", "events 1", "monitor 0", "close", "undone 4 items", "undo running 0",
        "after", "refresh - 0x4000"}},
      {"copy", 0, false, false,
       {"monitor 1", "events 0", "open Removing 4 copied files from DST /4", "value 1", "events 1", "events 1",
        "value 2", "events 1", "value 3", "events 1", "monitor 0", "close", "undone 4 items",
        "refresh folder 0x0"}},
      {"move with a failure", kmo_cm_move, false, true,
       {"undo running 1", "monitor 1", "events 0", "open Moving 4 files back from DST /4", "value 1", "events 1", "events 1",
        "value 2", "visible 0", "visible 1", "events 1", "value 3", "events 1", "monitor 0", "close",
        "undone 4 items", "undo running 0", "after", "refresh - 0x4000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempImageFolder src, dst;
    JournalUndoHost host;
    addCheckedImages(src, host, 4);
    runCopyOrMove(host, kmo_filelist_t(), dst.path(), QString(), c.mode | kmo_cm_no_confirm);
    ASSERT_EQ(host.stored.size(), 1);
    const KMO_Undo_record record = host.stored.takeLast();
    if (c.failure) src.add("IMG_3.CR2", "taken meanwhile");
    host.journal.clear();
    host.clockStepMs = 700;
    EXPECT_TRUE(c.mode ? runUndoMove(host, record, c.rejected) : runUndoCopy(host, record));
    QStringList expected = c.journal;
    expected.replaceInStrings("DST", QDir::toNativeSeparators(QDir(dst.path()).canonicalPath()));
    EXPECT_EQ(host.journal, expected) << host.journal.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(host.progressShownNow);
  }
}

// On a clock that moves 50 ms a reading, the events are passed once more
// than 100 ms went by since the last pass, not at every file after the
// first pass.
TEST(UndoCopyMove, EventsArePassedAtMostEveryHundredMilliseconds) {
  TempImageFolder src, dst;
  JournalUndoHost host;
  addCheckedImages(src, host, 12);
  runCopyOrMove(host, kmo_filelist_t(), dst.path(), QString(), kmo_cm_no_confirm);
  ASSERT_EQ(host.stored.size(), 1);
  const KMO_Undo_record record = host.stored.takeLast();
  host.journal.clear();
  host.clockStepMs = 50;
  EXPECT_TRUE(runUndoCopy(host, record));
  EXPECT_EQ(entries(dst.path()).size(), 0);
  EXPECT_EQ(host.journal.filter(QStringLiteral("events")).size(), 6) << host.journal.join(QLatin1Char('\n')).toStdString();
}

TEST(UndoCopyMove, BusyLockAndEmptyRecord) {
  Fixture f(1);
  const KMO_Undo_record record = f.run(0);
  f.host.lockBusy = true;
  EXPECT_FALSE(runUndoCopy(f.host, record));
  EXPECT_TRUE(f.host.logLines.contains("undoCopy: File processing in progress, could not copy files"));
  EXPECT_EQ(entries(f.dst.path()).size(), 1);
  EXPECT_TRUE(runUndoMove(f.host, KMO_Undo_record(), true));
  EXPECT_EQ(f.host.lockHolds, 0);

  // Once the lock is free the undo runs and gives it back.
  f.host.lockBusy = false;
  EXPECT_TRUE(runUndoCopy(f.host, record));
  EXPECT_EQ(entries(f.dst.path()).size(), 0);
  EXPECT_EQ(f.host.lockHolds, 0);
}

// A move onto another file system (the destination under /dev/shm) and its
// undo: the files come back byte for byte and leave nothing behind; when the
// way back fails, the box says so and the moved files stay whole.
TEST(UndoMoveCrossDevice, FilesComeBackFromAnotherFileSystem) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "copies damaged on the way back" : "plain");
    TempImageFolder src;
    QTemporaryDir dst(QStringLiteral("/dev/shm/kmo-XXXXXX"));
    struct stat a, b;
    if (!dst.isValid() || ::stat(QFile::encodeName(src.path()).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(dst.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
      GTEST_SKIP() << "/dev/shm is missing or on the same device as the source folder";
    CancellingHost host;
    for (const char* name : {"IMG_1.CR2", "IMG_1.JPG", "IMG_2.CR2"}) {
      host.rows << src.add(name, QByteArray(name).repeated(100));
      host.checked << host.rows.last();
    }
    runCopyOrMove(host, kmo_filelist_t(), dst.path(), QString(), kmo_cm_move | kmo_cm_no_confirm);
    ASSERT_EQ(host.stored.size(), 1);
    ASSERT_TRUE(entries(src.path()).isEmpty());
    ASSERT_EQ(entries(dst.path()).size(), 3);
    {
      KMO_FaultyTransferIO io({}, damaged);
      KMO_ScopedTransferIO scoped(&io);
      EXPECT_TRUE(runUndoMove(host, host.stored.first(), false));
    }
    const QDir from(damaged ? dst.path() : src.path());
    EXPECT_EQ(entries(from.path()), QStringList({"IMG_1.CR2", "IMG_1.JPG", "IMG_2.CR2"}));
    for (const QString& name : entries(from.path()))
      EXPECT_EQ(content(from.filePath(name)), name.toLatin1().repeated(100));
    EXPECT_TRUE(entries(damaged ? src.path() : dst.path()).isEmpty());
    if (damaged) {
      ASSERT_FALSE(host.questions.isEmpty());
      EXPECT_EQ(host.questions.first().title, "Unable to move files back");
    } else {
      EXPECT_TRUE(host.questions.isEmpty());
    }
  }
}

// With locked files allowed to move, the undo unlocks each file to move it
// back and locks it again where it ends: at its old place, or, where that
// name is taken now, in the folder it stays in.
TEST(UndoMove, ALockedFileIsLockedAgainWhereverTheUndoLeavesIt) {
  Fixture f(2);
  f.host.prefs.insert("AllowMoveLockedFiles", 1);
  for (const QString& name : {QStringLiteral("IMG_1.CR2"), QStringLiteral("IMG_2.CR2")})
    ASSERT_EQ(::chmod(QFile::encodeName(f.src.path(name)).constData(), 0444), 0);
  const KMO_Undo_record record = f.run(kmo_cm_move);
  ASSERT_EQ(entries(f.dst.path()).size(), 2);
  f.src.add("IMG_1.CR2", "new one");
  f.host.answers = QStringList({"ignoreall"});
  EXPECT_TRUE(runUndoMove(f.host, record, false));
  const auto mode = [](const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
  };
  EXPECT_EQ(content(f.dst.path("IMG_1.CR2")), "IMG_1.CR2");
  EXPECT_EQ(mode(f.dst.path("IMG_1.CR2")), 0444) << "the file that could not go back";
  EXPECT_EQ(content(f.src.path("IMG_2.CR2")), "IMG_2.CR2");
  EXPECT_EQ(mode(f.src.path("IMG_2.CR2")), 0444) << "the file moved back";
  for (const QString& path : {f.dst.path("IMG_1.CR2"), f.src.path("IMG_2.CR2")})
    ::chmod(QFile::encodeName(path).constData(), 0644);
}

}  // namespace
