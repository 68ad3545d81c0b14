/*
 * Drives saving and loading of the marked files through a fake window whose answers are set
 * beforehand and whose calls are journalled. A save writes the checked files to the chosen name,
 * and the answer about an existing file decides between appending, overwriting and leaving it. A
 * load passes the lines it gets to markPaths. Saves go to real files, so the tests compare bytes
 * on disk, while the lines of a load come from the fake. Failing writes are produced by a faulty
 * file layer and by a full volume.
 */
#include "folders/base/selection_file.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

#include "tests/support/full_volume.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/kmo_file_io.h"

namespace {

QByteArray contentOf(const QString& path) {
  QFile f(path);
  // The marker text keeps a file that cannot be opened distinct from an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  // A failed assertion here leaves only this helper; the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// The window with scripted answers; marks and boxes are journalled.
struct FakeSelection : KMO_SelectionFilesPort {
  // A key that is not set reads as 0, so a test sees every preference off unless it fills this in.
  QHash<QString, int> ints;
  QStringList checked;
  QHash<QString, QString> paired;
  QString saveName, openName;
  existing_answer_t existing = Append;
  QStringList lines, listed;
  bool readable = true;
  QStringList calls;
  bool busy = false;

  int intPref(const pref_key_t& key) override { return ints.value(key); }
  QString shownFolder() override { return "/shown"; }
  void setSelectionBusy(bool b) override { busy = b; }
  QStringList checkedFiles() override { return checked; }
  QString pairedFile(const QString& path) override { return paired.value(path); }
  QStringList dialogs;  // "title|folder" of every file dialog
  QStringList boxTexts;
  QList<bool> relativeMarks;
  QString askSaveName(const QString& title, const QString& folder) override {
    calls << "askSave";
    dialogs << title + "|" + folder;
    return saveName;
  }
  QString askOpenName(const QString& title, const QString& folder) override {
    calls << title;
    dialogs << title + "|" + folder;
    return openName;
  }
  existing_answer_t askExisting(const QString&) override {
    calls << "askExisting";
    return existing;
  }
  void showWarning(const QString& title, const QString& text) override {
    calls << title;
    boxTexts << text;
  }
  void showCritical(const QString& title, const QString& text) override {
    calls << title;
    boxTexts << text;
  }
  QStringList readLines(const QString&) override {
    // The fake notes the read error itself and returns no lines, so the caller sees just an empty
    // list.
    if (!readable) calls << "Cannot read file";
    return readable ? lines : QStringList();
  }
  QStringList listedFiles() override { return listed; }
  void suspendFilterForLoad() override { calls << "filterOff"; }
  void markPaths(const QStringList& paths, bool load, bool relative) override {
    // With no paths the entry ends in a space, as in "mark load ", and the expected journals must
    // spell it that way.
    calls << QString("mark %1 %2").arg(load ? "load" : "append", paths.join(","));
    relativeMarks << relative;
  }
};

TEST(SelectionFile, AnExistingFileIsAppendedToOverwrittenOrLeftByteIdentical) {
  QTemporaryDir dir;
  const QString path = dir.filePath("picks.txt");
  const QByteArray old = "/a/old.CR2\n";
  const struct {
    KMO_SelectionFilesPort::existing_answer_t answer;
    QByteArray expected;
  } cases[] = {
      {KMO_SelectionFilesPort::Append, old + "/a/IMG_1.CR2\n/a/IMG_2.CR2\n"},
      {KMO_SelectionFilesPort::Overwrite, "/a/IMG_1.CR2\n/a/IMG_2.CR2\n"},
      {KMO_SelectionFilesPort::Cancel, old},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.answer));
    // Each answer starts from the same old content, because the case before may have changed the
    // file.
    writeFile(path, old);
    FakeSelection w;
    w.checked = QStringList{"/a/IMG_1.CR2", "/a/IMG_2.CR2"};
    w.saveName = path;
    w.existing = c.answer;
    KMO_SelectionFiles(w).save();
    EXPECT_EQ(contentOf(path), c.expected);
    EXPECT_FALSE(w.busy);
  }
}

TEST(SelectionFile, AFailedWriteKeepsTheOldFileAndIsReported) {
  QTemporaryDir dir;
  const QString path = dir.filePath("picks.txt");
  writeFile(path, "/a/old.CR2\n");
  FakeSelection w;
  w.checked = QStringList{"/a/IMG_1.CR2"};
  w.saveName = path;
  w.existing = KMO_SelectionFilesPort::Overwrite;
  {
    // The block ends the faulty layer's life before the checks and the full-volume part. The
    // scoped object holds a pointer to it and is declared second, so it is destroyed first.
    KMO_FaultyFileIO diskFull(KMO_FaultyFileIO::Write, ENOSPC, 4);
    KMO_ScopedFileIO scoped(&diskFull);
    KMO_SelectionFiles(w).save();
  }
  EXPECT_EQ(contentOf(path), QByteArray("/a/old.CR2\n"));
  EXPECT_TRUE(w.calls.contains("Cannot create file"));
  ASSERT_EQ(w.boxTexts.size(), 1);
  EXPECT_TRUE(w.boxTexts[0].startsWith("Cannot open file " + QDir::toNativeSeparators(path) + " for write<p>"))
      << qPrintable(w.boxTexts[0]);
  // The literal is the message with an empty path, hence its two spaces. Anything longer than that
  // plus the path means a reason follows the <p>.
  EXPECT_GT(w.boxTexts[0].size(), QStringLiteral("Cannot open file  for write<p>").size() + path.size());
  // The old file must be the sole one in the folder, so a failed save leaves no partial or
  // temporary file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"picks.txt"}));

  // The same on a real disk full to its last block and inode.
  kmo::test::FullVolume volume;
  // The skip returns from the test here, after the injected failure above has already been
  // checked.
  if (!volume.ok()) GTEST_SKIP() << qPrintable(volume.why());
  const QString onFull = volume.filePath("picks.txt");
  // The old file has to be written before the volume is filled, as there is no room for it
  // afterwards.
  writeFile(onFull, "/a/old.CR2\n");
  volume.fill();
  // Drops the entry of the first failure, so that the count of 2 below stands for one report per
  // answer.
  w.calls.clear();
  w.saveName = onFull;
  for (const auto answer : {KMO_SelectionFilesPort::Overwrite, KMO_SelectionFilesPort::Append}) {
    w.existing = answer;
    KMO_SelectionFiles(w).save();
    EXPECT_EQ(contentOf(onFull), QByteArray("/a/old.CR2\n"));
  }
  EXPECT_EQ(w.calls.count("Cannot create file"), 2);
}

TEST(SelectionFile, NamesGetTxtPairsFollowTheirFileAndNothingMarkedAsksNothing) {
  // The suffix is added only to a name that has none; "picks.lst" keeps its own.
  EXPECT_EQ(selectionFileName("/a/picks"), "/a/picks.txt");
  EXPECT_EQ(selectionFileName("/a/picks.lst"), "/a/picks.lst");

  QTemporaryDir dir;
  FakeSelection w;
  w.checked = QStringList{"/a/IMG_1.CR2", "/a/IMG_2.CR2"};
  w.paired = {{"/a/IMG_1.CR2", "/a/IMG_1.JPG"}};
  w.ints = {{"SelectionSaveAssociatedFiles", 1}};
  w.saveName = dir.filePath("pairs");
  KMO_SelectionFiles(w).save();
  // The pair comes directly after its own file, not at the end of the list. IMG_2 has no pair, for
  // which the fake returns an empty string, and no blank line may be written for it.
  EXPECT_EQ(contentOf(dir.filePath("pairs.txt")), QByteArray("/a/IMG_1.CR2\n/a/IMG_1.JPG\n/a/IMG_2.CR2\n"));

  EXPECT_EQ(w.dialogs, QStringList{"Save selection to file|/shown"});

  FakeSelection none;
  KMO_SelectionFiles(none).save();
  EXPECT_TRUE(none.calls.isEmpty());
}

// The file dialogs open on the shown folder; a load marks relative paths
// only when the preference asks for it.
TEST(SelectionFile, DialogsStartInTheShownFolderAndRelativeMarksFollowThePreference) {
  QTemporaryDir dir;
  const QString list = dir.filePath("picks.txt");
  writeFile(list, "/a/IMG_1.CR2\n");
  for (int relative : {0, 1}) {
    SCOPED_TRACE(relative);
    FakeSelection w;
    w.openName = list;
    w.lines = QStringList{"/a/IMG_1.CR2"};
    w.ints = {{"SelectionLoadRelativePaths", relative}};
    KMO_SelectionFiles(w).loadAppend(true);
    EXPECT_EQ(w.dialogs, QStringList{"Load selection from file|/shown"});
    EXPECT_EQ(w.relativeMarks, QList<bool>{relative == 1});
    // The preference that resets filtering is not set here, so the load must leave the filter
    // alone.
    EXPECT_FALSE(w.calls.contains("filterOff"));
  }
}

TEST(SelectionFile, LoadingMarksTheExactlySpeltFileBeforeTheOneInOtherCase) {
  const QStringList listed = {"/card/dcim/img_1.cr2", "/card/DCIM/IMG_1.CR2", "/card/DCIM/IMG_2.CR2"};
  // The exact spelling wins although "/card/dcim/img_1.cr2" is listed earlier. The second path
  // differs only in case and takes the listed spelling; the third matches nothing and is passed
  // through unchanged.
  EXPECT_EQ(resolveSelectionPaths(listed, {"/card/DCIM/IMG_1.CR2", "/CARD/dcim/img_2.cr2", "/x/y.CR2"}),
            QStringList({"/card/DCIM/IMG_1.CR2", "/card/DCIM/IMG_2.CR2", "/x/y.CR2"}));
  // Neither listed spelling is exact here, so the first one in list order is taken.
  EXPECT_EQ(resolveSelectionPaths(listed, {"/CARD/DCIM/img_1.CR2"}), QStringList({"/card/dcim/img_1.cr2"}));
}

TEST(SelectionFile, AnUnreadableFileClearsTheMarksOnLoadAndKeepsThemOnAppend) {
  for (bool load : {true, false}) {
    SCOPED_TRACE(load);
    FakeSelection w;
    w.openName = "/x/unreadable.txt";
    w.readable = false;
    w.ints = {{"ResetFilteringOnSelectionLoad", 1}};
    KMO_SelectionFiles(w).loadAppend(load);
    const QString title = load ? "Load selection from file" : "Append selection from file";
    // The filter is set aside before the marks are made. markPaths is still called with an empty
    // list: as a load that clears the old marks, as an append it adds none.
    EXPECT_EQ(w.calls, QStringList({title, "Cannot read file", "filterOff",
                                    load ? "mark load " : "mark append "}));
  }
  FakeSelection cancelled;
  // No open name was scripted, which stands for a cancelled dialog: nothing is read and no mark
  // changes.
  KMO_SelectionFiles(cancelled).loadAppend(true);
  EXPECT_EQ(cancelled.calls, QStringList({"Load selection from file"}));
}

}  // namespace
