#include "fileops/base/group_transfer.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "fileops/base/kmo_transfer_io.h"
#include "fileops/base/transfer_debris.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/full_volume.h"
#include "tests/support/log_capture.h"
#include "vocab/kmo_undo_record.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

using Step = kmo_transfer_step_t;

const QStringList groupNames{"IMG_1.CR2", "IMG_1.JPG", "IMG_1.xmp"};

// Name -> content of every file of a folder, hidden ones included. A
// temporary name shows as "*" and its suffix, a set-aside replaced file as
// "replaced:" and its name.
QMap<QString, QString> contents(const QString& folder) {
  QMap<QString, QString> table;
  static const QRegularExpression temp(QStringLiteral("^\\.kmo-part\\.[^.]+\\.[0-9a-zA-Z]{8}"));
  static const QRegularExpression aside(QStringLiteral("^\\.kmo-replaced\\.[^.]+\\.[0-9a-zA-Z]{8}\\."));
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    QFile f(info.filePath());
    f.open(QIODevice::ReadOnly);
    QString name = info.fileName();
    name.replace(temp, QStringLiteral("*"));
    name.replace(aside, QStringLiteral("replaced:"));
    table.insert(name, QString::fromLatin1(f.readAll()));
  }
  return table;
}

QMap<QString, QString> table(std::initializer_list<std::pair<const char*, const char*>> rows) {
  QMap<QString, QString> t;
  for (const auto& r : rows) t.insert(QString::fromLatin1(r.first), QString::fromLatin1(r.second));
  return t;
}

// A source folder with one group, each file holding its own name.
struct GroupRig {
  explicit GroupRig(const QString& destinationRoot = QString())
      : dst(destinationRoot.isEmpty() ? QDir::tempPath() + "/kmo-XXXXXX" : destinationRoot + "/kmo-XXXXXX") {
    for (const QString& name : groupNames) {
      src.add(name, name.toLatin1());
      pairs.append({src.path(name), QDir(dst.path()).filePath(name), -1});
    }
  }
  QList<KMO_Undo_filePair> run(bool move, unsigned answer, bool verify, int* error, bool allowLocked = false) {
    return copyOrMoveFileGroup(pairs, dst.path(), move, answer, verify, allowLocked, error);
  }
  TempImageFolder src;
  QTemporaryDir dst;
  QList<KMO_Undo_filePair> pairs;
};

QMap<QString, QString> sourceTable() {
  return table({{"IMG_1.CR2", "IMG_1.CR2"}, {"IMG_1.JPG", "IMG_1.JPG"}, {"IMG_1.xmp", "IMG_1.xmp"}});
}

TEST(GroupTransfer, MoveAndCopyGiveFinalNamesAndKeepTimes) {
  for (bool move : {true, false}) {
    SCOPED_TRACE(move ? "move" : "copy");
    GroupRig rig;
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1500000000);
    rig.src.setModified("IMG_1.JPG", old);
    int error = 0;
    const QList<KMO_Undo_filePair> done = rig.run(move, 0, true, &error);
    EXPECT_EQ(error, KMO_TRANSFER_DONE);
    ASSERT_EQ(done.size(), 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(done[k].from, rig.pairs[k].from);
      EXPECT_EQ(done[k].to, rig.pairs[k].to);
      EXPECT_EQ(done[k].kind, -1);
      // A copy notes the file it made; undoing it checks that identity.
      EXPECT_EQ(done[k].made.isRecorded(), !move);
      if (!move) EXPECT_EQ(done[k].made, kmo_read_file_identity(done[k].to));
    }
    EXPECT_EQ(contents(rig.dst.path()), sourceTable());
    EXPECT_EQ(contents(rig.src.path()), (move ? QMap<QString, QString>() : sourceTable()));
    EXPECT_EQ(QFileInfo(rig.pairs[1].to).lastModified(), old);
  }
}

TEST(GroupTransfer, GroupWithoutMembersIsDone) {
  int error = 0;
  EXPECT_TRUE(copyOrMoveFileGroup({}, QDir::tempPath(), true, 0, false, false, &error).isEmpty());
  EXPECT_EQ(error, KMO_TRANSFER_DONE);
}

// Every step made to fail for one member, for copies and moves, with and
// without a destination file being replaced: nothing is lost, no temporary
// file or journal stays, and a copy keeps only the members that took their
// final names.
TEST(GroupTransfer, FailureAtAnyStepLeavesEveryFileAccountedFor) {
  const auto none = QMap<QString, QString>();
  struct Case {
    const char* name;
    bool move;
    bool replace;
    Step step;
    int member;
    int error;
    QMap<QString, QString> src;
    QMap<QString, QString> dst;
    int pairs;
  } cases[] = {
      {"copy phase1:2", false, false, Step::Phase1, 1, 2, sourceTable(), none, 0},
      {"move phase1:2", true, false, Step::Phase1, 1, 2, sourceTable(), none, 0},
      {"copy verify", false, false, Step::Verify, 0, 0x12, sourceTable(), none, 0},
      {"move verify", true, false, Step::Verify, 2, 0x12, sourceTable(), none, 0},
      {"copy phase2:2", false, false, Step::Phase2, 1, 8, sourceTable(),
       table({{"IMG_1.CR2", "IMG_1.CR2"}, {"IMG_1.xmp", "IMG_1.xmp"}}), 2},
      {"move phase2:2", true, false, Step::Phase2, 1, 8, sourceTable(), none, 0},
      {"copy replace-remove", false, true, Step::ReplaceRemove, 1, 4, sourceTable(), table({{"IMG_1.JPG", "old"}}),
       0},
      {"move replace-remove", true, true, Step::ReplaceRemove, 1, 4, sourceTable(), table({{"IMG_1.JPG", "old"}}),
       0},
      {"copy replace, phase2:2", false, true, Step::Phase2, 1, 8, sourceTable(),
       table({{"IMG_1.CR2", "IMG_1.CR2"}, {"IMG_1.JPG", "old"}, {"IMG_1.xmp", "IMG_1.xmp"}}), 2},
      {"move replace, phase2:3", true, true, Step::Phase2, 2, 8, sourceTable(), table({{"IMG_1.JPG", "old"}}), 0},
      {"move replace, phase2:1", true, true, Step::Phase2, 0, 8, sourceTable(), table({{"IMG_1.JPG", "old"}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupRig rig;
    if (c.replace) {
      QFile old(rig.pairs[1].to);
      old.open(QIODevice::WriteOnly);
      old.write("old");
    }
    KMO_FaultyTransferIO io({true, c.step, c.member});
    KMO_ScopedTransferIO scoped(&io);
    LogCapture log;
    int error = 0;
    const QList<KMO_Undo_filePair> done = rig.run(c.move, c.replace ? kmo_answer_replace : 0, true, &error);
    EXPECT_EQ(io.failures(), 1);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(done.size(), c.pairs);
    EXPECT_EQ(contents(rig.src.path()), c.src);
    EXPECT_EQ(contents(rig.dst.path()), c.dst);
    // Only the file that was set aside is put back; no member claims one.
    EXPECT_FALSE(log.contains("replaced file left as"));
    for (const KMO_Undo_filePair& pair : done) EXPECT_TRUE(pair.replaced.isEmpty()) << qPrintable(pair.to);
  }
}

// The file a Replace takes the place of is kept aside under a hidden name
// the pair names, for the undo; discarding the record's kept files deletes it.
TEST(GroupTransfer, ReplacedFileIsKeptAsideUntilItsUndoEnds) {
  for (bool move : {true, false}) {
    SCOPED_TRACE(move ? "move" : "copy");
    GroupRig rig;
    QFile old(rig.pairs[0].to);
    old.open(QIODevice::WriteOnly);
    old.write("old");
    old.close();
    int error = 0;
    const QList<KMO_Undo_filePair> done = rig.run(move, kmo_answer_replace, false, &error);
    EXPECT_EQ(error, KMO_TRANSFER_DONE);
    QMap<QString, QString> expected = sourceTable();
    expected.insert("replaced:IMG_1.CR2", "old");
    EXPECT_EQ(contents(rig.dst.path()), expected);
    ASSERT_EQ(done.size(), 3);
    EXPECT_TRUE(QFileInfo(done[0].replaced).fileName().startsWith(".kmo-replaced."));
    EXPECT_TRUE(done[1].replaced.isEmpty());
    KMO_Undo_record record;
    record.items.append(KMO_Undo_item());
    record.items[0].files = done;
    LogCapture log;
    kmo_discard_replaced_files(record);
    EXPECT_EQ(contents(rig.dst.path()), sourceTable());
    EXPECT_EQ(log.count("Replaced file deleted, its undo ended:"), 1);
    EXPECT_FALSE(log.contains("could not be deleted"));
  }
}

// A copy reads its source and never touches it: the source's status change
// time stays, and the copy carries the source's mode.
TEST(GroupTransfer, CopyLeavesALockedSourceAsItWas) {
  GroupRig rig;
  const QByteArray cr2 = QFile::encodeName(rig.pairs[0].from);
  ::chmod(cr2.constData(), 0444);
  struct stat before, after, copy;
  ::stat(cr2.constData(), &before);
  ::usleep(20000);
  int error = 0;
  rig.run(false, 0, false, &error);
  ::stat(cr2.constData(), &after);
  ASSERT_EQ(error, KMO_TRANSFER_DONE);
  EXPECT_EQ(after.st_mode & 07777, 0444u);
  EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
  ::stat(QFile::encodeName(rig.pairs[0].to).constData(), &copy);
  EXPECT_EQ(copy.st_mode & 07777, 0444u);
}

// A move of locked files unlocks them to rename them; a move that ends
// gives the files their lock at the destination, and one taken back at any
// step gives every source its lock again.
TEST(GroupTransfer, LockedFilesOfAMoveKeepTheirLockWhereverTheyEnd) {
  auto modes = [](const QString& folder) {
    QMap<QString, unsigned> out;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
      out.insert(info.fileName(), QFileInfo(info).permissions() & QFileDevice::WriteOwner ? 0644u : 0444u);
    return out;
  };
  const QMap<QString, unsigned> locked{{"IMG_1.CR2", 0444u}, {"IMG_1.JPG", 0444u}, {"IMG_1.xmp", 0444u}};
  const struct {
    const char* name;
    bool fail;
    Step step;
    int member;
  } cases[] = {
      {"done", false, Step::Phase1, 0},
      {"phase1:2", true, Step::Phase1, 1},
      {"verify:3", true, Step::Verify, 2},
      {"phase2:2", true, Step::Phase2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GroupRig rig;
    for (const KMO_Undo_filePair& p : rig.pairs) ::chmod(QFile::encodeName(p.from).constData(), 0444);
    KMO_FaultyTransferIO io({c.fail, c.step, c.member});
    KMO_ScopedTransferIO scoped(&io);
    int error = 0;
    rig.run(true, 0, true, &error, true);
    if (!c.fail) {
      EXPECT_EQ(error, KMO_TRANSFER_DONE);
      EXPECT_EQ(modes(rig.dst.path()), locked);
      EXPECT_TRUE(modes(rig.src.path()).isEmpty());
    } else {
      EXPECT_NE(error, KMO_TRANSFER_DONE);
      EXPECT_EQ(modes(rig.src.path()), locked);
      EXPECT_EQ(contents(rig.src.path()), sourceTable());
      EXPECT_TRUE(modes(rig.dst.path()).isEmpty());
    }
  }
}

TEST(GroupTransfer, TemporaryNamesFollowTheProcessIdAndStepOverTakenNames) {
  EXPECT_EQ(kmo_transfer_temp_start(4321), "01243217");
  EXPECT_EQ(kmo_transfer_temp_start(123456789), "34567897");  // the last seven digits
  EXPECT_EQ(kmo_transfer_temp_next("01243217"), "a1243217");
  EXPECT_EQ(kmo_transfer_temp_next("y1243217"), "z1243217");
  EXPECT_EQ(kmo_transfer_temp_next("z1243217"), "A1243217");
  EXPECT_EQ(kmo_transfer_temp_next("Z1243217"), "aa243217");
  EXPECT_EQ(kmo_transfer_temp_next("ZZ243217"), "aaa43217");

  TempImageFolder folder;
  // A file replaced by an earlier group, still kept for its undo.
  folder.add(kmo_transfer_replaced_name("01243217", "IMG_1.JPG"));
  EXPECT_EQ(kmo_transfer_temp_name(folder.path(), {"CR2", "JPG"}, {}, "01243217"), "01243217");
  EXPECT_EQ(kmo_transfer_temp_name(folder.path(), {"CR2", "JPG"}, {"IMG_1.JPG"}, "01243217"), "a1243217");
  folder.add(kmo_transfer_part_name("a1243217", "xmp"));
  EXPECT_EQ(kmo_transfer_temp_name(folder.path(), {"xmp"}, {"IMG_1.JPG"}, "01243217"), "b1243217");
  // The temporary names are hidden.
  EXPECT_TRUE(kmo_transfer_part_name("01243217", "CR2").startsWith(QLatin1Char('.')));
}

// A temporary file another transfer left under the first free name of one
// of the group's suffixes is stepped over: it stays as it was, and the group
// still arrives whole under its final names.
TEST(GroupTransfer, ALeftoverTemporaryFileOfAnySuffixIsSteppedOver) {
  for (const char* suffix : {"CR2", "JPG", "xmp"}) {
    for (bool move : {true, false}) {
      SCOPED_TRACE(std::string(suffix) + (move ? " move" : " copy"));
      GroupRig rig;
      const QString first = kmo_transfer_temp_start(QCoreApplication::applicationPid());
      const QString leftover = QDir(rig.dst.path()).filePath(kmo_transfer_part_name(first, suffix));
      {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over");
      }
      int error = 0;
      EXPECT_EQ(rig.run(move, 0, true, &error).size(), 3);
      EXPECT_EQ(error, KMO_TRANSFER_DONE);
      QMap<QString, QString> expected = sourceTable();
      expected.insert("*." + QString::fromLatin1(suffix), "left over");
      EXPECT_EQ(contents(rig.dst.path()), expected);
    }
  }
}

TEST(GroupTransfer, ChecksumIsBase64OfMd5) {
  TempImageFolder folder;
  EXPECT_EQ(fileMD5Base64(folder.add("a.txt", "abc")), "kAFQmDzST7DWlj99KOF/cg==");
  EXPECT_EQ(fileMD5Base64(folder.path("none.txt")), "error");
  EXPECT_EQ(kmo_transfer_error_text(0x12), "data verification error, destination file removed");
  EXPECT_EQ(kmo_transfer_error_text(4), "unable to overwrite old files");
  EXPECT_EQ(kmo_transfer_error_text(1), QString());
}

TEST(GroupTransfer, SameFileSystemProbe) {
  TempImageFolder folder;
  const QString file = folder.add("IMG_1.CR2");
  EXPECT_TRUE(checkSameFS(file, folder.path()));
  EXPECT_FALSE(QFile::exists(folder.path(".kmo.writecheck")));
  // A folder that takes no probe cannot tell: the answer is "same".
  EXPECT_TRUE(checkSameFS(file, folder.path("missing/folder")));
  EXPECT_TRUE(checkSameFS(folder.path("none.CR2"), "/dev/shm"));
}

// A destination disk without a free block: the journal cannot be written,
// so nothing starts; the answer says the disk is full, and neither a
// journal, a cut one, nor any other file is left there.
TEST(GroupTransfer, AGroupForAFullDiskIsRefusedAsDiskFullAndLeavesNothingThere) {
  kmo::test::FullVolume volume("size=1m,nr_inodes=64");
  if (!volume.ok()) GTEST_SKIP() << qPrintable(volume.why());
  volume.fill(true, false);
  const auto own = [&] {
    QMap<QString, QString> t = contents(volume.path());
    t.remove(QStringLiteral(".filler"));
    return t;
  };
  const QString journal = volume.filePath(kmo_transfer_journal_name("01234567", false));
  errno = 0;
  EXPECT_FALSE(kmo_write_transfer_journal(journal, {{true, "/a/IMG_1.CR2", "/b/t", "/b/IMG_1.CR2", QString()}}));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(own().isEmpty());
  for (bool move : {true, false}) {
    SCOPED_TRACE(move ? "move" : "copy");
    GroupRig rig;
    for (KMO_Undo_filePair& p : rig.pairs) p.to = volume.filePath(QFileInfo(p.to).fileName());
    int error = 0;
    EXPECT_TRUE(copyOrMoveFileGroup(rig.pairs, volume.path(), move, 0, true, false, &error).isEmpty());
    EXPECT_EQ(error, KMO_TRANSFER_TEMP_FAILED | KMO_TRANSFER_DISK_FULL);
    EXPECT_EQ(kmo_transfer_error_text(error), "the destination disk is full, nothing was written there");
    EXPECT_EQ(contents(rig.src.path()), sourceTable());
    EXPECT_TRUE(own().isEmpty());
  }
}

// ---- across file systems: the destination under /dev/shm ----

bool crossDeviceAvailable(const QString& folder) {
  struct stat a, b;
  return ::stat("/dev/shm", &b) == 0 && ::stat(QFile::encodeName(folder).constData(), &a) == 0 && a.st_dev != b.st_dev;
}

#define KMO_NEED_CROSS_DEVICE(rig)                                                    \
  if (!crossDeviceAvailable((rig).src.path()))                                        \
    GTEST_SKIP() << "/dev/shm is missing or on the same device as the source folder"

TEST(GroupTransferCrossDevice, MoveCopiesVerifiesAndOnlyThenRemovesTheSources) {
  GroupRig rig("/dev/shm");
  KMO_NEED_CROSS_DEVICE(rig);
  EXPECT_FALSE(checkSameFS(rig.pairs[0].from, rig.dst.path()));
  const QDateTime old = QDateTime::fromSecsSinceEpoch(1500000000);
  rig.src.setModified("IMG_1.CR2", old);
  int error = 0;
  const QList<KMO_Undo_filePair> done = rig.run(true, 0, true, &error);
  EXPECT_EQ(error, KMO_TRANSFER_DONE);
  EXPECT_EQ(done.size(), 3);
  EXPECT_EQ(contents(rig.dst.path()), sourceTable());
  EXPECT_TRUE(contents(rig.src.path()).isEmpty());
  EXPECT_EQ(QFileInfo(rig.pairs[0].to).lastModified(), old);
}

TEST(GroupTransferCrossDevice, DamagedCopyKeepsTheOriginal) {
  GroupRig rig("/dev/shm");
  KMO_NEED_CROSS_DEVICE(rig);
  KMO_FaultyTransferIO io({}, true);
  KMO_ScopedTransferIO scoped(&io);
  int error = 0;
  EXPECT_TRUE(rig.run(true, 0, true, &error).isEmpty());
  EXPECT_EQ(error, 0x12);
  EXPECT_EQ(contents(rig.src.path()), sourceTable());
  EXPECT_TRUE(contents(rig.dst.path()).isEmpty());
}

TEST(GroupTransferCrossDevice, FailureAfterTheCopiesKeepsTheSources) {
  for (Step step : {Step::Phase2, Step::SourceRemove}) {
    GroupRig rig("/dev/shm");
    KMO_NEED_CROSS_DEVICE(rig);
    KMO_FaultyTransferIO io({true, step, 1});
    KMO_ScopedTransferIO scoped(&io);
    int error = 0;
    const QList<KMO_Undo_filePair> done = rig.run(true, 0, false, &error);
    EXPECT_EQ(contents(rig.src.path()).value("IMG_1.JPG"), "IMG_1.JPG");
    if (step == Step::Phase2) {
      EXPECT_EQ(error, 8);
      EXPECT_EQ(contents(rig.src.path()), sourceTable());
      EXPECT_TRUE(contents(rig.dst.path()).isEmpty());
    } else {
      // The other members are moved; the one whose source stayed is not.
      EXPECT_EQ(error, 0x22);
      EXPECT_EQ(done.size(), 2);
      EXPECT_EQ(contents(rig.src.path()), table({{"IMG_1.JPG", "IMG_1.JPG"}}));
      EXPECT_EQ(contents(rig.dst.path()), table({{"IMG_1.CR2", "IMG_1.CR2"}, {"IMG_1.xmp", "IMG_1.xmp"}}));
    }
  }
}

// One file system under two mounts: the rename of a moved member fails
// with EXDEV although the probe found one device. The member is copied
// after all, verified, and its source removed only then.
class TwoMountsIO : public KMO_TransferIO {
 public:
  explicit TwoMountsIO(QString sourceFolder) : source_(std::move(sourceFolder)) {}
  bool renameNoReplace(const QString& from, const QString& to) override {
    if (from.startsWith(source_ + QLatin1Char('/'))) {
      errno = EXDEV;
      ++refused;
      return false;
    }
    return KMO_TransferIO::renameNoReplace(from, to);
  }
  // The kind each member has in the journal once every member is in place.
  void enterStep(kmo_transfer_step_t step, int member) override {
    if (step != kmo_transfer_step_t::Phase2 || member != 0) return;
    for (const QFileInfo& f : QDir(destination).entryInfoList({".kmo-commit.*", ".kmo-journal.*"},
                                                              QDir::Files | QDir::Hidden)) {
      QList<kmo_transfer_entry_t> entries;
      if (!kmo_read_transfer_journal(f.filePath(), entries)) continue;
      for (const kmo_transfer_entry_t& e : entries) journalKinds << (e.copy ? "copy" : "move");
    }
  }
  int refused = 0;
  QString destination;
  QStringList journalKinds;

 private:
  QString source_;
};

TEST(GroupTransfer, AMoveAcrossTwoMountsOfOneFileSystemIsCopiedThenTheSourcesGo) {
  GroupRig rig;
  TwoMountsIO io(rig.src.path());
  io.destination = rig.dst.path();
  KMO_ScopedTransferIO scoped(&io);
  int error = 0;
  const QList<KMO_Undo_filePair> done = rig.run(true, 0, true, &error);
  EXPECT_EQ(error, KMO_TRANSFER_DONE);
  EXPECT_EQ(io.refused, 3);
  // The journal says copy, so a sweep after a kill never removes a source
  // still in place for a member it takes for moved.
  EXPECT_EQ(io.journalKinds, (QStringList{"copy", "copy", "copy"}));
  ASSERT_EQ(done.size(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(done[k].to, rig.pairs[k].to);
  EXPECT_EQ(contents(rig.dst.path()), sourceTable());
  EXPECT_TRUE(contents(rig.src.path()).isEmpty());
}

// Transfer calls that refuse every rename whose target's file name starts
// with a given text, or lies in a given folder, as a file system refusing
// one name would; the rest may fail as the faulty calls say.
class RefusingRenameIO : public KMO_FaultyTransferIO {
 public:
  RefusingRenameIO(QString namePrefix, QString folder, fault_t fault = {})
      : KMO_FaultyTransferIO(fault), prefix_(std::move(namePrefix)), folder_(std::move(folder)) {}
  bool renameNoReplace(const QString& from, const QString& to) override {
    const QFileInfo target(to);
    if ((!prefix_.isEmpty() && target.fileName().startsWith(prefix_)) ||
        (!folder_.isEmpty() && target.absolutePath() == folder_)) {
      ++refused;
      errno = EIO;
      return false;
    }
    return KMO_FaultyTransferIO::renameNoReplace(from, to);
  }
  int refused = 0;

 private:
  QString prefix_, folder_;
};

// The journal cannot take its committed name: every member is in place but
// the group is taken back whole, replaced files included, and no journal or
// temporary file stays.
TEST(GroupTransfer, AJournalThatCannotBeCommittedTakesTheGroupBack) {
  for (bool move : {true, false}) {
    for (bool replace : {false, true}) {
      SCOPED_TRACE(testing::Message() << (move ? "move" : "copy") << (replace ? ", replace" : ""));
      GroupRig rig;
      if (replace) {
        QFile old(rig.pairs[1].to);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
      }
      RefusingRenameIO io(QStringLiteral(".kmo-commit."), QString());
      KMO_ScopedTransferIO scoped(&io);
      int error = 0;
      EXPECT_TRUE(rig.run(move, replace ? kmo_answer_replace : 0, true, &error).isEmpty());
      EXPECT_EQ(io.refused, 1);
      EXPECT_EQ(error, KMO_TRANSFER_TEMP_FAILED);
      EXPECT_EQ(contents(rig.src.path()), sourceTable());
      const QMap<QString, QString> kept = replace ? table({{"IMG_1.JPG", "old"}}) : QMap<QString, QString>();
      EXPECT_EQ(contents(rig.dst.path()), kept);
    }
  }
}

// A move taken back after a failed final name, on a source folder that no
// longer takes its files back: each member stays in the destination under
// the name it had, nothing is lost, and a locked source keeps its lock there.
TEST(GroupTransfer, AMemberThatCannotGoBackStaysWhereItIsWithItsLock) {
  GroupRig rig;
  for (const KMO_Undo_filePair& p : rig.pairs) ::chmod(QFile::encodeName(p.from).constData(), 0444);
  RefusingRenameIO io(QString(), QFileInfo(rig.pairs[0].from).absolutePath(), {true, Step::Phase2, 1});
  KMO_ScopedTransferIO scoped(&io);
  int error = 0;
  EXPECT_TRUE(rig.run(true, 0, false, &error, true).isEmpty());
  EXPECT_EQ(error, KMO_TRANSFER_FINAL_FAILED);
  EXPECT_EQ(io.refused, 3);
  EXPECT_TRUE(contents(rig.src.path()).isEmpty());
  // The first member took its final name, the others kept their temporary ones.
  EXPECT_EQ(contents(rig.dst.path()),
            table({{"IMG_1.CR2", "IMG_1.CR2"}, {"*.JPG", "IMG_1.JPG"}, {"*.xmp", "IMG_1.xmp"}}));
  for (const QFileInfo& f : QDir(rig.dst.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
    SCOPED_TRACE(f.fileName().toStdString());
    EXPECT_FALSE(f.permissions() & QFileDevice::WriteOwner);
  }
}

// A probe file left in the folder (by a run that was killed) answers for
// the folder's device, and stays: it may be another run's.
TEST(GroupTransfer, ALeftoverProbeFileAnswersForItsFolder) {
  TempImageFolder folder;
  const QString file = folder.add("IMG_1.CR2");
  folder.add(".kmo.writecheck", "x");
  EXPECT_TRUE(checkSameFS(file, folder.path()));
  EXPECT_TRUE(QFile::exists(folder.path(".kmo.writecheck")));
}

TEST(GroupTransferCrossDevice, ALeftoverProbeFileAnswersForItsOwnDevice) {
  GroupRig rig("/dev/shm");
  KMO_NEED_CROSS_DEVICE(rig);
  const QString file = rig.pairs[0].from;
  QFile probe(QDir(rig.dst.path()).filePath(".kmo.writecheck"));
  ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
  probe.close();
  EXPECT_FALSE(checkSameFS(file, rig.dst.path()));
  EXPECT_TRUE(probe.exists());
}

// Holds the transfer between its phases and tells the parent so.
class HoldingIO : public KMO_TransferIO {
 public:
  explicit HoldingIO(int fd) : fd_(fd) {}
  void betweenPhases() override {
    const char byte = 'h';
    if (::write(fd_, &byte, 1) == 1) ::pause();
  }

 private:
  int fd_;
};

QFile* childLog = nullptr;
void logToFile(QtMsgType, const QMessageLogContext&, const QString& text) {
  childLog->write(text.toUtf8() + '\n');
  childLog->flush();
}

TEST(GroupTransferCrossDevice, KilledBetweenThePhasesLosesNothingAndTheLogNamesTheTemporaryFiles) {
  GroupRig rig("/dev/shm");
  KMO_NEED_CROSS_DEVICE(rig);
  const QString logPath = rig.src.path("transfer.log");
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    QFile log(logPath);
    log.open(QIODevice::WriteOnly);
    childLog = &log;
    qInstallMessageHandler(logToFile);
    HoldingIO io(pipeFds[1]);
    set_kmo_transfer_io(&io);
    int error = 0;
    rig.run(true, 0, true, &error);
    ::_exit(3);
  }
  char byte = 0;
  const bool held = ::read(pipeFds[0], &byte, 1) == 1;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  ASSERT_TRUE(held);
  EXPECT_TRUE(WIFSIGNALED(status));

  const QMap<QString, QString> src = contents(rig.src.path()), dst = contents(rig.dst.path());
  QFile logFile(logPath);
  logFile.open(QIODevice::ReadOnly);
  const QString log = QString::fromUtf8(logFile.readAll());
  for (const QString& name : groupNames) {
    SCOPED_TRACE(name.toStdString());
    const QString suffix = name.mid(name.lastIndexOf('.'));
    EXPECT_TRUE(src.value(name) == name || dst.value("*" + suffix) == name);
    // Every temporary file in the destination is named in the log.
    for (const QFileInfo& info : QDir(rig.dst.path()).entryInfoList(QDir::Files | QDir::Hidden))
      if (info.fileName().endsWith(suffix)) EXPECT_TRUE(log.contains(info.filePath())) << info.filePath().toStdString();
  }
  // Killed once every copy was in place: the next sweep gives them their
  // names, and the sources, never removed, stay.
  kmo_sweep_transfer_debris(rig.dst.path());
  EXPECT_EQ(contents(rig.dst.path()), sourceTable());
  QMap<QString, QString> sources = sourceTable();
  sources.insert("transfer.log", contents(rig.src.path()).value("transfer.log"));
  EXPECT_EQ(contents(rig.src.path()), sources);
}

}  // namespace
