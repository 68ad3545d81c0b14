// The file-operation entries' texts and states for one current file, for no
// file and for a number of targeted files.
#include <gtest/gtest.h>

#include "fileops/base/file_op_action_rules.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/rawlib/outcome_reference.h"

namespace {

// Skips submenu entries, so an id is looked up among the plain entries alone. The result points
// into the list passed in and is valid only while that list lives: a caller keeps the list in a
// variable or uses the result within the same expression.
const file_op_entry_t* find(const QList<file_op_entry_t>& entries, const char* id) {
  for (const file_op_entry_t& e : entries)
    if (e.submenu == 0 && e.id == QLatin1String(id)) return &e;
  return nullptr;
}

// Finds a submenu by its code; as the texts below show, 102 passes files to an external program,
// 103 moves and 104 copies. The pointer has the same lifetime rule as the one from find().
const file_op_entry_t* submenu(const QList<file_op_entry_t>& entries, int code) {
  for (const file_op_entry_t& e : entries)
    if (e.submenu == code) return &e;
  return nullptr;
}

// Baseline that each test changes field by field: a file in a plain folder, with a reject folder
// below it and three targeted files. Only the path follows the argument; currentFolder stays
// /photos even for a path such as /a/x.CR2.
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

// The limit counts the whole file name with its suffix: 12 letters and ".CR2" make 16 and stay, 13
// letters make 17 and are cut. The entries' texts must use the same shortening, which the second
// half checks at exactly 16.
TEST(FileOpActions, ShortNamesKeepUpTo16CharactersWhole) {
  EXPECT_EQ(file_op_rules::shortName(QStringLiteral("/a/IMG_0001.CR2")),
            QStringLiteral("IMG_0001.CR2"));  // 12
  EXPECT_EQ(file_op_rules::shortName(QStringLiteral("/a/ABCDEFGH_1.CR2")), QStringLiteral("ABCDEFGH_1.CR2"));
  EXPECT_EQ(file_op_rules::shortName(QStringLiteral("/a/ABCDEFGHIJKL.CR2")),
            QStringLiteral("ABCDEFGHIJKL.CR2"));
  const QString shortened = file_op_rules::shortName(QStringLiteral("/a/ABCDEFGHIJKLM.CR2"));  // 17
  EXPECT_EQ(shortened, QStringLiteral("ABCDEFGH..JKLM.CR2"));
  // Eight characters from each end and two dots, 8 + 2 + 8 = 18, so a name of 17 characters comes
  // out one longer than it was.
  EXPECT_EQ(shortened.size(), 18);
  const auto entries = file_op_rules::oneFileEntries(inputs("/a/ABCDEFGHIJKL.CR2"));
  EXPECT_EQ(find(entries, "RenameFile")->text, QStringLiteral("Rename ABCDEFGHIJKL.CR2"));
  EXPECT_EQ(find(entries, "DeleteFiles")->text, QStringLiteral("Move ABCDEFGHIJKL.CR2 to _Rejected"));
  EXPECT_EQ(submenu(entries, 102)->text, QStringLiteral("Pass ABCDEFGHIJKL.CR2 to"));
  // A name holding a placeholder stays as it is.
  const auto odd = file_op_rules::oneFileEntries(inputs("/a/%2.CR2"));
  // Chained arg() calls would fail here: the name put in first brings its own %2, and the folder
  // name would then replace that one too, giving "Move _Rejected.CR2 to _Rejected".
  EXPECT_EQ(find(odd, "DeleteFiles")->text, QStringLiteral("Move %2.CR2 to _Rejected"));
}

// Subfolder and fixed-list browsing forbid what moves files; copying stays.
TEST(FileOpActions, BrowsingModesThatSpanFoldersDisableMovesAndKeepCopy) {
  for (int mode : {0, 1, 2, 4}) {
    for (bool many : {false, true}) {
      SCOPED_TRACE(QStringLiteral("mode %1 many %2").arg(mode).arg(many).toStdString());
      file_op_inputs_t in = inputs();
      in.browsingMode = mode;
      // The rules for one file and for many must agree on every state below, so both run through
      // the same checks.
      const auto entries = many ? file_op_rules::countEntries(in) : file_op_rules::oneFileEntries(in);
      // The two low bits mark the modes that span folders: 1 and 2 give false, while 0 and 4 give
      // true because 4 & 3 is 0.
      const bool plain = (mode & 3) == 0;
      EXPECT_TRUE(submenu(entries, 104)->enabled);
      EXPECT_EQ(submenu(entries, 103)->enabled, plain);
      // These five follow the browsing mode together, like the move submenu, while refreshing,
      // copying and passing to a program stay enabled in each mode.
      for (const char* id : {"RenameFile", "DeleteFiles", "MoveToSelected", "HotfolderMode", "ClearRejected"})
        EXPECT_EQ(find(entries, id)->enabled, plain) << id;
      EXPECT_TRUE(find(entries, "RefreshFile")->enabled);
      EXPECT_TRUE(submenu(entries, 102)->enabled);
    }
  }
}

// Without a file the texts fall back to wording about the current file, and what needs one file is
// disabled. Entries that act on the folder depend on currentFolder instead, which is why the test
// empties that field in a second step.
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
  // The folder is still set here, so clearing rejected files and the slide show remain possible
  // with no current file.
  EXPECT_TRUE(find(entries, "ClearRejected")->enabled);
  EXPECT_TRUE(find(entries, "SlideShowMode")->enabled);
  in.currentFolder.clear();
  const auto noFolder = file_op_rules::noFileEntries(in);
  for (const char* id : {"ClearRejected", "SlideShowMode", "HotfolderMode", "RefreshFolder", "BuildThumbs"})
    EXPECT_FALSE(find(noFolder, id)->enabled) << id;
}

// Two fields describe the reject folder and play different parts: rejectedFolderName is what the
// text shows, while an empty trashFolderName is what disables DeleteFiles. The test gives them
// different values so that a mix-up would show.
TEST(FileOpActions, GlobalRejectFolderAndSelectedFolderRules) {
  file_op_inputs_t in = inputs();
  in.useGlobalTrashFolder = true;
  in.rejectedFolderName = QStringLiteral("_Rejected global folder");
  in.trashFolderName = QStringLiteral("/trash");
  // A global reject folder disables ClearRejected in all three rules, even though the current
  // folder is set and the browsing mode is plain.
  for (const auto& entries :
       {file_op_rules::noFileEntries(in), file_op_rules::oneFileEntries(in), file_op_rules::countEntries(in)})
    EXPECT_FALSE(find(entries, "ClearRejected")->enabled);
  EXPECT_EQ(find(file_op_rules::countEntries(in), "DeleteFiles")->text,
            QStringLiteral("Move 3 files to _Rejected global folder"));

  // An empty name disables the entry but its text is still built, so it ends in "to " with nothing
  // after it.
  in.selectedSubfolderName.clear();  // "UseSelectedSubfolder" off
  const auto one = file_op_rules::oneFileEntries(in);
  EXPECT_FALSE(find(one, "MoveToSelected")->enabled);
  EXPECT_EQ(find(one, "MoveToSelected")->text, QStringLiteral("Move IMG_0001.CR2 to "));
  // Being set is not enough for the name: "S" leaves the entry disabled and "_S" enables it, so
  // the leading underscore counts.
  in.selectedSubfolderName = QStringLiteral("S");
  EXPECT_FALSE(find(file_op_rules::oneFileEntries(in), "MoveToSelected")->enabled);
  in.selectedSubfolderName = QStringLiteral("_S");
  EXPECT_TRUE(find(file_op_rules::oneFileEntries(in), "MoveToSelected")->enabled);

  // rejectedFolderName still holds its text at this point, so the empty trashFolderName alone
  // turns the entry off.
  in.trashFolderName.clear();
  EXPECT_FALSE(find(file_op_rules::oneFileEntries(in), "DeleteFiles")->enabled);
  in.undeleteEnabled = true;
  // Kept in a variable because the pointer taken from it is used by two checks.
  const auto withUndelete = file_op_rules::oneFileEntries(in);
  const file_op_entry_t* undelete = find(withUndelete, "UnDeleteFiles");
  EXPECT_TRUE(undelete->enabled);
  EXPECT_EQ(undelete->visible, 1);
}

// Inside the reject folder (undelete offered) the entries move files out of
// it, one or many, and none into a reject folder of its own.
TEST(FileOpActions, InsideTheRejectFolderFilesAreNotRejectedAgain) {
  // Path and current folder are both moved into the reject folder, as they would be when browsing
  // it.
  file_op_inputs_t in = inputs("/photos/_Rejected/IMG_0001.CR2");
  in.currentFolder = QStringLiteral("/photos/_Rejected");
  in.undeleteEnabled = true;
  for (const auto& entries : {file_op_rules::oneFileEntries(in), file_op_rules::countEntries(in)}) {
    EXPECT_FALSE(find(entries, "DeleteFiles")->enabled);
    EXPECT_TRUE(find(entries, "UnDeleteFiles")->enabled);
  }
  // With the same path, dropping only this flag allows rejecting again, so the rule rests on
  // undeleteEnabled and not on the folder's name.
  in.undeleteEnabled = false;
  for (const auto& entries : {file_op_rules::oneFileEntries(in), file_op_rules::countEntries(in)})
    EXPECT_TRUE(find(entries, "DeleteFiles")->enabled);
}

// The texts take the number from count, not from a list of files. The second half looks for the
// point at which the external program submenu is turned off because the command line would grow
// too long.
TEST(FileOpActions, CountTextsAndTheCommandLineBoundary) {
  file_op_inputs_t in = inputs();
  auto entries = file_op_rules::countEntries(in);
  EXPECT_EQ(submenu(entries, 104)->text, QStringLiteral("Copy 3 files to"));
  EXPECT_EQ(submenu(entries, 103)->text, QStringLiteral("Move 3 files to"));
  EXPECT_EQ(find(entries, "RefreshFile")->text, QStringLiteral("Reload metadata for 3 files"));
  EXPECT_EQ(find(entries, "RenameFile")->text, QStringLiteral("Rename 3 files"));
  EXPECT_EQ(find(entries, "MoveToSelected")->text, QStringLiteral("Move 3 files to _Selected"));
  EXPECT_EQ(submenu(entries, 102)->text, QStringLiteral("Pass 3 files to"));

  // Each file costs the folder's bytes plus 10. For 101 files, 1277 bytes give 1287 x 101 = 129987
  // and pass, while one byte more gives 130088 and does not. A count of 100 passes even with
  // 100000 bytes, so the length does not stop it.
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
    // A submenu that is turned off says why in its own text, so state and text must change
    // together.
    EXPECT_EQ(run->text, c.allowed ? QStringLiteral("Pass %1 files to").arg(c.count)
                                   : QStringLiteral("Run disabled: too many files selected"));
  }
}

// Every entry of every rule (id or submenu, enabled, text, visibility) for
// each combination of the conditions the rules read, held against the
// reference file beside this test: a changed state or text of one entry in
// one situation moves that situation's line. After an intended change,
// KMO_WRITE_FILE_OP_ENTRIES=<file> writes the new reference.
QString entriesText(const QList<file_op_entry_t>& entries) {
  // Entries are joined in list order, so a changed order moves the line as well. The arguments go
  // in one after another, so ids and texts must hold no %1-like marker of their own; the names
  // used below have none.
  QStringList parts;
  for (const file_op_entry_t& e : entries)
    parts << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(e.submenu ? QString::number(e.submenu) : e.id)
                 .arg(e.enabled)
                 .arg(e.setText ? e.text : QStringLiteral("-"))
                 .arg(e.visible);
  return parts.join(QLatin1Char(';'));
}

// Nested loops build every situation, run one rule on it and keep a digest under a readable name.
// One rule has 2 x 2 x 2 x 2 x 4 x 3 x 2 x 2 = 768 situations; the rule for no file skips the
// second variant and has 384, which makes 1920 in all.
TEST(FileOpActions, EveryEntryOfEveryRuleInEverySituationMatchesTheReference) {
  // Situations are told apart by name alone, so each loop variable has to appear in the name; two
  // equal names would overwrite each other.
  std::map<std::string, std::string> now;
  // The first name has 12 characters and stays whole, the second has 30 and is shortened.
  const char* const paths[] = {"/photos/IMG_0001.CR2", "/photos/a_very_long_file_name_0001.CR2"};
  // One name for each outcome of the selected-folder rule: unset, set without the underscore, and
  // set with it.
  const QString selectedNames[] = {QString(), QStringLiteral("S"), QStringLiteral("_Selected")};
  const int modes[] = {0, 1, 2, 4};
  // The second pair is the smallest refused case of the command-line test above, so both texts of
  // the program submenu are covered.
  const struct {
    int count, bytes;
  } counts[] = {{3, 7}, {101, 1278}};
  for (int rule = 0; rule < 3; ++rule)
    for (int folder = 0; folder < 2; ++folder)
      for (int trash = 0; trash < 2; ++trash)
        for (int global = 0; global < 2; ++global)
          for (int undelete = 0; undelete < 2; ++undelete)
            for (int mode : modes)
              for (int sel = 0; sel < 3; ++sel)
                for (int simple = 0; simple < 2; ++simple)
                  for (int variant = 0; variant < 2; ++variant) {
                    if (rule == 0 && variant == 1) continue;  // no file: neither name nor count
                    // The variant means a different thing for each rule: for one file it picks the
                    // path, for a count it picks the number and the folder length. A rule that
                    // does not use a choice gets the first value.
                    file_op_inputs_t in = inputs(rule == 1 ? paths[variant] : paths[0]);
                    if (!folder) in.currentFolder.clear();
                    if (!trash) in.trashFolderName.clear();
                    in.useGlobalTrashFolder = global;
                    in.undeleteEnabled = undelete;
                    in.browsingMode = mode;
                    in.selectedSubfolderName = selectedNames[sel];
                    in.simpleFoldersHandling = simple;
                    in.count = counts[rule == 2 ? variant : 0].count;
                    in.folderPathBytes = counts[rule == 2 ? variant : 0].bytes;
                    const QList<file_op_entry_t> entries = rule == 0   ? file_op_rules::noFileEntries(in)
                                                           : rule == 1 ? file_op_rules::oneFileEntries(in)
                                                                       : file_op_rules::countEntries(in);
                    // The mode is written as its value, but selected and variant are written as
                    // array positions. Reordering selectedNames, paths or counts would therefore
                    // change what an existing reference line stands for.
                    const std::string name = QStringLiteral("%1 folder%2 trash%3 global%4 undelete%5 mode%6 "
                                                            "selected%7 simple%8 variant%9")
                                                 .arg(QStringList{"none", "one", "count"}[rule])
                                                 .arg(folder)
                                                 .arg(trash)
                                                 .arg(global)
                                                 .arg(undelete)
                                                 .arg(mode)
                                                 .arg(sel)
                                                 .arg(simple)
                                                 .arg(variant)
                                                 .toStdString();
                    // Only the digest is kept, so a mismatch names the situation but not the
                    // entry; entriesText() for that situation shows the text behind it.
                    kmo::test::OutcomeDigest digest;
                    const QByteArray text = entriesText(entries).toUtf8();
                    digest.add(text.constData(), size_t(text.size()));
                    now[name] = digest.hex();
                  }
  const std::string reference = std::string(KMO_SOURCE_DIR) + "/tests/fileops/file_op_entries_reference.txt";
  // A true result means the reference was written instead of compared. The skip leaves the test at
  // once, so the checks below do not run then.
  if (kmo::test::writeOrCompareOutcomes(now, reference, "KMO_WRITE_FILE_OP_ENTRIES"))
    GTEST_SKIP() << "reference written";

  // Beside the reference: a subfolder or fixed-list browsing mode forbids
  // what a plain folder allows, and the hot-folder bit does not.
  file_op_inputs_t plain = inputs();
  file_op_inputs_t hot = plain, spanning = plain;
  hot.browsingMode = 4;
  spanning.browsingMode = 1;
  EXPECT_EQ(entriesText(file_op_rules::oneFileEntries(hot)), entriesText(file_op_rules::oneFileEntries(plain)));
  EXPECT_NE(entriesText(file_op_rules::oneFileEntries(spanning)), entriesText(file_op_rules::oneFileEntries(plain)));
}

}  // namespace
