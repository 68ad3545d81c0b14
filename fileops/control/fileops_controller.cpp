// The file-operation controller: its making, the shared context's
// announcements it follows, and its ports answered by its parts.
#include "fileops/control/fileops_controller.h"

#include <QThreadPool>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/file_op_action_rules.h"
#include "fileops/base/transfer_debris.h"
#include "services/kmo_image_service.h"

KMO_FileOpsController::KMO_FileOpsController(const kmo_fileops_parts_t& parts, kmo_image_service& images,
                                             kmo_folders_service& folders, kmo_culling_service& culling,
                                             kmo_file_list_service& fileList)
    : QObject(&parts.window),
      w_(parts),
      images_(images),
      targets_(parts, images),
      undo_(parts, images, targets_, copyMove_, rename_, culling),
      copyMove_(parts, images, folders, targets_, undo_),
      reject_(parts, folders, targets_, copyMove_),
      rename_(parts, images, targets_, undo_, copyMove_),
      programs_(parts, targets_),
      folderTree_(parts, folders, images, reject_, programs_),
      entries_(parts, targets_, reject_, culling, fileList) {
  setObjectName(QStringLiteral("FileOpsController"));
  // The parts answer the rows of the action table as children of the
  // controller the rows name.
  QObject* const commandParts[] = {&undo_, &copyMove_, &reject_, &rename_, &programs_, &folderTree_};
  for (QObject* part : commandParts) part->setParent(this);
  connect(&w_.context, &KMO_Context::selectionChanged, this,
          [this](int count) { entries_.fileMenuSetupOps(MMO_SelectionChanged, QString(), false, count, 0); });
  // The entries follow every setting of the shown file, also to the same
  // file: the XMP state the opening's flags carry may have changed.
  connect(&w_.context, &KMO_Context::fileSet, this,
          [this](const QString& target, bool listEmpty, uint flags) {
            entries_.fileMenuSetupOps(MMO_CurrentFileChanged, target, listEmpty, -1, flags);
          });
  // A new shown folder may end the undo history, unless the list spans
  // several folders. What a killed run left in it is put right, off the
  // interface thread: the files of this process are never touched there.
  connect(&w_.context, &KMO_Context::currentFolderChanged, this, [this](const QString& folder) {
    if (folder.isEmpty()) return;
    QThreadPool::globalInstance()->start([folder] { kmo_sweep_transfer_debris(folder); });
    if (!images_.road()) return;
    const browsingMode_t mode = images_.road()->browsing().browsingMode;
    if (mode != BrowseSubfolders && mode != BrowseFixedList) undo_.clearUndoIfNeeded(folder);
  });
}

// The parts are members: each leaves the child list as it is destroyed,
// before the controller's own QObject part would delete its children.
KMO_FileOpsController::~KMO_FileOpsController() = default;

// ---- kmo_file_ops_service ----

bool KMO_FileOpsController::multipleFileAction(int* count) {
  return targets_.multipleFileAction(count);
}
kmo_filelist_t KMO_FileOpsController::selectedFileSetAndList() {
  return targets_.selectedFileSetAndList();
}
void KMO_FileOpsController::storeUndo(const KMO_Undo_record& record) {
  undo_.storeUndo(record);
}
void KMO_FileOpsController::clearUndoStack() {
  undo_.clearUndoStack();
}
void KMO_FileOpsController::wantRefreshFolder(const QModelIndex& index) {
  folderTree_.wantRefreshFolder(index);
}
void KMO_FileOpsController::openFileInFileManager(const QString& path) {
  programs_.openFileInFileManager(path);
}
void KMO_FileOpsController::fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count,
                                             unsigned flags) {
  entries_.fileMenuSetupOps(opts, path, noFiles, count, flags);
}
void KMO_FileOpsController::checkExternalProgramsPresenceEx(bool fromPreferences) {
  programs_.checkExternalProgramsPresenceEx(fromPreferences);
}
KMO_ProgramFlowAnswers& KMO_FileOpsController::externalProgramAnswers() {
  return programs_;
}
QString KMO_FileOpsController::fileOpsWorkingFolder() {
  return targets_.workingFolder();
}
QString KMO_FileOpsController::fileOpsSingleTarget() {
  return targets_.singleTarget();
}
void KMO_FileOpsController::clearUndoneRecord() {
  undo_.clearUndoneRecord();
}
bool KMO_FileOpsController::undeleteEnabled() {
  return reject_.undeleteEnabled();
}
void KMO_FileOpsController::clearUndoIfNeeded(const QString& folder) {
  undo_.clearUndoIfNeeded(folder);
}
void KMO_FileOpsController::setCopyMoveExtensions(const QString& text) {
  copyMove_.setCopyMoveExtensions(text);
}

// ---- kmo_file_ops_menu_port ----

void KMO_FileOpsController::moveFilesBatchSameFolder(const kmo_filelist_t& list, const QString& folder,
                                                     const QString& file) {
  copyMove_.moveFilesBatchSameFolder(list, folder, file);
}
void KMO_FileOpsController::copyFilesBatchSameFolder(const kmo_filelist_t& list, const QString& folder,
                                                     const QString& file) {
  copyMove_.copyFilesBatchSameFolder(list, folder, file);
}
void KMO_FileOpsController::moveFilesBatchSelectFolder(const kmo_filelist_t& list, const QString& file) {
  copyMove_.moveFilesBatchSelectFolder(list, file);
}
void KMO_FileOpsController::copyFilesBatchSelectFolder(const kmo_filelist_t& list, const QString& file) {
  copyMove_.copyFilesBatchSelectFolder(list, file);
}
void KMO_FileOpsController::moveFilesBatchSubFolder(const kmo_filelist_t& list, const QString& file) {
  copyMove_.moveFilesBatchSubFolder(list, file);
}
void KMO_FileOpsController::copyFilesBatchSubFolder(const kmo_filelist_t& list, const QString& file) {
  copyMove_.copyFilesBatchSubFolder(list, file);
}
void KMO_FileOpsController::runExternalProgramGeneric(const kmo_filelist_t& list, bool batch, bool checkBatch,
                                                      const QString& actionId, const QString& file) {
  programs_.runExternalProgramGeneric(list, batch, checkBatch, actionId, file);
}
void KMO_FileOpsController::batchDeleteFiles() {
  reject_.batchDeleteFiles();
}
void KMO_FileOpsController::batchDeleteFiles(const kmo_filelist_t& list, const QString& file) {
  reject_.batchDeleteFiles(list, file);
}
void KMO_FileOpsController::batchUnDeleteFiles() {
  reject_.batchUnDeleteFiles();
}
void KMO_FileOpsController::batchUnDeleteFiles(const kmo_filelist_t& list, const QString& file) {
  reject_.batchUnDeleteFiles(list, file);
}
void KMO_FileOpsController::batchRenameFiles() {
  rename_.batchRenameFiles();
}
void KMO_FileOpsController::batchRenameFiles(const kmo_filelist_t& list, const QString& file) {
  rename_.batchRenameFiles(list, file);
}
void KMO_FileOpsController::batchMoveCurrentToSelected() {
  reject_.batchMoveCurrentToSelected();
}
void KMO_FileOpsController::batchMoveCurrentToSelected(const kmo_filelist_t& list, const QString& file) {
  reject_.batchMoveCurrentToSelected(list, file);
}

// The controller's meta-object code is compiled here, with the window-side
// code, and not with the folder's other meta-object code that programs
// without the window link.
#include "moc_fileops_controller.cpp"
