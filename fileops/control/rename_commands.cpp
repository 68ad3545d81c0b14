// The rename commands, the engine run and the undo of a rename, over the
// window's side of renaming.
#include "fileops/control/rename_commands.h"

#include "app/base/action_features.h"
#include "fileops/base/rename_run.h"
#include "fileops/control/fileops_targets.h"
#include "fileops/control/window_rename.h"

KMO_RenameCommands::KMO_RenameCommands(const kmo_fileops_parts_t& parts, kmo_image_service& images,
                                       KMO_FileOpsTargets& targets, KMO_UndoCommands& undo,
                                       KMO_CopyMoveCommands& copyMove)
    : QObject(nullptr), w_(parts), images_(images), targets_(targets), undo_(undo), copyMove_(copyMove) {}

KMO_RenameCommands::~KMO_RenameCommands() = default;

KMO_WindowRename* KMO_RenameCommands::renameParts() {
  if (!parts_) parts_.reset(new KMO_WindowRename(w_, images_, undo_, copyMove_));
  return parts_.get();
}

void KMO_RenameCommands::renameCurrentFile() {
  const QString target = renameParts()->currentPath();
  if ((w_.late.featureSet() & FEATURE_KEYS_AS_BATCH) && targets_.multipleFileAction()) {
    batchRenameFiles(targets_.selectedFileSetAndList(), QString());
    return;
  }
  if (!target.isEmpty()) batchRenameFiles(kmo_filelist_t(), target);
}

void KMO_RenameCommands::batchRenameFiles() {
  batchRenameFiles(kmo_filelist_t(), QString());
}

void KMO_RenameCommands::batchRenameFiles(const kmo_filelist_t& files, const QString& path) {
  runBatchRename(*renameParts(), files, path);
}

bool KMO_RenameCommands::resolveRenameSource(const QList<int>& rows, QString& folder,
                                             QList<rename_source_t>& sources) {
  return ::resolveRenameSource(*renameParts(), rows, folder, sources);
}

rename_result_t KMO_RenameCommands::renameFilesInternal(const QList<rename_source_t>& sources,
                                                        rename_ruleset_t& rules, const QString& folder,
                                                        KMO_Undo_Flags undoFlags) {
  return runRenameFiles(*renameParts(), sources, rules, folder, undoFlags);
}

bool KMO_RenameCommands::undoRename(const KMO_Undo_record& record) {
  return runUndoRename(*renameParts(), record);
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the folder's other meta-object code
// that programs without the window link.
#include "moc_rename_commands.cpp"
