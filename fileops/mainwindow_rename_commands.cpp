// The main window's rename commands, the engine run and the undo of a
// rename, over the window's side of renaming.
#include "app/base/action_features.h"
#include "app/kmo_mainwindow.h"
#include "fileops/base/rename_run.h"
#include "fileops/window_rename.h"
#include "vocab/kmo_undo_record.h"

// Built on the first call and kept in renameParts_, so every rename routine here works on the same
// object. The window keeps ownership: callers must not delete the pointer.
KMO_WindowRename* KMO_MainWindow::renameParts() {
  if (!renameParts_) renameParts_.reset(new KMO_WindowRename(*this));
  return renameParts_.get();
}

void KMO_MainWindow::KMO_WindowRenameDeleter::operator()(KMO_WindowRename* parts) const {
  delete parts;
}

void KMO_MainWindow::renameCurrentFile() {
  const QString target = renameParts()->currentPath();
  // Both conditions must hold for the key to act as a batch. The selection then goes out with an
  // empty path, and the current path read above is unused.
  if ((featureSet & FEATURE_KEYS_AS_BATCH) && multipleFileAction()) {
    batchRenameFiles(selectedFileSetAndList(), QString());
    return;
  }
  // For a single file the list stays empty and the path carries the target. An empty path stops
  // here, since passing both empty would be the same call as batchRenameFiles() without arguments.
  if (!target.isEmpty()) batchRenameFiles(kmo_filelist_t(), target);
}

void KMO_MainWindow::batchRenameFiles() {
  batchRenameFiles(kmo_filelist_t(), QString());
}

void KMO_MainWindow::batchRenameFiles(const kmo_filelist_t& files, const QString& path) {
  runBatchRename(*renameParts(), files, path);
}

bool KMO_MainWindow::resolveRenameSource(const QList<int>& rows, QString& folder,
                                         QList<rename_source_t>& sources) {
  // The leading :: picks the free function; without it the name finds this member, whose three
  // parameters don't fit the call.
  return ::resolveRenameSource(*renameParts(), rows, folder, sources);
}

rename_result_t KMO_MainWindow::renameFilesInternal(const QList<rename_source_t>& sources,
                                                    rename_ruleset_t& rules, const QString& folder,
                                                    KMO_Undo_Flags flags) {
  return runRenameFiles(*renameParts(), sources, rules, folder, flags);
}

bool KMO_MainWindow::undoRename(const KMO_Undo_record& record) {
  return runUndoRename(*renameParts(), record);
}
