/*
 * Turns selector values and box states into row visibility, warning results and name checks,
 * keeping no state between calls. For a drop, dropWarningNeeded tells whether to ask and
 * dropWarningOutcome maps the answer to new values. refusedFolderName decides which names count
 * and leaves the test itself to isPlainFolderName.
 */
#include "prefs/base/file_handling_rules.h"

#include "fileops/base/reject_folders.h"

namespace file_handling_rules {

namespace {
constexpr int startupSpecifiedFolder = 3;
constexpr int openFolderSpecifiedFolder = 2;
constexpr int copyMoveSpecifiedFolder = 4;
constexpr int removableMediaDoNothing = 0;
}  // namespace

startup_rows_t startupRows(int option) {
  return {option == startupSpecifiedFolder, option == 1 || option == 2 || option == 4};
}

bool openFolderRowShown(int option) { return option == openFolderSpecifiedFolder; }
bool copyMoveFolderRowShown(int selectorStart) { return selectorStart == copyMoveSpecifiedFolder; }
// Any value other than 0 shows the row, negative ones included.
bool removableMediaFolderShown(int option) { return option != removableMediaDoNothing; }

rejected_editors_t rejectedEditors(bool global, bool globalFolderEmpty, bool askWhenEmpty) {
  return {global, !global, global && globalFolderEmpty && askWhenEmpty};
}

bool dropWarningNeeded(int dropMode, int confirmMove) {
  return dropMode == dropMoveFiles && confirmMove != confirmMoveAlways;
}

drop_choice_t dropWarningOutcome(drop_warning_answer answer, drop_choice_t current) {
  switch (answer) {
    // A pair that needed the warning still needs it after this answer; the other two answers make
    // dropWarningNeeded false.
    case drop_warning_answer::KeepMove:
      break;
    case drop_warning_answer::MoveWithConfirm:
      current.confirmMove = confirmMoveAlways;
      break;
    case drop_warning_answer::SelectCopyOrMove:
      current.dropMode = dropSelectCopyOrMove;
      break;
  }
  return current;
}

refused_name refusedFolderName(bool globalRejected, const QString& localRejectedName, bool selectedEnabled,
                               const QString& selectedName) {
  // The local name is tested first, so it alone is reported when both are refused.
  if (!globalRejected && !isPlainFolderName(localRejectedName)) return refused_name::LocalRejected;
  if (selectedEnabled && !isPlainFolderName(selectedName)) return refused_name::Selected;
  return refused_name::None;
}

}  // namespace file_handling_rules
