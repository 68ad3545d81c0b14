/*
 * Checks the rules that decide which rows, warnings and refusals the file handling choices call
 * for. The functions take plain option numbers, flags and names and return small results without
 * keeping state, so the tests call them in any order and compare the returned fields.
 */
#include "prefs/base/file_handling_rules.h"

#include <gtest/gtest.h>

namespace fhr = file_handling_rules;

namespace {

TEST(FileHandlingRules, EachSelectorShowsItsFolderRowForItsOwnChoiceOnly) {
  // Start-up option 0..4: the folder row for "Specified folder", the slow
  // media box for the options that recall a file or folder.
  const std::pair<bool, bool> startup[] = {{false, false}, {false, true}, {false, true}, {true, false}, {false, true}};
  for (int option = 0; option < 5; ++option) {
    SCOPED_TRACE(option);
    EXPECT_EQ(fhr::startupRows(option).folderRowShown, startup[option].first);
    EXPECT_EQ(fhr::startupRows(option).slowMediaBoxShown, startup[option].second);
    EXPECT_EQ(fhr::openFolderRowShown(option), option == 2);
    EXPECT_EQ(fhr::copyMoveFolderRowShown(option), option == 4);
    EXPECT_EQ(fhr::removableMediaFolderShown(option), option != 0);
  }
  // An option outside the list shows no slow media box, so the rule may not simply test for
  // "neither 0 nor 3".
  EXPECT_FALSE(fhr::startupRows(-1).slowMediaBoxShown);
}

// Three conditions must meet before the chooser opens: global folder, empty path and a request to
// ask. The other three rows each drop one of them.
TEST(FileHandlingRules, TheGlobalFolderChooserOpensByItselfOnlyWhenAskedAndTheFolderIsEmpty) {
  struct row_t {
    bool global, empty, ask;
    bool globalShown, localShown, asks;
  };
  const row_t rows[] = {
      {true, true, true, true, false, true},    {true, true, false, true, false, false},
      {true, false, true, true, false, false},  {false, true, true, false, true, false},
  };
  for (const row_t& r : rows) {
    const fhr::rejected_editors_t e = fhr::rejectedEditors(r.global, r.empty, r.ask);
    EXPECT_EQ(e.globalShown, r.globalShown);
    EXPECT_EQ(e.localShown, r.localShown);
    EXPECT_EQ(e.askForFolder, r.asks) << r.global << r.empty << r.ask;
  }
}

// Confirmation value 1 is the one that silences the warning in drop mode 2; value 2 still warns,
// just as 0 does.
TEST(FileHandlingRules, MovingDroppedFilesWithoutConfirmationIsWarnedAndEachAnswerSetsItsChoice) {
  EXPECT_TRUE(fhr::dropWarningNeeded(2, 0));
  EXPECT_TRUE(fhr::dropWarningNeeded(2, 2));
  EXPECT_FALSE(fhr::dropWarningNeeded(2, 1));
  EXPECT_FALSE(fhr::dropWarningNeeded(1, 0));
  EXPECT_FALSE(fhr::dropWarningNeeded(0, 2));

  using A = fhr::drop_warning_answer;
  const std::tuple<A, int, int> answers[] = {
      {A::KeepMove, 2, 0}, {A::MoveWithConfirm, 2, 1}, {A::SelectCopyOrMove, 1, 0}};
  for (const auto& [answer, drop, confirm] : answers) {
    // Starting from move without confirmation, an answer changes at most one field:
    // MoveWithConfirm turns {2, 0} into {2, 1}, and SelectCopyOrMove turns it into {1, 0}.
    const fhr::drop_choice_t c = fhr::dropWarningOutcome(answer, {2, 0});
    EXPECT_EQ(c.dropMode, drop);
    EXPECT_EQ(c.confirmMove, confirm);
  }
}

// Refused are the empty name, "." and ".." and names with either kind of slash. Leading dots or
// spaces are no reason by themselves, so "..x" and " Rejected files" pass.
TEST(FileHandlingRules, ASubfolderNameInUseMustNameOneDirectSubfolder) {
  using R = fhr::refused_name;
  for (const char* bad : {"", ".", "..", "a/b", "/abs", "a\\b"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(fhr::refusedFolderName(false, bad, false, "_Selected"), R::LocalRejected);
    EXPECT_EQ(fhr::refusedFolderName(false, "_Rejected", true, bad), R::Selected);
    // A name the operations do not use is not checked.
    EXPECT_EQ(fhr::refusedFolderName(true, bad, false, bad), R::None);
  }
  // With both names bad, the local one is reported first.
  EXPECT_EQ(fhr::refusedFolderName(false, "", true, ""), R::LocalRejected);
  EXPECT_EQ(fhr::refusedFolderName(false, "_Rejected", true, "..x"), R::None);
  EXPECT_EQ(fhr::refusedFolderName(false, " Rejected files", true, "_Selected"), R::None);
}

}  // namespace
