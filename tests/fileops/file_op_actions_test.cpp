// The file-operation entries' texts and states for one current file, for no
// file and for a number of targeted files.
#include <gtest/gtest.h>

#include "fileops/base/file_op_action_rules.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

const file_op_entry_t* find(const QList<file_op_entry_t>& entries, const char* id) {
  for (const file_op_entry_t& e : entries)
    if (e.submenu == 0 && e.id == QLatin1String(id)) return &e;
  return nullptr;
}

const file_op_entry_t* submenu(const QList<file_op_entry_t>& entries, int code) {
  for (const file_op_entry_t& e : entries)
    if (e.submenu == code) return &e;
  return nullptr;
}

file_op_inputs_t inputs(const char* path = "/photos/IMG_0001.CR2") {
  file_op_inputs_t in;
  in.path = QString::fromLatin1(path);
  in.currentFolder = QStringLiteral("/photos");
  in.rejectedFolderName = QStringLiteral("_Rejected");
  in.trashFolderName = QStringLiteral("_Rejected");
  in.selectedSubfolderName = QStringLiteral("_Selected");
  in.count = 3;
  return in;
}

TEST(FileOpActions, ShortNamesKeepUpTo16CharactersWhole) {
  EXPECT_EQ(file_op_rules::shortName(QStringLiteral("/a/IMG_0001.CR2")),
            QStringLiteral("IMG_0001.CR2"));  // 12
  EXPECT_EQ(file_op_rules::shortName(QStringLiteral("/a/ABCDEFGH_1.CR2")), QStringLiteral("ABCDEFGH_1.CR2"));
  EXPECT_EQ(file_op_rules::shortName(QStringLiteral("/a/ABCDEFGHIJKL.CR2")),
            QStringLiteral("ABCDEFGHIJKL.CR2"));
  const QString shortened = file_op_rules::shortName(QStringLiteral("/a/ABCDEFGHIJKLM.CR2"));  // 17
  EXPECT_EQ(shortened, QStringLiteral("ABCDEFGH..JKLM.CR2"));
  EXPECT_EQ(shortened.size(), 18);
  const auto entries = file_op_rules::oneFileEntries(inputs("/a/ABCDEFGHIJKL.CR2"));
  EXPECT_EQ(find(entries, "RenameFile")->text, QStringLiteral("Rename ABCDEFGHIJKL.CR2"));
  EXPECT_EQ(find(entries, "DeleteFiles")->text, QStringLiteral("Move ABCDEFGHIJKL.CR2 to _Rejected"));
  EXPECT_EQ(submenu(entries, 102)->text, QStringLiteral("Pass ABCDEFGHIJKL.CR2 to"));
  // A name holding a placeholder stays as it is.
  const auto odd = file_op_rules::oneFileEntries(inputs("/a/%2.CR2"));
  EXPECT_EQ(find(odd, "DeleteFiles")->text, QStringLiteral("Move %2.CR2 to _Rejected"));
}

// Subfolder and fixed-list browsing forbid what moves files; copying stays.
TEST(FileOpActions, BrowsingModesThatSpanFoldersDisableMovesAndKeepCopy) {
  for (int mode : {0, 1, 2, 4}) {
    for (bool many : {false, true}) {
      SCOPED_TRACE(QStringLiteral("mode %1 many %2").arg(mode).arg(many).toStdString());
      file_op_inputs_t in = inputs();
      in.browsingMode = mode;
      const auto entries = many ? file_op_rules::countEntries(in) : file_op_rules::oneFileEntries(in);
      const bool plain = (mode & 3) == 0;
      EXPECT_TRUE(submenu(entries, 104)->enabled);
      EXPECT_EQ(submenu(entries, 103)->enabled, plain);
      for (const char* id : {"RenameFile", "DeleteFiles", "MoveToSelected", "HotfolderMode", "ClearRejected"})
        EXPECT_EQ(find(entries, id)->enabled, plain) << id;
      EXPECT_TRUE(find(entries, "RefreshFile")->enabled);
      EXPECT_TRUE(submenu(entries, 102)->enabled);
    }
  }
}

TEST(FileOpActions, NoFileDisablesTheFileSubmenusAndHidesUndelete) {
  file_op_inputs_t in = inputs("");
  const auto entries = file_op_rules::noFileEntries(in);
  EXPECT_EQ(submenu(entries, 104)->text, QStringLiteral("Copy current file to"));
  EXPECT_EQ(submenu(entries, 103)->text, QStringLiteral("Move current file to"));
  EXPECT_EQ(submenu(entries, 102)->text, QStringLiteral("Run external program"));
  for (int code : {102, 103, 104}) EXPECT_FALSE(submenu(entries, code)->enabled) << code;
  EXPECT_EQ(find(entries, "UnDeleteFiles")->visible, 0);
  EXPECT_EQ(find(entries, "DeleteFiles")->text, QStringLiteral("Move file to _Rejected"));
  EXPECT_EQ(find(entries, "RefreshFile")->text, QStringLiteral("Refresh current file"));
  EXPECT_TRUE(find(entries, "ClearRejected")->enabled);
  EXPECT_TRUE(find(entries, "SlideShowMode")->enabled);
  in.currentFolder.clear();
  const auto noFolder = file_op_rules::noFileEntries(in);
  for (const char* id : {"ClearRejected", "SlideShowMode", "HotfolderMode", "RefreshFolder", "BuildThumbs"})
    EXPECT_FALSE(find(noFolder, id)->enabled) << id;
}

TEST(FileOpActions, GlobalRejectFolderAndSelectedFolderRules) {
  file_op_inputs_t in = inputs();
  in.useGlobalTrashFolder = true;
  in.rejectedFolderName = QStringLiteral("_Rejected global folder");
  in.trashFolderName = QStringLiteral("/trash");
  for (const auto& entries :
       {file_op_rules::noFileEntries(in), file_op_rules::oneFileEntries(in), file_op_rules::countEntries(in)})
    EXPECT_FALSE(find(entries, "ClearRejected")->enabled);
  EXPECT_EQ(find(file_op_rules::countEntries(in), "DeleteFiles")->text,
            QStringLiteral("Move 3 files to _Rejected global folder"));

  in.selectedSubfolderName.clear();  // "UseSelectedSubfolder" off
  const auto one = file_op_rules::oneFileEntries(in);
  EXPECT_FALSE(find(one, "MoveToSelected")->enabled);
  EXPECT_EQ(find(one, "MoveToSelected")->text, QStringLiteral("Move IMG_0001.CR2 to "));
  in.selectedSubfolderName = QStringLiteral("S");
  EXPECT_FALSE(find(file_op_rules::oneFileEntries(in), "MoveToSelected")->enabled);
  in.selectedSubfolderName = QStringLiteral("_S");
  EXPECT_TRUE(find(file_op_rules::oneFileEntries(in), "MoveToSelected")->enabled);

  in.trashFolderName.clear();
  EXPECT_FALSE(find(file_op_rules::oneFileEntries(in), "DeleteFiles")->enabled);
  in.undeleteEnabled = true;
  const auto withUndelete = file_op_rules::oneFileEntries(in);
  const file_op_entry_t* undelete = find(withUndelete, "UnDeleteFiles");
  EXPECT_TRUE(undelete->enabled);
  EXPECT_EQ(undelete->visible, 1);
}

// Inside the reject folder (undelete offered) the entries move files out of
// it, one or many, and none into a reject folder of its own.
TEST(FileOpActions, InsideTheRejectFolderFilesAreNotRejectedAgain) {
  file_op_inputs_t in = inputs("/photos/_Rejected/IMG_0001.CR2");
  in.currentFolder = QStringLiteral("/photos/_Rejected");
  in.undeleteEnabled = true;
  for (const auto& entries : {file_op_rules::oneFileEntries(in), file_op_rules::countEntries(in)}) {
    EXPECT_FALSE(find(entries, "DeleteFiles")->enabled);
    EXPECT_TRUE(find(entries, "UnDeleteFiles")->enabled);
  }
  in.undeleteEnabled = false;
  for (const auto& entries : {file_op_rules::oneFileEntries(in), file_op_rules::countEntries(in)})
    EXPECT_TRUE(find(entries, "DeleteFiles")->enabled);
}

TEST(FileOpActions, CountTextsAndTheCommandLineBoundary) {
  file_op_inputs_t in = inputs();
  auto entries = file_op_rules::countEntries(in);
  EXPECT_EQ(submenu(entries, 104)->text, QStringLiteral("Copy 3 files to"));
  EXPECT_EQ(submenu(entries, 103)->text, QStringLiteral("Move 3 files to"));
  EXPECT_EQ(find(entries, "RefreshFile")->text, QStringLiteral("Reload metadata for 3 files"));
  EXPECT_EQ(find(entries, "RenameFile")->text, QStringLiteral("Rename 3 files"));
  EXPECT_EQ(find(entries, "MoveToSelected")->text, QStringLiteral("Move 3 files to _Selected"));
  EXPECT_EQ(submenu(entries, 102)->text, QStringLiteral("Pass 3 files to"));

  struct LimitCase {
    int count;
    int bytes;
    bool allowed;
  } const cases[] = {{101, 1278, false}, {101, 1277, true}, {100, 100000, true}};  // 1288 x 101 = 130088
  for (const LimitCase& c : cases) {
    in.count = c.count;
    in.folderPathBytes = c.bytes;
    const auto limited = file_op_rules::countEntries(in);
    const file_op_entry_t* run = submenu(limited, 102);
    EXPECT_EQ(run->enabled, c.allowed) << c.count << " " << c.bytes;
    EXPECT_EQ(run->text, c.allowed ? QStringLiteral("Pass %1 files to").arg(c.count)
                                   : QStringLiteral("Run disabled: too many files selected"));
  }
}

}  // namespace
