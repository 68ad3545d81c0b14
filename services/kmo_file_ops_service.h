#pragma once
// What the file operations do for other features: the files a command
// meant for the current file acts on, the undo stack that batch changes are
// pushed onto, the folder tree's refresh and the file manager's reveal.
#include <QString>

class QModelIndex;
struct KMO_Undo_record;
struct kmo_filelist_t;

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
  // Empties the undo stack when opening `folder` calls for it.
  virtual void clearUndoIfNeeded(const QString& folder) = 0;
};
