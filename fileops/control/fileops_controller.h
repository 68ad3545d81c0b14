#pragma once
// The file operations: renaming, copying and moving files, rejecting them to
// the reject folder and clearing it, undeleting, files dropped onto folders,
// external programs and the file manager, renaming and removing folders of
// the folder tree, and undoing the newest operation. The controller holds
// one object for each of these concerns, each answering its rows of the
// action table; it answers the file context menu and the other features
// through its ports, and follows the shared context.
#include <QObject>
#include <QString>

#include "fileops/control/copy_move_commands.h"
#include "fileops/control/external_program_commands.h"
#include "fileops/control/file_op_entries.h"
#include "fileops/control/fileops_parts.h"
#include "fileops/control/fileops_targets.h"
#include "fileops/control/folder_tree_commands.h"
#include "fileops/control/reject_commands.h"
#include "fileops/control/rename_commands.h"
#include "fileops/control/undo_commands.h"
#include "services/kmo_file_ops_service.h"
#include "vocab/kmo_filelist.h"
#include "widgets/base/file_ops_menu_port.h"

class kmo_culling_service;
class kmo_file_list_service;
class kmo_folders_service;
class kmo_image_service;

class KMO_FileOpsController : public QObject, public kmo_file_ops_menu_port, public kmo_file_ops_service {
  Q_OBJECT

 public:
  // Works through its parts; a child of `parts.window`.
  // `images` holds the opening road and pages on after a move; `folders`
  // keeps the recent copy and move targets and answers the folder
  // operations; `culling` undoes XMP batches and tells the menus the XMP
  // state; `fileList` enables the list commands with the menus.
  KMO_FileOpsController(const kmo_fileops_parts_t& parts, kmo_image_service& images,
                        kmo_folders_service& folders, kmo_culling_service& culling,
                        kmo_file_list_service& fileList);
  ~KMO_FileOpsController() override;

  // The files and folders the commands act on.
  KMO_FileOpsTargets& targets() { return targets_; }
  // The undo stack and the undo command.
  KMO_UndoCommands& undo() { return undo_; }
  // Copying and moving files, with the engine and its summary box.
  KMO_CopyMoveCommands& copyMove() { return copyMove_; }
  // Rejecting, moving to the selected folder, undeleting, clearing the
  // reject folder and drops onto folders.
  KMO_RejectCommands& reject() { return reject_; }
  // Renaming files.
  KMO_RenameCommands& rename() { return rename_; }
  // The external programs and the file manager.
  KMO_ExternalProgramCommands& programs() { return programs_; }
  // The folder tree's and the favourites' requests.
  KMO_FolderTreeCommands& folderTree() { return folderTree_; }
  // The file-operation entries of the menus.
  KMO_FileOpEntries& entries() { return entries_; }

 private:
  // ---- kmo_file_ops_service ----
  bool multipleFileAction(int* count = nullptr) override;
  kmo_filelist_t selectedFileSetAndList() override;
  void storeUndo(const KMO_Undo_record& record) override;
  void clearUndoStack() override;
  void wantRefreshFolder(const QModelIndex& index) override;
  void openFileInFileManager(const QString& path) override;
  void fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count, unsigned flags) override;
  void checkExternalProgramsPresenceEx(bool fromPreferences) override;
  KMO_ProgramFlowAnswers& externalProgramAnswers() override;
  QString fileOpsWorkingFolder() override;
  QString fileOpsSingleTarget() override;
  void clearUndoneRecord() override;
  bool undeleteEnabled() override;
  void clearUndoIfNeeded(const QString& folder) override;
  void setCopyMoveExtensions(const QString& text) override;

  // ---- kmo_file_ops_menu_port ----
  void moveFilesBatchSameFolder(const kmo_filelist_t& list, const QString& folder,
                                const QString& file) override;
  void copyFilesBatchSameFolder(const kmo_filelist_t& list, const QString& folder,
                                const QString& file) override;
  void moveFilesBatchSelectFolder(const kmo_filelist_t& list, const QString& file) override;
  void copyFilesBatchSelectFolder(const kmo_filelist_t& list, const QString& file) override;
  void moveFilesBatchSubFolder(const kmo_filelist_t& list, const QString& file) override;
  void copyFilesBatchSubFolder(const kmo_filelist_t& list, const QString& file) override;
  void runExternalProgramGeneric(const kmo_filelist_t& list, bool batch, bool checkBatch,
                                 const QString& actionId, const QString& file) override;
  void batchDeleteFiles() override;
  void batchDeleteFiles(const kmo_filelist_t& list, const QString& file) override;
  void batchUnDeleteFiles() override;
  void batchUnDeleteFiles(const kmo_filelist_t& list, const QString& file) override;
  void batchRenameFiles() override;
  void batchRenameFiles(const kmo_filelist_t& list, const QString& file) override;
  void batchMoveCurrentToSelected() override;
  void batchMoveCurrentToSelected(const kmo_filelist_t& list, const QString& file) override;

  const kmo_fileops_parts_t w_;
  kmo_image_service& images_;
  KMO_FileOpsTargets targets_;
  // The undo commands undo the records of copy-move and rename, which push
  // their records onto its stack: each is made with references to the others.
  KMO_UndoCommands undo_;
  KMO_CopyMoveCommands copyMove_;
  KMO_RejectCommands reject_;
  KMO_RenameCommands rename_;
  KMO_ExternalProgramCommands programs_;
  KMO_FolderTreeCommands folderTree_;
  KMO_FileOpEntries entries_;
};
