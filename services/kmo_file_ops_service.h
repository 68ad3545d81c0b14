#pragma once
// What the file operations do for other features: the files a command
// meant for the current file acts on, the undo stack that batch changes are
// pushed onto, the folder tree's refresh and the file manager's reveal.
#include <QString>

class QModelIndex;
struct KMO_Undo_record;
struct kmo_filelist_t;
class KMO_ProgramFlowAnswers;

class kmo_file_ops_service {
 public:
  virtual ~kmo_file_ops_service() = default;

  // Whether a command meant for the current file acts on the checked files;
  // `count` receives how many files that batch holds.
  virtual bool multipleFileAction(int* count = nullptr) = 0;
  // The files of that batch.
  virtual kmo_filelist_t selectedFileSetAndList() = 0;
  // Pushes a finished operation's record onto the undo stack.
  virtual void storeUndo(const KMO_Undo_record& record) = 0;
  // Empties the undo stack and disables the undo action.
  virtual void clearUndoStack() = 0;
  // Has the file-name cache read again the folder of a folder-tree index.
  virtual void wantRefreshFolder(const QModelIndex& index) = 0;
  // Shows a folder, or a file in its folder, in the desktop's file manager.
  virtual void openFileInFileManager(const QString& path) = 0;
  // The file-operation entries of the menus follow the current file or the
  // checked files (`opts` as KMO_MenuMultiplexorOpts).
  virtual void fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count, unsigned flags) = 0;
  // The missing-programs check; `fromPreferences` after the preferences
  // dialog has closed.
  virtual void checkExternalProgramsPresenceEx(bool fromPreferences) = 0;
  // The table dialog's run of the external programs' rescan, with the rest
  // of what the programs' flows leave to their caller.
  virtual KMO_ProgramFlowAnswers& externalProgramAnswers() = 0;
  // The folder the reject, selected and undelete commands work against.
  virtual QString fileOpsWorkingFolder() = 0;
  // The one file the file commands act on, empty when none or several.
  virtual QString fileOpsSingleTarget() = 0;
  // Forgets the record of the last undone operation.
  virtual void clearUndoneRecord() = 0;
  // Whether the undelete command can act.
  virtual bool undeleteEnabled() = 0;
  // Empties the undo stack when opening `folder` calls for it.
  virtual void clearUndoIfNeeded(const QString& folder) = 0;
  // The extensions of the companion files copied, moved and renamed with a
  // file, as the preferences' text lists them.
  virtual void setCopyMoveExtensions(const QString& text) = 0;
};
