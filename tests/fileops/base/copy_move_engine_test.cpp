#include "fileops/base/copy_move_engine.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>

#include "fileops/base/copy_move_rules.h"
#include "fileops/base/kmo_transfer_io.h"
#include "fileops/base/undo_copy_move.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "tools/kmo_probe/fileops_folder_host.h"
#include "vocab/file_identity.h"
#include "vocab/kmo_undo_record.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace base_copy_move_engine_test {

namespace {

// Name -> content hash of every file of a folder, subfolders included.
QMap<QString, QByteArray> contentTable(const QString& folder) {
  QMap<QString, QByteArray> table;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
      table.insert(QDir(folder).relativeFilePath(path), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
  }
  return table;
}

QStringList entries(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// A source folder of listed images and a destination folder.
struct Fixture {
  TempImageFolder src;
  TempImageFolder dst;
  KMO_FolderCopyMoveHost host;

  explicit Fixture(const QStringList& images) {
    for (const QString& name : images) host.rows << src.add(name, name.toUtf8());
    host.prefs.insert("UseXMP", 1);
  }
  void checkAll() {
    for (const QString& row : host.rows) host.checked << row;
  }
  int questionsTitled(const QString& title) const {
    int n = 0;
    for (const auto& q : host.questions) n += q.title == title;
    return n;
  }
};

// Makes the transfer of the group of `name` fail with `error`, reporting the
// temporary copy `leftBehind` (when given) as the pair it made.
void failGroup(KMO_FolderCopyMoveHost& host, const QString& name, int error, const QString& leftBehind) {
  const auto realTransfer = host.transfer;
  host.transfer = [=](const QList<KMO_Undo_filePair>& pairs, const QString& dest, bool move, unsigned answer,
                      bool verify, bool allowLocked, int* errorOut) {
    if (!pairs.first().from.endsWith(name)) return realTransfer(pairs, dest, move, answer, verify, allowLocked, errorOut);
    *errorOut = error;
    QList<KMO_Undo_filePair> done;
    if (!leftBehind.isEmpty()) {
      KMO_Undo_filePair temporary{pairs.first().from, leftBehind, -1};
      temporary.made = kmo_read_file_identity(leftBehind);
      done << temporary;
    }
    return done;
  };
}

TEST(CopyMoveEngine, RejectConfirmationFollowsWarnOnDelete) {
  const struct {
    int preference, files, asked;
  } cases[] = {{0, 1, 0}, {0, 2, 0}, {1, 1, 1}, {1, 2, 1}, {2, 1, 0}, {2, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.preference << " " << c.files);
    Fixture f({"IMG_1.CR2", "IMG_2.CR2"});
    f.host.prefs.insert("WarnOnDelete", c.preference);
    for (const QString& row : f.host.rows.mid(0, c.files)) f.host.checked << row;
    runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_reject);
    EXPECT_EQ(f.questionsTitled("Moving to _Rejected"), c.asked);
    EXPECT_EQ(entries(f.dst.path()).size(), c.files);
  }
}

// A move or reject of files shown as locked asks first, unless locked files
// may be moved; a copy never asks. Declining moves nothing.
TEST(CopyMoveEngine, LockedFilesAreConfirmedBeforeAMove) {
  const QString two = "2 locked files detected, move  will fail for these files";
  const QString oneReject = "1 locked file detected, move to Rejected will fail for this file";
  const struct {
    const char* name;
    unsigned mode;
    int allow, locked;
    const char* answer;
    QString asked;  // the start of the question's text; empty: no question
    int moved;
  } cases[] = {
      {"move confirmed", kmo_cm_move | kmo_cm_no_confirm, 0, 2, "ok", two, 3},
      {"move declined", kmo_cm_move | kmo_cm_no_confirm, 0, 2, "cancel", two, 0},
      {"reject confirmed", kmo_cm_reject, 0, 1, "ok", oneReject, 3},
      {"locked files allowed", kmo_cm_move | kmo_cm_no_confirm, 1, 2, "cancel", QString(), 3},
      {"nothing locked", kmo_cm_move | kmo_cm_no_confirm, 0, 0, "cancel", QString(), 3},
      {"copy", kmo_cm_no_confirm, 0, 2, "cancel", QString(), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2"});
    f.checkAll();
    f.host.prefs.insert("AllowMoveLockedFiles", c.allow);
    for (const QString& row : f.host.rows.mid(0, c.locked)) f.host.locked << row;
    f.host.answers = QStringList{QString::fromLatin1(c.answer)};
    const auto before = contentTable(f.src.path());
    runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), c.mode);
    EXPECT_EQ(f.questionsTitled("Locked files detected"), c.asked.isEmpty() ? 0 : 1);
    for (const auto& q : f.host.questions)
      if (q.title == QLatin1String("Locked files detected")) EXPECT_TRUE(q.text.startsWith(c.asked)) << qPrintable(q.text);
    if (!c.asked.isEmpty())
      EXPECT_TRUE(f.host.logLines.contains(c.moved ? "User confirmed locked files move"
                                                   : "User not confirmed locked files move"));
    EXPECT_EQ(entries(f.dst.path()).size(), c.moved);
    if (c.moved == 0) EXPECT_EQ(contentTable(f.src.path()), before);
  }
}

// Every way a run ends gives the operation lock back; a run that finds the
// lock held by another operation changes nothing at all.
TEST(CopyMoveEngine, EveryEndReleasesTheLockAndABusyLockStopsTheRun) {
  const struct {
    const char* name;
    unsigned mode;
    bool busy, intoSource, inBrowsedTree;
    int warnOnDelete, locked;
    const char* answer;
    int copied;
  } cases[] = {
      {"copied", kmo_cm_no_confirm, false, false, false, 0, 0, "ok", 2},
      {"lock busy", kmo_cm_no_confirm, true, false, false, 0, 0, "ok", 0},
      {"move into the source folder", kmo_cm_move | kmo_cm_no_confirm, false, true, false, 0, 0, "ok", 0},
      {"destination in the browsed tree", kmo_cm_no_confirm, false, false, true, 0, 0, "ok", 0},
      {"reject not confirmed", kmo_cm_reject, false, false, false, 1, 0, "cancel", 0},
      {"locked files not confirmed", kmo_cm_move | kmo_cm_no_confirm, false, false, false, 0, 1, "cancel", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({"IMG_1.CR2", "IMG_2.CR2"});
    f.checkAll();
    f.host.lockBusy = c.busy;
    f.host.browsedTreeHasDestination = c.inBrowsedTree;
    f.host.prefs.insert("WarnOnDelete", c.warnOnDelete);
    for (const QString& row : f.host.rows.mid(0, c.locked)) f.host.locked << row;
    f.host.answers = QStringList{QString::fromLatin1(c.answer)};
    const auto before = contentTable(f.src.path());
    runCopyOrMove(f.host, kmo_filelist_t(), c.intoSource ? f.src.path() : f.dst.path(), QString(), c.mode);
    EXPECT_EQ(f.host.lockHolds, 0);
    EXPECT_EQ(entries(f.dst.path()).size(), c.copied);
    EXPECT_EQ(f.host.stored.size(), c.copied > 0 ? 1 : 0);
    if (c.copied == 0) EXPECT_EQ(contentTable(f.src.path()), before);
    if (c.busy) EXPECT_TRUE(f.host.questions.isEmpty());
    // A destination inside the browsed tree is refused with the reason.
    if (c.inBrowsedTree) {
      ASSERT_EQ(f.host.questions.size(), 1);
      EXPECT_EQ(f.host.questions[0].title, QStringLiteral("Copy declined"));
    }
  }
}

// Copies are read back when verifying is on; a move within one file system
// is a rename and has nothing to verify.
TEST(CopyMoveEngine, VerifyingFollowsThePreferenceAndTheKindOfTransfer) {
  const struct {
    const char* name;
    unsigned mode;
    int verifyPref;
    bool verified;
  } cases[] = {{"copy", kmo_cm_no_confirm, 1, true},
               {"copy without verifying", kmo_cm_no_confirm, 0, false},
               {"move on one file system", kmo_cm_move | kmo_cm_no_confirm, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({"IMG_1.CR2", "IMG_2.CR2"});
    f.checkAll();
    f.host.prefs.insert("VerifyFileCopy", c.verifyPref);
    QList<bool> verifies;
    const auto realTransfer = f.host.transfer;
    f.host.transfer = [&](const QList<KMO_Undo_filePair>& pairs, const QString& dest, bool move, unsigned answer,
                          bool verify, bool allowLocked, int* error) {
      verifies << verify;
      return realTransfer(pairs, dest, move, answer, verify, allowLocked, error);
    };
    runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), c.mode);
    EXPECT_EQ(verifies, (QList<bool>{c.verified, c.verified}));
    EXPECT_EQ(entries(f.dst.path()).size(), 2);
  }
}

// Whether source and destination share a file system is asked once per run,
// at its first group, and only when the copies are to be verified.
TEST(CopyMoveEngine, TheFileSystemIsAskedOncePerVerifiedRun) {
  struct CountingHost : KMO_FolderCopyMoveHost {
    int fileSystemChecks = 0;
    bool sameFileSystem(const QString& file, const QString& folder) override {
      ++fileSystemChecks;
      return KMO_FolderCopyMoveHost::sameFileSystem(file, folder);
    }
  };
  const struct {
    const char* name;
    unsigned mode;
    int verifyPref;
    int checks;
  } cases[] = {{"copy", kmo_cm_no_confirm, 1, 1},
               {"copy without verifying", kmo_cm_no_confirm, 0, 0},
               {"move", kmo_cm_move | kmo_cm_no_confirm, 1, 1},
               {"move without verifying", kmo_cm_move | kmo_cm_no_confirm, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempImageFolder src, dst;
    CountingHost host;
    for (const char* name : {"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2"}) host.rows << src.add(name, name);
    host.checked = QSet<QString>(host.rows.begin(), host.rows.end());
    host.prefs.insert("VerifyFileCopy", c.verifyPref);
    runCopyOrMove(host, kmo_filelist_t(), dst.path(), QString(), c.mode);
    EXPECT_EQ(host.fileSystemChecks, c.checks);
    EXPECT_EQ(entries(dst.path()).size(), 3);
  }
}

TEST(CopyMoveEngine, MoveIntoTheSourceFolderIsRefused) {
  Fixture f({"IMG_1.CR2", "IMG_2.CR2"});
  f.checkAll();
  const auto before = contentTable(f.src.path());
  runCopyOrMove(f.host, kmo_filelist_t(), f.src.path(), QString(), kmo_cm_move | kmo_cm_no_confirm);
  EXPECT_EQ(f.questionsTitled("Cannot move files to same folder"), 1);
  EXPECT_TRUE(f.host.logLines.contains("Move to current folder denied"));
  EXPECT_EQ(contentTable(f.src.path()), before);
  EXPECT_TRUE(f.host.stored.isEmpty());
}

TEST(CopyMoveEngine, CopyIntoTheSourceFolderOffersAutoResolveOnly) {
  Fixture f({"IMG_1.CR2", "IMG_2.CR2"});
  f.src.add("IMG_1.xmp", "side");
  f.checkAll();
  f.host.answers = QStringList({"replace", "auto"});  // Replace is disabled: the scripted box falls back to Skip
  runCopyOrMove(f.host, kmo_filelist_t(), f.src.path(), QString(), 0);
  ASSERT_EQ(f.host.questions.size(), 2);
  EXPECT_EQ(f.host.questions.at(0).flags & 0x400u, 0x400u);
  EXPECT_EQ(entries(f.src.path()), QStringList({"IMG_1.CR2", "IMG_1.xmp", "IMG_2-(1).CR2", "IMG_2.CR2"}));
  ASSERT_EQ(f.host.stored.size(), 1);
  EXPECT_EQ(f.host.stored.first().type, 4);
  EXPECT_EQ(f.host.stored.first().items.size(), 1);
}

// "Stop" in the name-conflict question ends the run at that file: neither
// it nor the files after it are copied, no question follows, and the group
// done before it is recorded for undo.
TEST(CopyMoveEngine, StopInTheConflictQuestionEndsTheRunAtThatFile) {
  Fixture f({"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2"});
  f.checkAll();
  f.dst.add("IMG_2.CR2", "old two");
  f.dst.add("IMG_3.CR2", "old three");
  f.host.answers = QStringList({"stop", "replace"});
  QMap<QString, QByteArray> expected = contentTable(f.dst.path());
  expected.insert("IMG_1.CR2", contentTable(f.src.path()).value("IMG_1.CR2"));
  runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), 0);
  ASSERT_EQ(f.host.questions.size(), 1);
  EXPECT_EQ(f.host.questions.at(0).flags & 0x20u, 0x20u) << "more files follow: Stop is offered";
  EXPECT_EQ(contentTable(f.dst.path()), expected);
  ASSERT_EQ(f.host.stored.size(), 1);
  EXPECT_EQ(f.host.stored.first().items.size(), 1);
}

// A question asked during a long run is never hidden behind the progress
// dialog: the dialog steps aside for it and comes back after, for the name
// conflict, for the conflict automatic renaming could not resolve and for
// a failed group.
TEST(CopyMoveEngine, QuestionsOfALongRunAreAskedWithTheProgressDialogAside) {
  Fixture f({"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2", "IMG_4.CR2", "IMG_5.CR2"});
  f.checkAll();
  f.host.clockStepMs = 400;  // the progress dialog opens at the second file
  f.dst.add("IMG_2.CR2", "old two");
  f.dst.add("IMG_3.CR2", "old three");
  failGroup(f.host, "IMG_4.CR2", EIO, QString());
  // Whether the dialog is shown again when each group goes.
  QList<bool> shownAtTransfer;
  const auto transfer = f.host.transfer;
  f.host.transfer = [&](const QList<KMO_Undo_filePair>& pairs, const QString& dest, bool move, unsigned answer,
                        bool verify, bool allowLocked, int* error) {
    shownAtTransfer << f.host.progressShownNow;
    return transfer(pairs, dest, move, answer, verify, allowLocked, error);
  };
  f.host.answers = QStringList({"skip", "auto", "ignore"});
  runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_no_confirm);
  // IMG_1, IMG_3 renamed, IMG_4 failing, IMG_5
  EXPECT_EQ(shownAtTransfer, (QList<bool>{false, true, true, true}));
  EXPECT_EQ(entries(f.dst.path()),
            QStringList({"IMG_1.CR2", "IMG_2.CR2", "IMG_3-(1).CR2", "IMG_3.CR2", "IMG_5.CR2"}));
  ASSERT_TRUE(f.host.progressWasOpened);
  ASSERT_GE(f.host.questions.size(), 3);
  for (const auto& q : f.host.questions) {
    SCOPED_TRACE((q.kind + ": " + q.title).toStdString());
    EXPECT_FALSE(q.overProgress);
  }
  EXPECT_EQ(f.host.questions.at(0).kind, QStringLiteral("overwrite"));
  EXPECT_EQ(f.host.questions.at(1).kind, QStringLiteral("overwrite"));
  EXPECT_EQ(f.questionsTitled("File copy error"), 1);
  EXPECT_FALSE(f.host.progressShownNow);  // closed at the end
}

// Automatic renaming tries "-(1)" to "-(9)", then eleven random numbers;
// when every one of those names is taken the question comes again with
// automatic renaming disabled (beside the progress dialog of a long run),
// and its answer decides the group.
TEST(CopyMoveEngine, AConflictNoAutomaticNameResolvesIsAskedAgainWithoutIt) {
  const struct {
    const char* answer;
    const char* kept;  // the destination's IMG_3.CR2 afterwards
    int files;         // a replaced file is kept aside for the undo
  } cases[] = {{"replace", "IMG_3.CR2", 25}, {"skip", "old three", 24}, {"auto", "old three", 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Fixture f({"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2", "IMG_4.CR2"});
    f.checkAll();
    f.host.clockStepMs = 400;  // the progress dialog opens at the second file
    f.dst.add("IMG_3.CR2", "old three");
    // The scripted host's random numbers are 7919 times one, two, ...
    QStringList taken;
    for (int n = 1; n <= 9; ++n) taken << QString::number(n);
    for (int k = 1; k <= 11; ++k) taken << QString::number(k * 7919 % 10000);
    for (const QString& n : taken) f.dst.add(QStringLiteral("IMG_3-(%1).CR2").arg(n), "taken");
    f.host.answers = QStringList({"auto", QString::fromLatin1(c.answer)});
    runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_no_confirm);
    ASSERT_EQ(f.host.questions.size(), 2);
    EXPECT_EQ(f.host.questions.at(0).flags & 0x200u, 0u);
    EXPECT_EQ(f.host.questions.at(1).flags & 0x200u, 0x200u);
    ASSERT_TRUE(f.host.progressWasOpened);
    for (const auto& q : f.host.questions) EXPECT_FALSE(q.overProgress);
    QFile three(f.dst.path("IMG_3.CR2"));
    ASSERT_TRUE(three.open(QIODevice::ReadOnly));
    EXPECT_EQ(three.readAll(), QByteArray(c.kept));
    EXPECT_EQ(entries(f.dst.path()).size(), c.files);
    EXPECT_TRUE(entries(f.dst.path()).contains("IMG_4.CR2"));
  }
}

TEST(CopyMoveEngine, RememberedReplaceAsksAgainForAReadOnlyDestination) {
  Fixture f({"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2"});
  f.checkAll();
  f.dst.add("IMG_1.CR2", "old one");
  f.host.readOnly << f.dst.add("IMG_2.CR2", "old two");
  f.host.answers = QStringList({"replace+all", "skip"});
  runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_move | kmo_cm_no_confirm);
  ASSERT_EQ(f.host.questions.size(), 2);
  EXPECT_EQ(f.host.questions.at(1).flags & 0x40u, 0x40u);
  QFile two(f.dst.path("IMG_2.CR2"));
  ASSERT_TRUE(two.open(QIODevice::ReadOnly));
  EXPECT_EQ(two.readAll(), "old two");
  EXPECT_EQ(entries(f.src.path()), QStringList({"IMG_2.CR2"}));
  ASSERT_EQ(f.host.stored.size(), 1);
  EXPECT_EQ(f.host.stored.first().items.size(), 2);
}

TEST(CopyMoveEngine, ReplaceWithAFailedFinalNameKeepsTheOldDestination) {
  for (bool move : {false, true}) {
    SCOPED_TRACE(move);
    Fixture f({"IMG_1.CR2"});
    f.checkAll();
    f.dst.add("IMG_1.CR2", "old");
    f.host.answers = QStringList({"replace", "ignore"});
    KMO_FaultyTransferIO::fault_t fault;
    fault.active = true;
    fault.step = kmo_transfer_step_t::Phase2;
    KMO_FaultyTransferIO io(fault);
    KMO_ScopedTransferIO scoped(&io);
    runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), move ? kmo_cm_move | kmo_cm_no_confirm : 0);
    EXPECT_EQ(f.questionsTitled("File copy error"), 1);
    QFile old(f.dst.path("IMG_1.CR2"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_TRUE(QFileInfo::exists(f.src.path("IMG_1.CR2")));
  }
}

TEST(CopyMoveEngine, CancelAfterThreeGroupsRecordsThemAndUndoRestoresAll) {
  QStringList names;
  for (int i = 1; i <= 10; ++i) names << QStringLiteral("IMG_%1.CR2").arg(i);
  Fixture f(names);
  f.checkAll();
  const auto srcBefore = contentTable(f.src.path());
  const auto dstBefore = contentTable(f.dst.path());
  f.host.clockStepMs = 1000;  // the progress dialog appears at once
  f.host.cancelAfterGroups = 3;
  runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_move | kmo_cm_no_confirm);
  EXPECT_TRUE(f.host.progressWasOpened);
  EXPECT_EQ(entries(f.dst.path()), QStringList({"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2"}));
  ASSERT_EQ(f.host.stored.size(), 1);
  const KMO_Undo_record record = f.host.stored.first();
  EXPECT_EQ(record.type, 5);
  EXPECT_EQ(record.flags, 1);
  ASSERT_EQ(record.items.size(), 3);
  EXPECT_EQ(record.items.at(2).path, f.src.path("IMG_3.CR2"));
  EXPECT_EQ(record.items.at(2).bits, 1u);

  f.host.cancelAfterGroups = -1;
  EXPECT_TRUE(runUndoMove(f.host, record, false));
  EXPECT_EQ(contentTable(f.src.path()), srcBefore);
  EXPECT_EQ(contentTable(f.dst.path()), dstBefore);
}

// A listed row whose file is no longer known is passed over: the files
// around it are moved and recorded, nothing is asked about it, and only the
// moved files leave the list.
TEST(CopyMoveEngine, ARowWithoutAFileIsPassedOver) {
  Fixture f({"IMG_1.CR2"});
  f.host.rows << QString() << f.src.add("IMG_2.CR2", "IMG_2.CR2");
  f.checkAll();
  runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_move | kmo_cm_no_confirm);
  EXPECT_EQ(entries(f.dst.path()), QStringList({"IMG_1.CR2", "IMG_2.CR2"}));
  EXPECT_TRUE(f.host.questions.isEmpty());
  EXPECT_EQ(f.host.rows, QStringList{QString()});
  ASSERT_EQ(f.host.stored.size(), 1);
  ASSERT_EQ(f.host.stored.first().items.size(), 2);
  EXPECT_EQ(f.host.stored.first().items.at(1).path, f.src.path("IMG_2.CR2"));
}

TEST(CopyMoveEngine, OnlyTheCheckedSpellingMovesWithItsCompanions) {
  Fixture f({"IMG_1.CR2", "img_1.cr2"});
  f.src.addAll({"IMG_1.xmp", "img_1.xmp"});
  f.host.checked << f.src.path("img_1.cr2");
  kmo_filelist_t files;
  files.pathSet << f.src.path("img_1.cr2").toLower();
  files.pathList << f.src.path("img_1.cr2");
  runCopyOrMove(f.host, files, f.dst.path(), QString(), kmo_cm_move | kmo_cm_no_confirm);
  EXPECT_EQ(entries(f.dst.path()), QStringList({"img_1.cr2", "img_1.xmp"}));
  EXPECT_EQ(entries(f.src.path()), QStringList({"IMG_1.CR2", "IMG_1.xmp"}));
}

// The sidecar and the settings file travel with their image only while
// their preferences are on.
TEST(CopyMoveEngine, SidecarsAndSettingsFilesFollowTheirPreferences) {
  const struct {
    int useXmp, writeRpps;
    QStringList moved;
  } cases[] = {
      {0, 0, {"IMG_1.CR2"}},
      {1, 0, {"IMG_1.CR2", "IMG_1.xmp"}},
      {0, 1, {"IMG_1.CR2", "IMG_1.CR2.rpps"}},
      {1, 1, {"IMG_1.CR2", "IMG_1.CR2.rpps", "IMG_1.xmp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useXmp << " " << c.writeRpps);
    Fixture f({"IMG_1.CR2"});
    f.src.addAll({"IMG_1.xmp", "IMG_1.CR2.rpps"});
    f.host.prefs.insert("UseXMP", c.useXmp);
    f.host.prefs.insert("WriteRPPS", c.writeRpps);
    f.checkAll();
    runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_move | kmo_cm_no_confirm);
    EXPECT_EQ(entries(f.dst.path()), c.moved);
  }
}

// A summary under the "when no progress was shown" choice follows a run
// too quick for the progress dialog, not a long one; the "always" choice
// follows both, and "never" neither.
TEST(CopyMoveEngine, TheSummaryFollowsTheRunUnlessItsProgressWasShown) {
  const struct {
    int preference;
    qint64 clockStepMs;
    int summaries;
  } cases[] = {
      {1, 1, 1}, {1, 100000, 0}, {2, 1, 1}, {2, 100000, 1}, {0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.preference << " " << c.clockStepMs);
    Fixture f({"IMG_1.CR2", "IMG_2.CR2"});
    f.host.prefs.insert("SummaryFileOperations", c.preference);
    f.host.clockStepMs = c.clockStepMs;
    f.checkAll();
    runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_no_confirm);
    EXPECT_EQ(entries(f.dst.path()), QStringList({"IMG_1.CR2", "IMG_2.CR2"}));
    EXPECT_EQ(f.host.progressWasOpened, c.clockStepMs > 1);
    EXPECT_EQ(f.host.summaries.size(), c.summaries);
  }
}

TEST(CopyMoveEngine, FailedGroupIsReportedAndIgnoreGoesOn) {
  Fixture f({"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2"});
  f.checkAll();
  // The second group fails after leaving a temporary copy behind.
  failGroup(f.host, "IMG_2.CR2", 8, f.dst.add("01234567.CR2", "tmp"));
  f.host.answers = QStringList({"ignore"});
  runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), 0);
  EXPECT_EQ(f.questionsTitled("File copy error"), 1);
  EXPECT_TRUE(f.host.questions.first().text.endsWith("unable to rename temp file to destination"));
  ASSERT_EQ(f.host.stored.size(), 1);
  // The temporary copy is part of the record, so undoing the copy removes it.
  EXPECT_EQ(f.host.stored.first().items.size(), 3);
  EXPECT_TRUE(runUndoCopy(f.host, f.host.stored.first()));
  EXPECT_TRUE(entries(f.dst.path()).isEmpty());
}

TEST(CopyMoveEngine, CancelInTheErrorBoxStopsAndRecordsOnlyFinishedGroups) {
  Fixture f({"IMG_1.CR2", "IMG_2.CR2", "IMG_3.CR2"});
  f.checkAll();
  failGroup(f.host, "IMG_2.CR2", 2, QString());
  f.host.answers = QStringList({"cancel"});
  runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_move | kmo_cm_no_confirm);
  EXPECT_EQ(entries(f.dst.path()), QStringList({"IMG_1.CR2"}));
  ASSERT_EQ(f.host.stored.size(), 1);
  EXPECT_EQ(f.host.stored.first().items.size(), 1);
}

// A raw shown with its paired JPEG travels with it, the JPEG's sidecar too;
// a move clears both images from the JPEG cache and the raw from the raw
// cache, a copy leaves the source and the caches alone.
TEST(CopyMoveEngine, APairedImageTravelsWithItsRaw) {
  for (const unsigned mode : {kmo_cm_move | kmo_cm_no_confirm, unsigned(kmo_cm_no_confirm)}) {
    const bool move = mode & kmo_cm_move;
    SCOPED_TRACE(move ? "move" : "copy");
    Fixture f({"IMG_1.CR2", "IMG_2.CR2"});
    f.src.addAll({"IMG_1.JPG", "IMG_2.JPG"});
    f.host.paired.insert(f.src.path("IMG_1.CR2"), f.src.path("IMG_1.JPG"));
    f.checkAll();
    runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), mode);
    EXPECT_EQ(entries(f.dst.path()), QStringList({"IMG_1.CR2", "IMG_1.JPG", "IMG_2.CR2"}));
    EXPECT_EQ(entries(f.src.path()),
              move ? QStringList({"IMG_2.JPG"}) : QStringList({"IMG_1.CR2", "IMG_1.JPG", "IMG_2.CR2", "IMG_2.JPG"}));
    EXPECT_EQ(f.host.logLines.filter("Clearing").size(), move ? 2 : 0);
    if (move) {
      EXPECT_TRUE(f.host.logLines.filter("Clearing JPEG cache for 3 ").size() == 1) << qPrintable(f.host.logLines.join('\n'));
      EXPECT_TRUE(f.host.logLines.filter("Clearing RAW cache for 2 ").size() == 1);
    }
  }
}

// The overwrite question names the first file of the group whose name is
// taken in the destination: the image before its sidecar.
TEST(CopyMoveEngine, TheOverwriteQuestionNamesTheGroupsFirstTakenFile) {
  const struct {
    QStringList taken;
    const char* named;
  } cases[] = {{{"IMG_1.CR2", "IMG_1.xmp"}, "IMG_1.CR2"}, {{"IMG_1.xmp"}, "IMG_1.xmp"}, {{"IMG_1.CR2"}, "IMG_1.CR2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    Fixture f({"IMG_1.CR2"});
    f.src.add("IMG_1.xmp", "sidecar");
    f.checkAll();
    for (const QString& name : c.taken) f.dst.add(name, "old");
    f.host.answers = QStringList({"skip"});
    runCopyOrMove(f.host, kmo_filelist_t(), f.dst.path(), QString(), kmo_cm_no_confirm);
    ASSERT_EQ(f.host.questions.size(), 1);
    EXPECT_EQ(f.host.questions[0].kind, QStringLiteral("overwrite"));
    EXPECT_EQ(f.host.questions[0].title, c.named);
    EXPECT_EQ(entries(f.dst.path()), c.taken);
  }
}

}  // namespace
}  // namespace base_copy_move_engine_test
