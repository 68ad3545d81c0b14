#pragma once
// Which rows of the File Handling, File operations and Removable media
// pages are shown for the choices the user has made, what the drop-to-folder
// warning's answers change, and which subfolder names OK refuses. Pure
// functions of the controls' states, so the pages stay thin and the rules
// are tested without a window.
#include <QString>

namespace file_handling_rules {

// "Start without filename": "Specified folder" (3) shows the start-up
// folder row; "Last opened file", "Last visited folder" and "Flexible"
// (1, 2, 4) show the box that skips slow media at start-up.
struct startup_rows_t {
  bool folderRowShown;
  bool slowMediaBoxShown;
};
startup_rows_t startupRows(int startupOption);

// The folder rows of the other selectors: "Specified folder" of the Open
// Folder start (2) and of the copy/move selector start (4); any removable
// media action but "Do nothing" (0).
bool openFolderRowShown(int openFolderOption);
bool copyMoveFolderRowShown(int selectorStart);
bool removableMediaFolderShown(int removableMediaOption);

// The rejected-files editors: the global folder with its chooser in global
// mode, the local subfolder name otherwise. The chooser opens by itself
// only when asked for and the global folder is still empty.
struct rejected_editors_t {
  bool globalShown;
  bool localShown;
  bool askForFolder;
};
rejected_editors_t rejectedEditors(bool global, bool globalFolderEmpty, bool askWhenEmpty);

// "Drop file(s) to Folders tree" items and "Confirm file move" items.
constexpr int dropSelectCopyOrMove = 1;
constexpr int dropMoveFiles = 2;
constexpr int confirmMoveAlways = 1;

// Moving dropped files without a confirmation is warned about.
bool dropWarningNeeded(int dropMode, int confirmMove);

enum class drop_warning_answer {
  KeepMove,          // "Yes, I'm sure"
  MoveWithConfirm,   // "Use it with confirmation"
  SelectCopyOrMove,  // "Select copy or move on file drop", also Escape
};
struct drop_choice_t {
  int dropMode;
  int confirmMove;
};
drop_choice_t dropWarningOutcome(drop_warning_answer answer, drop_choice_t current);

// The subfolder names OK refuses: a name the file operations join to the
// working folder must name one direct subfolder. The local rejected-files
// name is in use outside global mode, the Selected subfolder name while its
// box is checked.
enum class refused_name { None, LocalRejected, Selected };
refused_name refusedFolderName(bool globalRejected, const QString& localRejectedName, bool selectedEnabled,
                               const QString& selectedName);

}  // namespace file_handling_rules
