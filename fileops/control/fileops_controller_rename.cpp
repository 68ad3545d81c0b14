// The rename commands, the engine run and the undo of a rename, over the
// window's side of renaming; and the operations on folders of the folder
// tree: removing, renaming, revealing and refreshing a folder.
#include <QFileInfo>

#include "app/base/action_features.h"
#include "fileops/base/rename_run.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_folder_ops.h"
#include "fileops/control/window_rename.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "vocab/kmo_undo_record.h"

// ---- renaming files ----

void KMO_FileOpsController::renameCurrentFile() {
  // This overload takes no arguments and settles which files are meant, then hands them on in one
  // of two forms: a list with an empty path, or an empty list with one path.
  const QString target = renameParts()->currentPath();
  // Both conditions are needed: the feature bit lets a single-file key act on a batch, and
  // multipleFileAction() says whether there is a batch now.
  if ((w_.late.featureSet() & FEATURE_KEYS_AS_BATCH) && multipleFileAction()) {
    batchRenameFiles(selectedFileSetAndList(), QString());
    return;
  }
  // Without a current path nothing may be forwarded, since an empty list with an empty path is the
  // call that the batchRenameFiles() without arguments makes.
  if (!target.isEmpty()) batchRenameFiles(kmo_filelist_t(), target);
}

void KMO_FileOpsController::batchRenameFiles() { batchRenameFiles(kmo_filelist_t(), QString()); }

void KMO_FileOpsController::batchRenameFiles(const kmo_filelist_t& files, const QString& path) {
  runBatchRename(*renameParts(), files, path);
}

bool KMO_FileOpsController::resolveRenameSource(const QList<int>& rows, QString& folder,
                                                QList<rename_source_t>& sources) {
  // The leading colons select the free function. Without them the name would find this member,
  // which takes three arguments and not four.
  return ::resolveRenameSource(*renameParts(), rows, folder, sources);
}

// The ruleset is passed on as a reference that can be changed, so a caller must not count on it
// being the same after the run.
rename_result_t KMO_FileOpsController::renameFilesInternal(const QList<rename_source_t>& sources,
                                                           rename_ruleset_t& rules, const QString& folder,
                                                           KMO_Undo_Flags undoFlags) {
  return runRenameFiles(*renameParts(), sources, rules, folder, undoFlags);
}

// The result decides the record's fate: undoLastOp() removes it from the stack only when this
// returns true.
bool KMO_FileOpsController::undoRename(const KMO_Undo_record& record) { return runUndoRename(*renameParts(), record); }

// ---- folders of the folder tree ----

void KMO_FileOpsController::wantRemoveFolder(const QModelIndex& index) { folderOps().ops.wantRemoveFolder(index); }

void KMO_FileOpsController::folderRemoved(const QString& folder) { folderOps().ops.folderRemoved(folder); }

void KMO_FileOpsController::wantRenameFolder(const QModelIndex& index, const QVariant& value, int role,
                                             const QString& oldName) {
  folderOps().ops.wantRenameFolder(index, value, role, oldName);
}

void KMO_FileOpsController::folderRenamed(const QString& oldPath, const QString& newPath) {
  folderOps().ops.folderRenamed(oldPath, newPath);
}

void KMO_FileOpsController::folderRenameError(const QString& oldPath, bool stillProcessing) {
  folderOps().ops.folderRenameError(oldPath, stillProcessing);
}

void KMO_FileOpsController::wantRevealFolder(const QModelIndex& index) {
  KMO_FileSystemTree* tree = w_.foldersData ? w_.foldersData->tree : nullptr;
  // A default-constructed index has row -1, column -1 and no model, so it stops here before the
  // tree is asked for a path.
  if (!tree || index.row() < 0 || index.column() < 0 || !index.model()) return;
  const QString path = tree->filePath(index);
  // The tree may still list a folder that has since left the disk, so the disk is asked before the
  // file manager is opened.
  if (!path.isEmpty() && QFileInfo::exists(path)) openFileInFileManager(path);
}

void KMO_FileOpsController::wantRefreshFolder(const QModelIndex& index) {
  if (KMO_FileSystemTree* tree = w_.foldersData ? w_.foldersData->tree : nullptr)
    tree->forcedRefreshFolderFromNode(index);
}
