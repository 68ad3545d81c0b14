// kmo_probe fileops reject|clear-rejected|drop run as a program on
// generated folders: what the culling moves take and where they put it,
// and that clearing the reject folder deletes nothing it did not count.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/qt_gtest_printers.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace fileops_reject_probe_test {

namespace {

// Runs the probe once and hands back what it printed on standard output as a JSON object. The
// first argument is the fileops command, the rest go on unchanged. A key that is absent reads as
// false, 0, or an empty string, array or object, which the tests use to check that a step was not
// reached. A non-zero exit is recorded with the probe's error output, and the test goes on.
QJsonObject probe(const QStringList& arguments) {
  QProcess process;
  // The arguments go as a list with no shell between, so a path with spaces and the empty value
  // after "--working" arrive as one argument each.
  process.start(QStringLiteral(KMO_PROBE_PATH), QStringList{"fileops"} + arguments);
  // Blocks for up to 60 seconds. The exit code and both outputs are read after it.
  process.waitForFinished(60000);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The parent folders are made first, so "_Rejected/sub/inner.NEF" needs no set-up of its own. The
// ASSERT inside needs a void function and leaves this helper alone, not the test that called it.
void write(const QString& path, const QByteArray& bytes, mode_t mode = 0644) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  // Closed before the mode is set: the bytes are on their way to the file by then, and a mode of
  // 0444 could not be opened for writing. The chmod sets the exact mode whatever the umask is.
  f.close();
  ::chmod(QFile::encodeName(path).constData(), mode);
}

// Relative path -> sha256 of every file below a folder, hidden ones too,
// links not followed.
QMap<QString, QByteArray> shaTable(const QString& folder) {
  // QMap keeps its keys sorted, so keys() can be compared with a list written in that order:
  // ".hidden" before "sub/inner.NEF".
  QMap<QString, QByteArray> table;
  // Lists files and no folders: an empty folder leaves no trace in the table and has to be checked
  // apart.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A file that cannot be opened still gets its entry, with the hash of no data, so its name
    // counts in a comparison.
    if (f.open(QIODevice::ReadOnly)) hash.addData(&f);
    table.insert(QDir(folder).relativeFilePath(path), hash.result().toHex());
  }
  return table;
}

// QJsonObject returns its keys sorted, so the expected lists are too: "IMG_1.NEF" before
// "IMG_1.xmp", since capitals sort before small letters, and "_Rejected/" after both.
QStringList keys(const QJsonObject& o) {
  return o.keys();
}

// Title of the box at index i among those the probe reports. An index past the end gives an empty
// string, so no box at all reads as "".
QString boxTitle(const QJsonObject& out, int i = 0) {
  return out.value("boxes").toArray().at(i).toObject().value("title").toString();
}

// ---- reject, selected folder, undelete ----

TEST(RejectProbe, FirstRejectMakesTheFolderAndRecordsARejectWithTheSidecar) {
  QTemporaryDir dir;
  write(dir.filePath("IMG_1.NEF"), "one");
  write(dir.filePath("IMG_1.xmp"), "side one");
  write(dir.filePath("IMG_2.NEF"), "two");
  // Only the NEF is named; the sidecar of the same base name has to follow by itself, and
  // IMG_2.NEF has to stay.
  const QJsonObject out = probe({"reject", "--file", "IMG_1.NEF", "--set", "WarnOnDelete=0", dir.path()});
  EXPECT_TRUE(out.value("created").toBool());
  EXPECT_EQ(out.value("destination").toString(), dir.filePath("_Rejected"));
  EXPECT_EQ(keys(out.value("destinationTable").toObject()), QStringList({"IMG_1.NEF", "IMG_1.xmp"}));
  // The "folder" table goes into subfolders and lists the folder itself with a trailing slash,
  // while "destinationTable" above holds names relative to the destination.
  EXPECT_EQ(keys(out.value("folder").toObject()),
            QStringList({"IMG_2.NEF", "_Rejected/", "_Rejected/IMG_1.NEF", "_Rejected/IMG_1.xmp"}));
  // A reject is recorded as type 6; the moves to the selected folder and back out of the reject
  // folder are expected as type 5.
  EXPECT_EQ(out.value("record").toObject().value("type").toInt(), 6);
}

TEST(RejectProbe, UnusableFoldersShowTheirBoxAndMoveNothing) {
  // Each case gets a fresh folder with one picture, its own options and the title of the box it
  // must lead to.
  struct Case {
    const char* what;
    QStringList options;
    const char* setUp;  // "file" makes a plain file "_Rejected"
    const char* box;
  } cases[] = {
      {"global mode without a name",
       {"--set", "UseGlobalTrashFolder=1"},
       "",
       "Rejected folder does not set in Preferences"},
      {"selected folder switched off",
       {"--selected", "--set", "UseSelectedSubfolder=0"},
       "",
       "_Selected folder does not set or enabled in Preferences"},
      {"a plain file named _Rejected", {}, "file", "Cannot create _Rejected folder"},
      {"a name with a separator",
       {"--text", "LocalTrashFolderName=../_Rejected"},
       "",
       "Rejected folder does not set in Preferences"},
      {"no working folder", {"--working", ""}, "", "Rejected folder does not set in Preferences"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    write(dir.filePath("IMG_1.NEF"), "one");
    // A plain file already holds the name the reject folder would take, so the folder cannot be
    // made.
    if (QByteArray(c.setUp) == "file") write(dir.filePath("_Rejected"), "not a folder");
    // Taken after the set-up, so the plain "_Rejected" of that case belongs to the expected state.
    const auto before = shaTable(dir.path());
    const QJsonObject out =
        probe(QStringList{"reject", "--file", "IMG_1.NEF"} + c.options + QStringList{dir.path()});
    EXPECT_EQ(boxTitle(out), QString::fromLatin1(c.box));
    EXPECT_TRUE(out.value("destination").toString().isEmpty());
    EXPECT_EQ(shaTable(dir.path()), before);
    // The table of hashes shows no folders; this catches an empty reject folder left behind by a
    // refused move.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  }
}

TEST(RejectProbe, GlobalFolderIsReusedAndSelectedMovesAreMoves) {
  QTemporaryDir dir, global;
  // The global folder exists and holds a file before the run, so "created" must be false and
  // OLD.NEF must still be there beside the new arrival.
  write(global.filePath("OLD.NEF"), "rejected earlier");
  write(dir.filePath("IMG_1.NEF"), "one");
  write(dir.filePath("IMG_2.NEF"), "two");
  const QJsonObject out =
      probe({"reject", "--file", "IMG_1.NEF", "--set", "WarnOnDelete=0", "--set", "UseGlobalTrashFolder=1",
             "--text", "GlobalTrashFolderName=" + global.path(), dir.path()});
  EXPECT_FALSE(out.value("created").toBool());
  EXPECT_EQ(keys(out.value("destinationTable").toObject()), QStringList({"IMG_1.NEF", "OLD.NEF"}));

  // Works on the same folder as the run above, which took IMG_1.NEF alone, so IMG_2.NEF is still
  // there to be checked and moved.
  const QJsonObject selected = probe({"reject", "--selected", "--check", "IMG_2.NEF", "--set",
                                      "UseSelectedSubfolder=1", "--set", "WarnMoveSameFolder=0", dir.path()});
  EXPECT_EQ(selected.value("destination").toString(), dir.filePath("_Selected"));
  EXPECT_EQ(keys(selected.value("destinationTable").toObject()), QStringList({"IMG_2.NEF"}));
  EXPECT_EQ(selected.value("record").toObject().value("type").toInt(), 5);
}

TEST(RejectProbe, UndeleteMovesBackIntoTheFolderHoldingTheRejectFolder) {
  QTemporaryDir dir;
  // The reject folder is written in small letters here, unlike the "_Rejected" the probe makes,
  // and must be recognised all the same.
  write(dir.filePath("_rejected/IMG_1.NEF"), "one");
  write(dir.filePath("_rejected/IMG_1.xmp"), "side");
  const QJsonObject out = probe({"reject", "--undelete", "--check", "IMG_1.NEF", "--set",
                                 "WarnMoveSameFolder=0", dir.filePath("_rejected")});
  // The canonical path is compared because the temporary folder may itself be reached through a
  // link.
  EXPECT_EQ(out.value("destination").toString(), QFileInfo(dir.path()).canonicalFilePath());
  EXPECT_EQ(keys(out.value("folder").toObject()), QStringList());
  EXPECT_EQ(out.value("record").toObject().value("type").toInt(), 5);
  EXPECT_TRUE(QFile::exists(dir.filePath("IMG_1.NEF")));
  EXPECT_TRUE(QFile::exists(dir.filePath("IMG_1.xmp")));

  // With the global folder in use, the parent of the opened folder is not taken as the place to go
  // back to: no destination is reported.
  const QJsonObject global = probe({"reject", "--undelete", "--check", "IMG_1.NEF", "--set",
                                    "UseGlobalTrashFolder=1", dir.filePath("_rejected")});
  EXPECT_TRUE(global.value("destination").toString().isEmpty());
}

// ---- clear-rejected ----

TEST(ClearRejectedProbe, ALinkedRejectFolderIsRefusedAndItsTargetKept) {
  QTemporaryDir dir, elsewhere;
  write(elsewhere.filePath("precious.NEF"), "not rejected");
  write(elsewhere.filePath("notes.txt"), "keep");
  ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("_Rejected")));
  const auto before = shaTable(elsewhere.path());
  // Both options that widen the clearing are on, so the refusal has to come from the link and not
  // from a missing option.
  const QJsonObject out = probe({"clear-rejected", "--readonly-too", "--remove-folder", dir.path()});
  EXPECT_EQ(boxTitle(out), QStringLiteral("Unable to clear _Rejected"));
  // An empty confirmation shows that the refusal comes before the question is asked.
  EXPECT_TRUE(out.value("confirmation").toObject().isEmpty());
  EXPECT_EQ(shaTable(elsewhere.path()), before);
  // The link stays as well, although removing the folder was asked for.
  EXPECT_TRUE(QFileInfo(dir.filePath("_Rejected")).isSymLink());
}

TEST(ClearRejectedProbe, OnlyTheCountedFilesGoAndTheFolderStaysWhenMoreRemains) {
  QTemporaryDir dir;
  const QString rejected = dir.filePath("_Rejected");
  write(rejected + "/A.NEF", "A");
  write(rejected + "/A.xmp", "A side");
  write(rejected + "/.hidden", "not counted");
  write(rejected + "/sub/inner.NEF", "not counted either");
  const QJsonObject out = probe({"clear-rejected", "--remove-folder", dir.path()});
  // A.NEF and A.xmp make the total of 2. The hidden file and the one in the subfolder are outside
  // the count, so they must survive and keep the folder from being removed.
  EXPECT_EQ(out.value("confirmation").toObject().value("total").toInt(), 2);
  EXPECT_EQ(boxTitle(out), QStringLiteral("Unable to remove _Rejected folder"));
  const auto after = shaTable(rejected);
  EXPECT_EQ(after.keys(), QStringList({".hidden", "sub/inner.NEF"}));
  // The action ends up disabled here even though the folder stays; after a cancelled question or a
  // refusal it is expected to stay enabled.
  EXPECT_TRUE(out.value("actionDisabled").toBool());
}

TEST(ClearRejectedProbe, ReadOnlyFilesGoOnlyWhenAsked) {
  for (bool readOnlyToo : {false, true}) {
    SCOPED_TRACE(readOnlyToo ? "with read-only files" : "without read-only files");
    QTemporaryDir dir;
    const QString rejected = dir.filePath("_Rejected");
    write(rejected + "/A.NEF", "A");
    // On POSIX systems the folder's permissions decide whether a file can be removed, not the
    // file's own mode. B.NEF staying in the first round therefore shows a rule of the program, not
    // a removal the system refused.
    write(rejected + "/B.NEF", "B", 0444);
    QStringList args{"clear-rejected"};
    if (readOnlyToo) args << "--readonly-too";
    const QJsonObject out = probe(args + QStringList{"--remove-folder", dir.path()});
    if (readOnlyToo) {
      EXPECT_FALSE(QFileInfo::exists(rejected));
      EXPECT_TRUE(out.value("boxes").toArray().isEmpty());
    } else {
      EXPECT_EQ(shaTable(rejected).keys(), QStringList({"B.NEF"}));
      // Differs from the "Unable to remove" box of the test above: here a counted file was left,
      // there only files outside the count.
      EXPECT_EQ(boxTitle(out), QStringLiteral("_Rejected folder not empty"));
    }
  }
}

TEST(ClearRejectedProbe, AFailedRemovalStopsAndKeepsTheFilesAfterIt) {
  QTemporaryDir dir;
  const QString rejected = dir.filePath("_Rejected");
  for (const char* name : {"A.NEF", "B.NEF", "C.NEF", "D.NEF"}) write(rejected + "/" + name, name);
  // The failing removal is counted from 1: A.NEF goes, B.NEF fails as the second, and C.NEF and
  // D.NEF are not tried.
  const QJsonObject out = probe({"clear-rejected", "--fail-at", "2", dir.path()});
  const QJsonObject box = out.value("boxes").toArray().at(0).toObject();
  EXPECT_EQ(box.value("title").toString(), QStringLiteral("File removing error"));
  EXPECT_EQ(box.value("text").toString(), QStringLiteral("Cannot remove file B.NEF from %1").arg(rejected));
  EXPECT_EQ(shaTable(rejected).keys(), QStringList({"B.NEF", "C.NEF", "D.NEF"}));
}

TEST(ClearRejectedProbe, ConfirmationCountsKindsAndEmptyFolderGoes) {
  QTemporaryDir dir;
  const QString rejected = dir.filePath("_Rejected");
  // Seven files in five kinds: A.NEF with A.xmp is a RAW pair, B.NEF a lone RAW, C.png with C.xmp
  // an image pair, D.txt another file and E.xmp a lone sidecar. A pair counts as one in the list.
  for (const char* name : {"A.NEF", "A.xmp", "B.NEF", "C.png", "C.xmp", "D.txt", "E.xmp"})
    write(rejected + "/" + name, name);
  const QJsonObject cancelled = probe({"clear-rejected", "--answer", "cancel", dir.path()});
  const QJsonObject box = cancelled.value("confirmation").toObject();
  EXPECT_EQ(box.value("title").toString(), QStringLiteral("Clear _Rejected folder"));
  EXPECT_TRUE(box.value("informative")
                  .toString()
                  .startsWith("Including: <ul><li>1 Alone XMP file</li> <li>1 JPEG/TIFF/PNG+XMP pair</li> "
                              "<li>1 Other file</li> <li>1 RAW "
                              "file</li> <li>1 RAW+XMP pair</li></ul><p>"));
  // All seven files are still there after the cancel, which the next run needs.
  EXPECT_EQ(shaTable(rejected).size(), 7);
  EXPECT_FALSE(cancelled.value("actionDisabled").toBool());

  // Without "--answer" the clearing goes ahead. Every file here is of a counted kind, so the
  // folder ends up empty and can go, with no box shown.
  const QJsonObject cleared = probe({"clear-rejected", "--remove-folder", dir.path()});
  EXPECT_TRUE(cleared.value("boxes").toArray().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(rejected));

  // The global reject folder is set to the working folder itself; the clearing is refused and the
  // action stays enabled.
  const QJsonObject global = probe({"clear-rejected", "--set", "UseGlobalTrashFolder=1", "--text",
                                    "GlobalTrashFolderName=" + dir.path(), dir.path()});
  EXPECT_EQ(boxTitle(global), QStringLiteral("Unable to clear _Rejected"));
  EXPECT_FALSE(global.value("actionDisabled").toBool());
}

// ---- drop ----

TEST(DropProbe, SeveralDroppedFilesMoveExactlyThoseFiles) {
  QTemporaryDir src, dst;
  for (const char* name : {"A.NEF", "B.NEF", "C.NEF", "D.NEF", "E.NEF"}) write(src.filePath(name), name);
  // The files dropped and the files checked are kept disjoint, so a move that took the checked
  // ones would show in both tables.
  const QJsonObject out =
      probe({"drop", "--urls", "A.NEF,C.NEF,E.NEF", "--check", "B.NEF,D.NEF", "--set", "DropToFoldersMode=2",
             "--set", "WarnMoveSameFolder=0", src.path(), dst.path()});
  EXPECT_EQ(keys(out.value("dst").toObject()), QStringList({"A.NEF", "C.NEF", "E.NEF"}));
  EXPECT_EQ(keys(out.value("src").toObject()), QStringList({"B.NEF", "D.NEF"}));
  EXPECT_EQ(out.value("record").toObject().value("type").toInt(), 5);
  // No earlier recent folders are given, so the destination is the first entry.
  EXPECT_EQ(out.value("recentFolders").toArray().at(0).toString(), dst.path());
}

TEST(DropProbe, TheQuestionNamesTheDropAndCancelChangesNothing) {
  QTemporaryDir src, dst;
  for (const char* name : {"A.NEF", "B.NEF", "C.NEF"}) write(src.filePath(name), name);
  const auto before = shaTable(src.path());
  // Remembering the targets is switched on, so the empty target lists below come from the cancel
  // and not from the preference.
  const QJsonObject out =
      probe({"drop", "--urls", "A.NEF,B.NEF,C.NEF", "--set", "DropToFoldersMode=1", "--set",
             "RememberDropTargets=1", "--choice", "cancel", "--recent", "/x,/y", src.path(), dst.path()});
  const QJsonObject q = out.value("question").toObject();
  EXPECT_EQ(q.value("title").toString(), QStringLiteral("Select files drop processing action"));
  EXPECT_EQ(
      q.value("text").toString(),
      QStringLiteral("You are going to drop <b>A.NEF and 2 other files</b><br/>to folder <b>%1</b><p>Please "
                     "select drop action using the buttons below")
          .arg(dst.path()));
  EXPECT_EQ(q.value("copy").toString(), QStringLiteral("&Copy files"));
  EXPECT_EQ(q.value("move").toString(), QStringLiteral("&Move files"));
  // The two folders given stay as they were: a cancelled drop does not add its destination.
  EXPECT_EQ(out.value("recentFolders").toArray(), QJsonArray({"/x", "/y"}));
  EXPECT_TRUE(out.value("copyTargets").toArray().isEmpty());
  EXPECT_TRUE(out.value("moveTargets").toArray().isEmpty());
  EXPECT_TRUE(out.value("handed").toObject().isEmpty());
  EXPECT_EQ(shaTable(src.path()), before);
  EXPECT_TRUE(shaTable(dst.path()).isEmpty());
}

TEST(DropProbe, ModesAndRecentLists) {
  // The expected mode depends on the way the choice was made for a move, 1 without a question and
  // 5 through it, but is 4 for a copy either way.
  struct Case {
    const char* what;
    QStringList options;
    int mode;  // handed to the engine; -1 nothing handed
    // Any text but the empty one stands for the real path of the destination, which is known only
    // once the temporary folder exists.
    const char* copyTarget;
    const char* moveTarget;
  } cases[] = {
      {"copy without asking", {"--set", "DropToFoldersMode=0"}, 4, "", ""},
      {"a negative mode copies",
       {"--set", "DropToFoldersMode=-1", "--set", "RememberDropTargets=1"},
       4,
       "dst",
       ""},
      {"move without asking",
       {"--set", "DropToFoldersMode=2", "--set", "RememberDropTargets=1"},
       1,
       "",
       "dst"},
      {"move chosen in the question", {"--set", "DropToFoldersMode=1", "--choice", "move"}, 5, "", ""},
      {"copy chosen, remembered",
       {"--set", "DropToFoldersMode=1", "--choice", "copy", "--set", "RememberDropTargets=1"},
       4,
       "dst",
       ""},
      {"an unknown mode is ignored", {"--set", "DropToFoldersMode=3"}, -1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir src, dst;
    write(src.filePath("A.NEF"), "A");
    const QJsonObject out = probe(QStringList{"drop", "--urls", "A.NEF", "--recent", "/x"} + c.options +
                                  QStringList{src.path(), dst.path()});
    const QJsonObject handed = out.value("handed").toObject();
    // An absent mode would read as 0, so nothing handed is turned into -1 first.
    EXPECT_EQ(handed.isEmpty() ? -1 : handed.value("mode").toInt(), c.mode);
    if (c.mode >= 0) {
      EXPECT_EQ(handed.value("singleFile").toString(), src.filePath("A.NEF"));
      // The destination joins the recent folders, after "/x", with or without RememberDropTargets;
      // that preference governs the two target lists below.
      EXPECT_EQ(out.value("recentFolders").toArray(), QJsonArray({"/x", dst.path()}));
    }
    const auto target = [&](const char* t) {
      return QByteArray(t).isEmpty() ? QJsonArray() : QJsonArray({dst.path()});
    };
    EXPECT_EQ(out.value("copyTargets").toArray(), target(c.copyTarget));
    EXPECT_EQ(out.value("moveTargets").toArray(), target(c.moveTarget));
  }
}

TEST(DropProbe, AnUnwritableDestinationIsRefused) {
  QTemporaryDir src;
  write(src.filePath("A.NEF"), "A");
  // The folder "missing" is never made, so there is no destination to write to.
  const QJsonObject out = probe({"drop", "--urls", "A.NEF,B.NEF", src.path(), src.filePath("missing")});
  EXPECT_EQ(boxTitle(out), QStringLiteral("Incorrect drop destination"));
  // Only part of the text is compared, since the title above already tells which box it is.
  EXPECT_TRUE(out.value("boxes").toArray().at(0).toObject().value("text").toString().contains(
      "as files drop destination"));
  EXPECT_TRUE(out.value("handed").toObject().isEmpty());
}

}  // namespace
}  // namespace fileops_reject_probe_test
