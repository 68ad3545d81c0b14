// Renaming groups of files on real folders through the rename command and
// the engine, and undoing a rename, over the folder host with a scripted
// dialog.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fileops/base/kmo_transfer_io.h"
#include "fileops/base/rename_engine.h"
#include "fileops/base/rename_run.h"
#include "tools/kmo_probe/fileops_rename_host.h"

namespace {

class RenameFolder : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString path(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }
  void make(const QStringList& names) {
    for (const QString& name : names) {
      QFile f(path(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(name.toUtf8());
    }
  }
  QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  QByteArray content(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Renames the checked files (or the first listed file) with the pattern.
  void rename(KMO_FolderRenameHost& host, const QString& pattern, int policy,
              const QStringList& checked = {}) {
    host.listFolder(dir_.path());
    for (const QString& name : checked) host.checked << path(name);
    host.pattern = pattern;
    host.policy = policy;
    runBatchRename(host, kmo_filelist_t(), checked.isEmpty() ? host.rows.value(0) : QString());
  }
  QStringList reportTexts(const KMO_FolderRenameHost& host) const {
    QStringList texts;
    for (const auto& b : host.boxes) texts << b.text;
    return texts;
  }
  const rename_result_t* lastResult(const KMO_FolderRenameHost& host) const {
    return host.handOns.isEmpty() ? nullptr : &host.handOns.last().result;
  }

  QTemporaryDir dir_;
};

// Renames fail for paths ending in one of the given names.
class FailingRenames : public KMO_TransferIO {
 public:
  explicit FailingRenames(QStringList names) : names_(std::move(names)) {}
  bool renameNoReplace(const QString& from, const QString& to) override {
    for (const QString& n : names_)
      if (from.endsWith(QLatin1Char('/') + n)) return false;
    return KMO_TransferIO::renameNoReplace(from, to);
  }

 private:
  QStringList names_;
};

TEST_F(RenameFolder, ConflictPoliciesStopSkipOrNumber) {
  make({"IMG_1.CR2", "IMG_1.xmp", "IMG_2.CR2", "NEW_01.xmp"});
  {
    KMO_FolderRenameHost host;
    rename(host, "NEW_/2d/", 0, {"IMG_1.CR2", "IMG_2.CR2"});
    EXPECT_EQ(files(), (QStringList{"IMG_1.CR2", "IMG_1.xmp", "IMG_2.CR2", "NEW_01.xmp"}));
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_EQ(host.boxes.at(0).title, "File not renamed");
    EXPECT_TRUE(host.boxes.at(0).text.contains("Name conflict: IMG_1.xmp -> NEW_01.xmp"));
    EXPECT_TRUE(host.boxes.at(0).text.endsWith("Stopped on 1st conflict"));
    EXPECT_TRUE(host.handOns.isEmpty());
    EXPECT_TRUE(host.records.isEmpty());
    EXPECT_EQ(host.refreshes.size(), 1);
  }
  {
    KMO_FolderRenameHost host;
    rename(host, "NEW_/2d/", RENAME_POLICY_GO_ON, {"IMG_1.CR2", "IMG_2.CR2"});
    EXPECT_EQ(files(), (QStringList{"IMG_1.CR2", "IMG_1.xmp", "NEW_01.xmp", "NEW_02.CR2"}));
    ASSERT_NE(lastResult(host), nullptr);
    EXPECT_EQ(lastResult(host)->flags, 0);
    EXPECT_EQ(lastResult(host)->conflicts.size(), 1);
  }
  {
    KMO_FolderRenameHost host;
    rename(host, "NEW_01", RENAME_POLICY_NUMBERED);
    EXPECT_TRUE(files().contains("NEW_01-(1).CR2"));
    EXPECT_TRUE(files().contains("NEW_01-(1).xmp"));
  }
  // With -(1) to -(9) taken the tenth is used.
  make({"A.CR2", "B.CR2", "B-(1).CR2", "B-(2).CR2", "B-(3).CR2", "B-(4).CR2", "B-(5).CR2", "B-(6).CR2",
        "B-(7).CR2", "B-(8).CR2", "B-(9).CR2"});
  KMO_FolderRenameHost host;
  rename(host, "B", RENAME_POLICY_NUMBERED, {"A.CR2"});
  EXPECT_TRUE(files().contains("B-(10).CR2"));
}

TEST_F(RenameFolder, TwoFilesOfOneBatchMeetingOnOneNameConflict) {
  make({"a1.CR2", "b1.CR2"});
  KMO_FolderRenameHost host;
  rename(host, "x/NFF/", RENAME_POLICY_GO_ON | RENAME_POLICY_NUMBERED, {"a1.CR2", "b1.CR2"});
  EXPECT_EQ(files(), (QStringList{"x1-(1).CR2", "x1.CR2"}));
  EXPECT_EQ(content("x1.CR2"), "a1.CR2");
}

TEST_F(RenameFolder, AFailingCompanionRollsTheGroupBack) {
  make({"IMG_1.CR2", "IMG_1.JPG", "IMG_1.xmp"});
  FailingRenames io({"IMG_1.xmp"});
  KMO_ScopedTransferIO scoped(&io);
  KMO_FolderRenameHost host;
  rename(host, "NEW", 0);
  EXPECT_EQ(files(), (QStringList{"IMG_1.CR2", "IMG_1.JPG", "IMG_1.xmp"}));
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_TRUE(host.boxes.at(0).critical);
  EXPECT_TRUE(host.boxes.at(0).text.contains("Error renaming: IMG_1.xmp -> NEW.xmp"));
  EXPECT_TRUE(host.boxes.at(0).text.endsWith("Stopped on error"));
  EXPECT_TRUE(host.records.isEmpty());
}

TEST_F(RenameFolder, ARollBackThatFailsIsReported) {
  make({"IMG_1.CR2", "IMG_1.xmp"});
  FailingRenames io({"IMG_1.xmp", "NEW.CR2"});
  KMO_ScopedTransferIO scoped(&io);
  KMO_FolderRenameHost host;
  rename(host, "NEW", 0);
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_TRUE(host.boxes.at(0).text.contains("Unable to rename back: NEW.CR2 -> IMG_1.CR2"));
  EXPECT_FALSE(host.boxes.at(0).text.contains("other file"));
  EXPECT_EQ(files(), (QStringList{"IMG_1.xmp", "NEW.CR2"}));
}

// More files that stay under their new names are counted after the first.
TEST_F(RenameFolder, RollBacksThatFailAreCountedAfterTheFirst) {
  const struct {
    QStringList failing;
    const char* line;
  } cases[] = {
      {{"IMG_1.xmp", "NEW.CR2", "NEW.JPG"}, "Unable to rename back: NEW.CR2 -> IMG_1.CR2 and 1 other file<"},
      {{"IMG_1.dop", "NEW.CR2", "NEW.JPG", "NEW.xmp"},
       "Unable to rename back: NEW.CR2 -> IMG_1.CR2 and 2 other files<"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (const QString& name : files()) QFile::remove(path(name));
    make({"IMG_1.CR2", "IMG_1.JPG", "IMG_1.dop", "IMG_1.xmp"});
    FailingRenames io(c.failing);
    KMO_ScopedTransferIO scoped(&io);
    KMO_FolderRenameHost host;
    host.companions = QStringList{"dop"};
    rename(host, "NEW", 0);
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_TRUE(host.boxes.at(0).text.contains(QString::fromLatin1(c.line))) << qPrintable(host.boxes.at(0).text);
  }
}

TEST_F(RenameFolder, ThePairedImagesOwnSettingsSidecarTravels) {
  make({"IMG_1.CR2", "IMG_1.JPG", "IMG_1.CR2.rpps", "IMG_1.JPG.rpps", "IMG_1.xmp", "IMG_1.dop"});
  KMO_FolderRenameHost host;
  host.prefs.insert("WriteRPPS", 1);
  host.companions = QStringList{"dop", "missing"};
  rename(host, "TRIP", 0);
  EXPECT_EQ(files(),
            (QStringList{"TRIP.CR2", "TRIP.CR2.rpps", "TRIP.JPG", "TRIP.JPG.rpps", "TRIP.dop", "TRIP.xmp"}));
  ASSERT_EQ(host.dialogs.size(), 1);
  EXPECT_EQ(host.dialogs.at(0).associated, 5);
  ASSERT_NE(lastResult(host), nullptr);
  // Main file, paired image and sidecar follow by the map; the others not.
  EXPECT_EQ(lastResult(host)->renameMap.size(), 3);
}

// Settings sidecars travel only while they are written at all, and a
// folder that happens to carry a companion's name is no companion.
TEST_F(RenameFolder, SettingsSidecarsTravelOnlyWhenWrittenAndFoldersNever) {
  struct Case {
    int writeRpps;
    QStringList after;
    int associated;
  };
  const Case cases[] = {
      {1, {"IMG_1.CR2.rpps", "TRIP.CR2", "TRIP.JPG", "TRIP.JPG.rpps"}, 2},
      {0, {"IMG_1.CR2.rpps", "IMG_1.JPG.rpps", "TRIP.CR2", "TRIP.JPG"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writeRpps);
    for (const QString& name : files()) ASSERT_TRUE(QFile::remove(path(name)));
    QDir(dir_.path()).rmdir("IMG_1.CR2.rpps");
    QDir(dir_.path()).rmdir("IMG_1.dop");
    make({"IMG_1.CR2", "IMG_1.JPG", "IMG_1.JPG.rpps"});
    // A folder under the main file's settings name, a real file there when
    // settings are not written.
    if (c.writeRpps) {
      ASSERT_TRUE(QDir(dir_.path()).mkdir("IMG_1.CR2.rpps"));
    } else {
      make({"IMG_1.CR2.rpps"});
    }
    ASSERT_TRUE(QDir(dir_.path()).mkdir("IMG_1.dop"));
    KMO_FolderRenameHost host;
    host.prefs.insert("WriteRPPS", c.writeRpps);
    host.companions = QStringList{"dop"};
    rename(host, "TRIP", 0);
    QStringList all = files();
    if (QFileInfo(path("IMG_1.CR2.rpps")).isDir()) all << "IMG_1.CR2.rpps";
    all.sort();
    EXPECT_EQ(all, c.after);
    EXPECT_TRUE(QFileInfo(path("IMG_1.dop")).isDir());
    ASSERT_EQ(host.dialogs.size(), 1);
    EXPECT_EQ(host.dialogs.at(0).associated, c.associated);
  }
}

TEST_F(RenameFolder, ACaseOnlyRenameNeverReplacesAnotherFile) {
  make({"IMG_1.CR2"});
  if (QFileInfo::exists(path("img_1.CR2"))) GTEST_SKIP() << "the temporary folder ignores letter case";
  make({"IMG_2.CR2"});
  {
    // A name taken only in another letter case is no conflict.
    make({"IMG_2.xmp"});
    KMO_FolderRenameHost host;
    host.listFolder(dir_.path());
    host.pattern = "/fn/";
    runBatchRename(host, kmo_filelist_t(), path("IMG_2.CR2"));
    EXPECT_TRUE(host.boxes.isEmpty());
    EXPECT_EQ(content("img_2.CR2"), "IMG_2.CR2");
    EXPECT_EQ(content("img_2.xmp"), "IMG_2.xmp");
  }
  make({"img_1.CR2"});
  KMO_FolderRenameHost host;
  host.listFolder(dir_.path());
  host.pattern = "/fn/";
  runBatchRename(host, kmo_filelist_t(), path("IMG_1.CR2"));
  EXPECT_EQ(content("IMG_1.CR2"), "IMG_1.CR2");
  EXPECT_EQ(content("img_1.CR2"), "img_1.CR2");
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_TRUE(host.boxes.at(0).critical);
  EXPECT_TRUE(host.boxes.at(0).text.contains("Error renaming: IMG_1.CR2 -> img_1.CR2"));
}

TEST_F(RenameFolder, EmptyOrHiddenNamesAreRefused) {
  make({"IMG_1.CR2"});
  for (const char* pattern : {"/NFF2/", ".hidden", "/Fn3/"}) {
    KMO_FolderRenameHost host;
    host.listFolder(dir_.path());
    host.pattern = QString::fromLatin1(pattern);
    runBatchRename(host, kmo_filelist_t(), path("IMG_1.CR2"));
    EXPECT_EQ(files(), QStringList{"IMG_1.CR2"}) << pattern;
    if (QString::fromLatin1(pattern) == "/Fn3/") {
      // Not a token: no rules, no run, and a box that says so.
      ASSERT_EQ(host.boxes.size(), 1);
      EXPECT_EQ(host.boxes.at(0).title, "Rename pattern error");
      EXPECT_TRUE(host.boxes.at(0).text.contains("<b>Fn3</b> between \"/\" is not a token"));
      continue;
    }
    ASSERT_EQ(host.boxes.size(), 1) << pattern;
    EXPECT_TRUE(host.boxes.at(0).text.contains("Error renaming")) << pattern;
  }
}

// A declined dialog renames nothing and shows no box, whatever its pattern
// field held; the run still gives back the lock, the folder monitor and the
// batch state, and refreshes the folder.
TEST_F(RenameFolder, ADeclinedDialogRenamesNothingAndSaysNothing) {
  make({"IMG_1.CR2"});
  for (const char* pattern : {"", "/Fn3/", "new"}) {
    SCOPED_TRACE(pattern);
    KMO_FolderRenameHost host;
    host.accept = false;
    rename(host, QString::fromLatin1(pattern), 0);
    EXPECT_EQ(files(), QStringList{"IMG_1.CR2"});
    EXPECT_EQ(host.dialogs.size(), 1);
    EXPECT_TRUE(host.boxes.isEmpty());
    EXPECT_TRUE(host.handOns.isEmpty());
    EXPECT_TRUE(host.records.isEmpty());
    EXPECT_EQ(host.refreshes.size(), 1);
    EXPECT_EQ(host.lockHeld, 0);
    EXPECT_FALSE(host.batchOn);
    EXPECT_FALSE(host.monitorPaused);
  }
}

// A new name that would leave the folder or holds a NUL (which no typed
// pattern gives, but a text taken from the file might) is refused before
// any file moves.
TEST_F(RenameFolder, NamesThatLeaveTheFolderOrHoldANulAreRefused) {
  make({"A.CR2"});
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  const QString texts[] = {QStringLiteral("sub/B"), QStringLiteral("/B"), QStringLiteral("B/"),
                           QStringLiteral("B") + QChar(0) + QStringLiteral("x")};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    rename_source_t source;
    source.file.setFile(path("A.CR2"));
    rename_ruleset_t rules;
    rename_token_t literal;
    literal.type = 0;
    literal.text = text;
    rules.tokens = {literal};
    QSet<QString> names = renameFolderNameSet(dir_.path());
    rename_error_t error;
    EXPECT_TRUE(renameSingleFile(source, rules, 0, -1, names, false, error).isEmpty());
    EXPECT_EQ(error.code, RENAME_FAILED);
    EXPECT_EQ(error.source, path("A.CR2"));
    EXPECT_EQ(files(), QStringList{"A.CR2"});
    EXPECT_TRUE(QDir(dir_.path() + "/sub").isEmpty());
  }
}

TEST_F(RenameFolder, TheOldNameAgainIsSkippedWithoutUndoYetCounts) {
  make({"IMG_01.CR2"});
  KMO_FolderRenameHost host;
  rename(host, "IMG_/2d/", 0);
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_EQ(host.boxes.at(0).title, "File not renamed");
  EXPECT_FALSE(host.boxes.at(0).critical);
  EXPECT_TRUE(host.boxes.at(0).text.contains("Skipped (same filename): IMG_01.CR2"));
  EXPECT_TRUE(host.records.isEmpty());

  rename_source_t source;
  source.file.setFile(path("IMG_01.CR2"));
  rename_ruleset_t rules;
  bool ok = false;
  rules.tokens = parseRenameLine("IMG_/2d/", ok);
  QSet<QString> names = renameFolderNameSet(dir_.path());
  rename_error_t error;
  EXPECT_TRUE(renameSingleFile(source, rules, 0, -1, names, false, error).isEmpty());
  EXPECT_EQ(error.code, RENAME_SAME_NAME);
  EXPECT_EQ(rules.sequence, 2);
}

TEST_F(RenameFolder, TheSequenceIsKeptOnlyWhenATokenUsedIt) {
  make({"a.CR2", "b.CR2"});
  KMO_FolderRenameHost host;
  host.prefs.insert("KeepRenameSequence", 1);
  rename(host, "/Filename/_x", 0, {"a.CR2", "b.CR2"});
  EXPECT_EQ(host.stored, -1);
  EXPECT_EQ(host.dialogSequence, -1);
  host.rows.clear();
  host.checked.clear();
  host.stored = 5;
  rename(host, "S/3d/", 0, {"a_x.CR2", "b_x.CR2"});
  EXPECT_EQ(files(), (QStringList{"S005.CR2", "S006.CR2"}));
  EXPECT_EQ(host.stored, 7);
  EXPECT_EQ(host.dialogSequence, 7);
  EXPECT_EQ(host.dialogs.last().sequenceStart, 5);

  // A cancelled dialog renames nothing, keeps the number and refreshes.
  KMO_FolderRenameHost cancelled;
  cancelled.prefs.insert("KeepRenameSequence", 1);
  cancelled.stored = 7;
  cancelled.accept = false;
  rename(cancelled, "T/3d/", 0, {"S005.CR2"});
  EXPECT_EQ(files(), (QStringList{"S005.CR2", "S006.CR2"}));
  EXPECT_EQ(cancelled.stored, 7);
  ASSERT_EQ(cancelled.refreshes.size(), 1);
  EXPECT_EQ(cancelled.refreshes.at(0).second, 1u);
  EXPECT_FALSE(cancelled.batchOn);
}

TEST_F(RenameFolder, ALockedFileIsLockedAgainUnderItsNewName) {
  make({"a.CR2"});
  ASSERT_TRUE(QFile::setPermissions(path("a.CR2"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  KMO_FolderRenameHost host;
  host.prefs.insert("AllowMoveLockedFiles", 1);
  rename(host, "b", 0);
  EXPECT_EQ(files(), QStringList{"b.CR2"});
  EXPECT_FALSE(QFileInfo(path("b.CR2")).permissions() & QFile::WriteOwner);
}

TEST_F(RenameFolder, SpecialBrowseModesDeclineAndTouchNothing) {
  make({"a.CR2"});
  KMO_FolderRenameHost host;
  host.special = true;
  rename(host, "b", 0);
  EXPECT_EQ(files(), QStringList{"a.CR2"});
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_EQ(host.boxes.at(0).title, "Rename declined");
  EXPECT_TRUE(host.dialogs.isEmpty());
  EXPECT_EQ(host.lockHeld, 0);
}

TEST_F(RenameFolder, AnUnlistedPathShowsNoDialog) {
  make({"a.CR2"});
  KMO_FolderRenameHost host;
  host.listFolder(dir_.path());
  runBatchRename(host, kmo_filelist_t(), path("elsewhere.CR2"));
  EXPECT_TRUE(host.dialogs.isEmpty());
  EXPECT_TRUE(host.logLines.contains(
      "renameFilesResolver: Empty file Rename denied, unable to resolve 1st checkedFileList item at -1"));
  EXPECT_EQ(host.lockHeld, 0);
}

TEST_F(RenameFolder, TheCurrentFileTravelsWithTheHandOver) {
  make({"a.CR2", "b.CR2"});
  KMO_FolderRenameHost host;
  host.current = path("a.CR2");
  rename(host, "n_/Filename/", 0, {"a.CR2", "b.CR2"});
  ASSERT_EQ(host.handOns.size(), 1);
  EXPECT_EQ(host.handOns.at(0).flags, 0x1000001u);
  EXPECT_EQ(host.handOns.at(0).newCurrent, path("n_a.CR2"));
  ASSERT_EQ(host.records.size(), 1);
  EXPECT_EQ(host.records.at(0).type, KMO_UNDO_RENAME);
  EXPECT_EQ(host.records.at(0).flags, KMO_UNDO_RESTORE_CHECKS);
  EXPECT_EQ(host.records.at(0).items.at(0).bits, FUF_CHECKED | FUF_CURRENT);
  EXPECT_FALSE(host.batchOn);
  EXPECT_FALSE(host.monitorPaused);
  EXPECT_EQ(host.lockHeld, 0);
}

TEST_F(RenameFolder, UndoRenamesBackAndNeverOverwrites) {
  make({"A.CR2", "A.xmp", "B.CR2"});
  KMO_FolderRenameHost host;
  rename(host, "X_/2d/", 0, {"A.CR2", "B.CR2"});
  ASSERT_EQ(files(), (QStringList{"X_01.CR2", "X_01.xmp", "X_02.CR2"}));
  ASSERT_EQ(host.records.size(), 1);
  const KMO_Undo_record record = host.records.at(0);

  // Undone as it stands: every name comes back.
  {
    KMO_FolderRenameHost undo;
    EXPECT_TRUE(runUndoRename(undo, record));
    EXPECT_EQ(files(), (QStringList{"A.CR2", "A.xmp", "B.CR2"}));
    ASSERT_EQ(undo.handOns.size(), 1);
    EXPECT_EQ(undo.handOns.at(0).flags, 0x800001u);
    EXPECT_EQ(undo.handOns.at(0).result.renameMap.value(path("X_02.CR2").toLower()), path("B.CR2"));
  }
  // Renamed again; one renamed file deleted, another old name taken again.
  KMO_FolderRenameHost again;
  rename(again, "X_/2d/", 0, {"A.CR2", "B.CR2"});
  ASSERT_EQ(again.records.size(), 1);
  ASSERT_TRUE(QFile::remove(path("X_01.CR2")));
  {
    QFile f(path("B.CR2"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("new B");
  }
  KMO_FolderRenameHost undo;
  EXPECT_TRUE(runUndoRename(undo, again.records.at(0)));
  EXPECT_EQ(files(), (QStringList{"A.xmp", "B.CR2", "X_02.CR2"}));
  EXPECT_EQ(content("B.CR2"), "new B");
  EXPECT_EQ(content("X_02.CR2"), "B.CR2");
  ASSERT_EQ(undo.boxes.size(), 1);
  EXPECT_EQ(undo.boxes.at(0).title, "Unable to move files back");
  EXPECT_EQ(undo.boxes.at(0).text, "Unable to rename file X_02.CR2 back ");
}

TEST_F(RenameFolder, UndoWithIgnoreAllAsksOnceAndCancellingKeepsTheRecord) {
  make({"a.CR2", "b.CR2", "c.CR2"});
  KMO_FolderRenameHost host;
  rename(host, "n/Fn/", 0, {"a.CR2", "b.CR2", "c.CR2"});
  const KMO_Undo_record record = host.records.last();
  make({"a.CR2", "b.CR2"});
  {
    KMO_FolderRenameHost undo;
    undo.answers = QStringList{"ignoreall"};
    EXPECT_TRUE(runUndoRename(undo, record));
    EXPECT_EQ(undo.boxes.size(), 1);
    EXPECT_EQ(files(), (QStringList{"a.CR2", "b.CR2", "c.CR2", "na.CR2", "nb.CR2"}));
  }
  KMO_FolderRenameHost busy;
  busy.lockBusy = true;
  EXPECT_FALSE(runUndoRename(busy, record));
  KMO_FolderRenameHost cancelled;
  cancelled.clockStepMs = 3000;
  cancelled.cancelAfterSteps = 0;
  EXPECT_FALSE(runUndoRename(cancelled, record));
}

// Each outcome of renaming one group names the files it concerns: the file
// not renamed and the path it was to get, the group's file whose new name is
// taken and that name, and the renamed pairs in order; the folder's name set
// follows the renames.
TEST_F(RenameFolder, EachOutcomeNamesItsFilesAndPaths) {
  struct Case {
    const char* what;
    QStringList files;
    const char* pattern;
    int policy;
    QStringList failing;  // renames from these names fail
    QStringList adopted;
    int code;
    const char* source;  // file name in the folder, or "" for none
    const char* target;  // a name (conflict) or a file name in the folder (failure)
    QStringList after;
    QStringList renamed;  // the new names of the group, in the order renamed
  };
  const Case cases[] = {
      {"renamed with its companions", {"A.CR2", "A.JPG", "A.xmp"}, "B", 0, {}, {}, RENAME_DONE, "", "",
       {"B.CR2", "B.JPG", "B.xmp"}, {"B.CR2", "B.JPG", "B.xmp"}},
      {"the old name again", {"A.CR2", "A.xmp"}, "A", 0, {}, {}, RENAME_SAME_NAME, "", "", {"A.CR2", "A.xmp"}},
      {"a hidden name", {"A.CR2", "A.xmp"}, ".B", 0, {}, {}, RENAME_FAILED, "A.CR2", ".B.CR2", {"A.CR2", "A.xmp"}},
      {"the main file fails", {"A.CR2", "A.xmp"}, "B", 0, {"A.CR2"}, {}, RENAME_FAILED, "A.CR2", "B.CR2",
       {"A.CR2", "A.xmp"}},
      {"a companion fails", {"A.CR2", "A.JPG", "A.xmp"}, "B", 0, {"A.xmp"}, {}, RENAME_FAILED, "A.xmp", "B.xmp",
       {"A.CR2", "A.JPG", "A.xmp"}},
      {"the main name is taken", {"A.CR2", "A.xmp", "B.CR2"}, "B", 0, {}, {}, RENAME_CONFLICT, "A.CR2", "B.CR2",
       {"A.CR2", "A.xmp", "B.CR2"}},
      {"the sidecar's name is taken", {"A.CR2", "A.xmp", "B.xmp"}, "B", 0, {}, {}, RENAME_CONFLICT, "A.xmp",
       "B.xmp", {"A.CR2", "A.xmp", "B.xmp"}},
      // A folder's names are taken in any letter case.
      {"the main name is taken in another case", {"A.CR2", "b.cr2"}, "B", 0, {}, {}, RENAME_CONFLICT, "A.CR2",
       "B.CR2", {"A.CR2", "b.cr2"}},
      {"an adopted sidecar name is taken", {"A.CR2", "B.xmp"}, "B", 0, {}, {"xmp"}, RENAME_CONFLICT, "A.CR2",
       "B.xmp", {"A.CR2", "B.xmp"}},
      {"numbered past the taken name", {"A.CR2", "A.xmp", "B.xmp"}, "B", RENAME_POLICY_NUMBERED, {}, {},
       RENAME_DONE, "", "", {"B-(1).CR2", "B-(1).xmp", "B.xmp"}, {"B-(1).CR2", "B-(1).xmp"}},
      {"a case-only rename", {"A.CR2", "A.xmp"}, "a", 0, {}, {}, RENAME_DONE, "", "", {"a.CR2", "a.xmp"}, {"a.CR2", "a.xmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& name : files()) QFile::remove(path(name));
    make(c.files);
    FailingRenames io(c.failing);
    KMO_ScopedTransferIO scoped(&io);
    rename_source_t source;
    source.file.setFile(path(c.files.first()));
    for (const QString& name : c.files.mid(1)) {
      const QFileInfo file(path(name));
      if (file.completeBaseName() == source.file.completeBaseName())
        source.associated << rename_assoc_t{file, file.suffix(), RENAME_OTHER_FILE};
    }
    source.adoptedSuffixes = c.adopted;
    rename_ruleset_t rules;
    bool ok = false;
    rules.tokens = parseRenameLine(QString::fromLatin1(c.pattern), ok);
    ASSERT_TRUE(ok);
    rules.policy = c.policy;
    QSet<QString> names = renameFolderNameSet(dir_.path());
    rename_error_t error;
    QList<rename_error_t> rollback;
    const QList<KMO_Undo_filePair> pairs =
        renameSingleFile(source, rules, 0, -1, names, false, error, &rollback);
    EXPECT_EQ(error.code, c.code);
    const QString expectedSource = *c.source ? path(c.source) : QString();
    EXPECT_EQ(error.source, expectedSource);
    const QString target = QString::fromLatin1(c.target);
    EXPECT_EQ(error.target, target.isEmpty() || c.code == RENAME_CONFLICT ? target : path(target));
    EXPECT_TRUE(rollback.isEmpty());
    EXPECT_EQ(files(), c.after);
    if (c.code != RENAME_DONE) {
      EXPECT_TRUE(pairs.isEmpty());
      EXPECT_EQ(names, renameFolderNameSet(dir_.path()));
      continue;
    }
    QStringList from, to;
    for (const KMO_Undo_filePair& p : pairs) {
      from << QFileInfo(p.from).fileName();
      to << QFileInfo(p.to).fileName();
      EXPECT_TRUE(names.contains(QFileInfo(p.to).fileName()));
      EXPECT_TRUE(names.contains(QFileInfo(p.to).fileName().toLower()));
      EXPECT_FALSE(names.contains(QFileInfo(p.from).fileName()));
    }
    QStringList group{source.file.fileName()};
    for (const rename_assoc_t& a : source.associated) group << a.file.fileName();
    EXPECT_EQ(from, group);
    EXPECT_EQ(to, c.renamed);
    EXPECT_EQ(pairs.first().from, source.file.absoluteFilePath());
  }
}

TEST(RenameReport, LinesNameTheFirstFileAndCountTheOthers) {
  auto sources = [](int n) {
    QList<rename_source_t> list;
    for (int i = 0; i < n; ++i) {
      rename_source_t s;
      s.file.setFile(QStringLiteral("/p/%1.NEF").arg(QChar('a' + i)));
      list << s;
    }
    return list;
  };
  rename_error_t error;
  error.source = "/p/a.NEF";
  error.target = "b.NEF";
  EXPECT_EQ(formatErrorMessage(sources(3), {error}, "Name conflict"),
            "Name conflict: a.NEF -> b.NEF and 2 other files");
  EXPECT_EQ(formatErrorMessage(sources(2), {}, "Name conflict"), "Name conflict: a.NEF and 1 other file");
  EXPECT_EQ(formatErrorMessage(sources(1), {}, "Skipped (same filename)"), "Skipped (same filename): a.NEF ");
  EXPECT_EQ(formatErrorMessage({}, {error}, "Error renaming"), QString());
}

}  // namespace

namespace {

// The folder host with every call around a run journaled in order: the
// progress dialog, the event passes, the batch and monitor states, the
// summary and what follows the hand-over.
class JournalRenameHost : public KMO_FolderRenameHost {
 public:
  QStringList journal;
  void progressOpen(const QString& label, int maximum) override {
    KMO_FolderRenameHost::progressOpen(label, maximum);
    journal << QStringLiteral("open %1 /%2").arg(label).arg(maximum);
  }
  void progressValue(int value) override {
    KMO_FolderRenameHost::progressValue(value);
    journal << QStringLiteral("value %1").arg(value);
  }
  void progressVisible(bool visible) override { journal << QStringLiteral("visible %1").arg(visible); }
  void progressClose() override { journal << QStringLiteral("close"); }
  void processEvents(bool shown) override { journal << QStringLiteral("events %1").arg(shown); }
  void batchRunning(bool running) override {
    KMO_FolderRenameHost::batchRunning(running);
    journal << QStringLiteral("batch %1").arg(running);
  }
  void folderMonitorPaused(bool paused) override {
    KMO_FolderRenameHost::folderMonitorPaused(paused);
    journal << QStringLiteral("monitor %1").arg(paused);
  }
  void summary(const KMO_Undo_record& record, bool progressShown) override {
    journal << QStringLiteral("summary %1 items, progress %2").arg(record.items.size()).arg(progressShown);
  }
  void storeUndo(const KMO_Undo_record& record) override {
    KMO_FolderRenameHost::storeUndo(record);
    journal << QStringLiteral("undo %1 items").arg(record.items.size());
  }
  void reportBox(bool critical, const QString& title, const QString& text, int width) override {
    KMO_FolderRenameHost::reportBox(critical, title, text, width);
    journal << QStringLiteral("report %1 width %2").arg(title).arg(width);
  }
  void handOnRename(unsigned flags, const QString& newCurrent, const rename_result_t& result,
                    const QStringList& checkAgain) override {
    KMO_FolderRenameHost::handOnRename(flags, newCurrent, result, checkAgain);
    journal << QStringLiteral("hand on 0x%1 %2 renamed").arg(flags, 0, 16).arg(result.files.size());
  }
  void refreshFolder(const QString& folder, unsigned flags) override {
    KMO_FolderRenameHost::refreshFolder(folder, flags);
    journal << QStringLiteral("refresh %1").arg(flags);
  }
  void afterRename() override { journal << QStringLiteral("after"); }
};

}  // namespace

// Every clock reading moves 700 ms on: the progress dialog opens once a
// run has lasted past 2 s, the events are passed at most every 100 ms (with
// the dialog's state), a stop on a conflict hides the dialog for the report,
// and the dialog closes before the summary, which is told it was shown.
TEST_F(RenameFolder, ALongRunOpensItsProgressLateAndPassesEventsBetweenFiles) {
  make({"a.CR2", "b.CR2", "c.CR2", "n_d.CR2", "d.CR2"});
  JournalRenameHost host;
  host.clockStepMs = 700;
  rename(host, "n_/Fn/", 0, {"a.CR2", "b.CR2", "c.CR2", "d.CR2"});
  EXPECT_EQ(files(), (QStringList{"d.CR2", "n_a.CR2", "n_b.CR2", "n_c.CR2", "n_d.CR2"}));
  EXPECT_EQ(host.journal, (QStringList{
                              "batch 1", "monitor 1",
                              // a: within the first 2 s
                              "events 0",
                              // b: the dialog opens at its place
                              "open Renaming 4 files /4", "value 1", "events 1", "events 1",
                              "value 2", "events 1",
                              // d: its name is taken, the run stops
                              "value 3", "visible 0",
                              "close", "undo 3 items", "summary 3 items, progress 1",
                              "report File not renamed width 32",
                              "monitor 0", "hand on 0x1 3 renamed", "batch 0", "after"}))
      << host.journal.join(QLatin1Char('\n')).toStdString();

  // A short run shows no dialog and says so to the summary.
  JournalRenameHost quick;
  rename(quick, "q_/Fn/", 0, {"n_a.CR2"});
  EXPECT_FALSE(quick.progressWasOpened);
  EXPECT_TRUE(quick.journal.contains("summary 1 items, progress 0"));
  EXPECT_FALSE(quick.journal.contains("events 0")) << "the events were passed within 100 ms";
}

// Undoing: the dialog opens late as well, hides while the user is asked
// about a file that cannot go back and shows again after the answer, whose
// text counts the other files of the group; a group that failed is neither
// handed on nor checked again.
TEST_F(RenameFolder, AnUndoAsksWithTheDialogHiddenAndCountsTheGroupsOtherFiles) {
  make({"a.CR2", "b.CR2", "c.CR2", "c.JPG", "c.xmp"});
  KMO_FolderRenameHost host;
  host.listFolder(dir_.path());
  host.checked << path("a.CR2") << path("b.CR2") << path("c.CR2");
  host.pattern = "u_/Fn/";
  runBatchRename(host, kmo_filelist_t(), QString());
  ASSERT_EQ(files(), (QStringList{"u_a.CR2", "u_b.CR2", "u_c.CR2", "u_c.JPG", "u_c.xmp"}));
  ASSERT_EQ(host.records.size(), 1);
  // The old names of c's JPEG and sidecar are taken meanwhile.
  make({"c.JPG", "c.xmp"});

  JournalRenameHost undo;
  undo.clockStepMs = 700;
  EXPECT_TRUE(runUndoRename(undo, host.records.at(0)));
  EXPECT_EQ(files(), (QStringList{"a.CR2", "b.CR2", "c.CR2", "c.JPG", "c.xmp", "u_c.JPG", "u_c.xmp"}));
  ASSERT_EQ(undo.boxes.size(), 1);
  EXPECT_EQ(undo.boxes.at(0).text, "Unable to rename file u_c.JPG back (and 1 other file)");
  EXPECT_EQ(undo.journal, (QStringList{
                              "batch 1", "monitor 1",
                              // a within the first 2 s
                              "events 0",
                              "open Undoing rename for 3 file groups /3", "value 1", "events 1", "events 1",
                              // c: hidden for the question, shown again after it
                              "value 2", "visible 0", "visible 1", "events 1",
                              "monitor 0", "close", "hand on 0x800001 2 renamed", "batch 0", "after"}))
      << undo.journal.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(undo.handOns.size(), 1);
  EXPECT_EQ(undo.handOns.at(0).checkAgain, (QStringList{path("a.CR2"), path("b.CR2")}));
}

// Undoing a rename that took the current file along brings the current file
// back under its old name: the hand-over names the old path, says the shown
// file was renamed only while it is still the one shown, and checks the
// checked files again under their old names.
TEST_F(RenameFolder, UndoHandsTheCurrentFileOnUnderItsOldName) {
  make({"a.CR2", "b.CR2"});
  KMO_FolderRenameHost host;
  host.current = path("a.CR2");
  rename(host, "n_/Filename/", 0, {"a.CR2", "b.CR2"});
  ASSERT_EQ(host.records.size(), 1);
  const KMO_Undo_record record = host.records.at(0);

  struct Case {
    QString shownDuringUndo;
    unsigned flags;
  };
  const Case cases[] = {
      {path("n_a.CR2"), 0x1800001u},  // the renamed current file is still shown
      {path("n_b.CR2"), 0x800001u},   // another file is shown by then
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownDuringUndo.toStdString());
    KMO_FolderRenameHost undo;
    undo.current = c.shownDuringUndo;
    EXPECT_TRUE(runUndoRename(undo, record));
    EXPECT_EQ(files(), (QStringList{"a.CR2", "b.CR2"}));
    ASSERT_EQ(undo.handOns.size(), 1);
    EXPECT_EQ(undo.handOns.at(0).flags, c.flags);
    EXPECT_EQ(undo.handOns.at(0).newCurrent, path("a.CR2"));
    EXPECT_EQ(undo.handOns.at(0).checkAgain, (QStringList{path("a.CR2"), path("b.CR2")}));
    // Renamed forward again for the next case.
    ASSERT_TRUE(QFile::rename(path("a.CR2"), path("n_a.CR2")));
    ASSERT_TRUE(QFile::rename(path("b.CR2"), path("n_b.CR2")));
  }
}

// With locked files allowed, an undo unlocks each file for the move back and
// locks it again: under its old name when it went back, under its new name
// when its old name was taken meanwhile.
TEST_F(RenameFolder, UndoLocksEachFileAgainWhereverItStays) {
  make({"a.CR2", "b.CR2"});
  const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(path("a.CR2"), readOnly));
  ASSERT_TRUE(QFile::setPermissions(path("b.CR2"), readOnly));
  KMO_FolderRenameHost host;
  host.prefs.insert("AllowMoveLockedFiles", 1);
  rename(host, "n/Fn/", 0, {"a.CR2", "b.CR2"});
  ASSERT_EQ(files(), (QStringList{"na.CR2", "nb.CR2"}));
  ASSERT_EQ(host.records.size(), 1);
  make({"b.CR2"});  // b's old name is taken meanwhile

  KMO_FolderRenameHost undo;
  undo.prefs.insert("AllowMoveLockedFiles", 1);
  undo.answers = QStringList{"ignoreall"};
  EXPECT_TRUE(runUndoRename(undo, host.records.at(0)));
  EXPECT_EQ(files(), (QStringList{"a.CR2", "b.CR2", "nb.CR2"}));
  EXPECT_EQ(QFileInfo(path("a.CR2")).permissions() & 0x7077, readOnly);
  EXPECT_EQ(QFileInfo(path("nb.CR2")).permissions() & 0x7077, readOnly);
  EXPECT_TRUE(QFileInfo(path("b.CR2")).permissions() & QFile::WriteOwner) << "the new file keeps its own mode";
}

// A name given up by a file renamed earlier in the same run is free again
// for a later file, whatever its letter case.
TEST_F(RenameFolder, ANameGivenUpEarlierInTheRunIsFreeInAnyCase) {
  make({"NA.CR2", "a.CR2"});
  if (QFileInfo::exists(path("na.CR2"))) GTEST_SKIP() << "the temporary folder ignores letter case";
  KMO_FolderRenameHost host;
  rename(host, "n/Fn/", 0, {"NA.CR2", "a.CR2"});
  EXPECT_EQ(files(), (QStringList{"nNA.CR2", "na.CR2"}));
  EXPECT_TRUE(host.boxes.isEmpty()) << reportTexts(host).join('\n').toStdString();
}

namespace {
// Counts the times the folder watcher's refresh is held back.
class SuppressCountingHost : public KMO_FolderRenameHost {
 public:
  int suppressed = 0;
  void suppressFolderRefresh() override { ++suppressed; }
};
}  // namespace

// Each file a run renames holds the folder watcher's refresh back first, so
// the renames themselves do not set off a folder reread mid-run.
TEST_F(RenameFolder, EachRenamedFileHoldsTheFolderRefreshBack) {
  make({"a.CR2", "b.CR2", "c.CR2"});
  SuppressCountingHost host;
  rename(host, "s_/Fn/", 0, {"a.CR2", "b.CR2", "c.CR2"});
  EXPECT_EQ(files(), (QStringList{"s_a.CR2", "s_b.CR2", "s_c.CR2"}));
  EXPECT_EQ(host.suppressed, 3);
}

// The undo loop over three renamed groups: a cancel in the progress dialog
// ends the undo at once (the groups after it keep their new names and the
// undo reports itself cancelled), "stop" on a group that cannot go back ends
// it there as well, "ignore" asks again for every group that fails and goes
// on; only the groups that went back are handed on and checked again, and a
// run that brought nothing back refreshes the folder plainly.
TEST_F(RenameFolder, UndoStopsWhereItIsCancelledOrStoppedAndHandsOnOnlyWhatWentBack) {
  struct Case {
    const char* what;
    int cancelAfterSteps;
    QStringList answers;
    QStringList takenMeanwhile;
    bool returned;
    QStringList after;
    int asked;
    QStringList handedBack;  // empty: nothing handed on, a plain refresh
  };
  const Case cases[] = {
      {"cancelled at the third group", 2, {}, {}, false,
       {"a.CR2", "b.CR2", "u_c.CR2"}, 0, {"a.CR2", "b.CR2"}},
      // The step that opens the dialog goes on; the cancel is seen at the next.
      {"cancelled as the dialog opens", 1, {}, {}, false,
       {"a.CR2", "b.CR2", "u_c.CR2"}, 0, {"a.CR2", "b.CR2"}},
      {"stopped at the first group", -1, {"stop"}, {"a.CR2"}, true,
       {"a.CR2", "u_a.CR2", "u_b.CR2", "u_c.CR2"}, 1, {}},
      {"stopped at the second group", -1, {"stop"}, {"b.CR2"}, true,
       {"a.CR2", "b.CR2", "u_b.CR2", "u_c.CR2"}, 1, {"a.CR2"}},
      {"ignored twice", -1, {"ignore", "ignore"}, {"a.CR2", "b.CR2"}, true,
       {"a.CR2", "b.CR2", "c.CR2", "u_a.CR2", "u_b.CR2"}, 2, {"c.CR2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& name : files()) ASSERT_TRUE(QFile::remove(path(name)));
    make({"a.CR2", "b.CR2", "c.CR2"});
    KMO_FolderRenameHost host;
    rename(host, "u_/Fn/", 0, {"a.CR2", "b.CR2", "c.CR2"});
    ASSERT_EQ(files(), (QStringList{"u_a.CR2", "u_b.CR2", "u_c.CR2"}));
    ASSERT_EQ(host.records.size(), 1);
    make(c.takenMeanwhile);

    KMO_FolderRenameHost undo;
    undo.clockStepMs = 700;
    undo.cancelAfterSteps = c.cancelAfterSteps;
    undo.answers = c.answers;
    EXPECT_EQ(runUndoRename(undo, host.records.at(0)), c.returned);
    EXPECT_EQ(files(), c.after);
    EXPECT_EQ(undo.boxes.size(), c.asked);
    EXPECT_EQ(undo.lockHeld, 0);
    EXPECT_FALSE(undo.batchOn);
    EXPECT_FALSE(undo.monitorPaused);
    QStringList back;
    for (const QString& name : c.handedBack) back << path(name);
    if (back.isEmpty()) {
      EXPECT_TRUE(undo.handOns.isEmpty());
      ASSERT_EQ(undo.refreshes.size(), 1);
      EXPECT_EQ(undo.refreshes.at(0).second, 0x1u);
      continue;
    }
    EXPECT_TRUE(undo.refreshes.isEmpty());
    ASSERT_EQ(undo.handOns.size(), 1);
    QStringList handed;
    for (const KMO_Undo_filePair& pair : undo.handOns.at(0).result.files) handed << pair.to;
    EXPECT_EQ(handed, back);
    EXPECT_EQ(undo.handOns.at(0).checkAgain, back);
  }
}
