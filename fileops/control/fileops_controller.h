#pragma once
// The file operations: renaming, copying and moving files, rejecting them to
// the reject folder and clearing it, undeleting, files dropped onto folders,
// external programs and the file manager, renaming and removing folders of
// the folder tree, and undoing the newest operation. The controller answers
// these commands of the action table and of the file context menu, keeps
// the undo stack and sets the file-operation entries of the menus.
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

#include "fileops/control/fileops_parts.h"
#include "services/kmo_file_ops_service.h"
#include "vocab/kmo_filelist.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/rename_result.h"
#include "widgets/base/file_ops_menu_port.h"

class KMO_FavoriteFoldersView;
class kmo_file_list_service;
class kmo_folders_service;
class kmo_image_service;
class KMO_UndoStack;
class KMO_WindowCopyMove;
class KMO_WindowExternalPrograms;
class KMO_WindowFolderOps;
class KMO_WindowReject;
class KMO_WindowRename;
class QAction;
class folders_data_t;
struct kmo_batch_state_t;
class kmo_culling_service;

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

  // Connects the folder tree's and the favourites' requests (drops, folder
  // removal and renaming, reveal, refresh) to this controller.
  void connectFolderPanel(const folders_data_t& folders, KMO_FavoriteFoldersView* favorites);

  // ---- Batch targets (fileops_controller.cpp) ----
  // Whether a command meant for the current file acts on the checked files;
  // `count` receives how many files that batch holds.
  bool multipleFileAction(int* count = nullptr) override;
  // The files of that batch.
  kmo_filelist_t selectedFileSetAndList() override;
  // Refreshes the folder tree down to a folder a command has filled, when
  // the preferences ask for it.
  void refreshTreeToFolder(const QString& folder);
  // The folder the reject, selected, undelete and clearing commands work
  // against: the current file's folder, else the folder open in the
  // thumbnail list; empty when neither is known.
  QString fileOpsWorkingFolder() override;
  // The target of a single-file command: the current file, or in the grid
  // without raw reading the active thumbnail; empty for none.
  QString fileOpsSingleTarget() override;
  void clearUndoneRecord() override;

  // ---- The undo stack (fileops_controller_undo.cpp) ----
  // Pushes a finished operation's record, keeps the undo action's text and
  // state, restores the check marks and the current file after an undone
  // copy or move, and empties the stack when another folder is opened.
  void storeUndo(const KMO_Undo_record& record) override;
  void setUndoTitles(int count, const KMO_Undo_record& record);
  void restoreUndoSelectionActive(const KMO_Undo_record& record);
  void clearUndoIfNeeded(const QString& folder) override;
  void setCopyMoveExtensions(const QString& text) override;
  // The companion files' extensions by the main file's extension.
  const QMap<QString, QStringList>& copyMoveExtensions() const { return copyMoveExtensions_; }
  // Empties the stack and the kept record and disables the undo action.
  void clearUndoStack() override;
  // The stack with the record kept for an undone copy or move.
  KMO_UndoStack& undoStack();

  // ---- Copy and move (fileops_controller_copy_move.cpp) ----
  // Copies or moves the target files as groups into `destination`; `mode`
  // is the operation word: 1 move, 2 reject, 4 no move confirmation.
  void copyOrMoveFilesTo(const kmo_filelist_t& files, const QString& destination, const QString& singleFile,
                         unsigned mode);
  // The information box after a copy, move, reject or rename, as the
  // preference "SummaryFileOperations" asks.
  void fileOpSummary(const KMO_Undo_record& record, bool progressShown);
  // The batch forms of the copy and move commands; a non-empty single file
  // is the one file to handle, else the list, else the checked files.
  void copyFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination,
                                const QString& singleFile) override;
  void moveFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination,
                                const QString& singleFile) override;
  void copyFilesBatchSelectFolder(const kmo_filelist_t& files, const QString& singleFile) override;
  void moveFilesBatchSelectFolder(const kmo_filelist_t& files, const QString& singleFile) override;
  void copyFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile) override;
  void moveFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile) override;
  // Asks for a subfolder of the current folder, makes it when needed and
  // answers its path; empty when nothing can be used.
  QString makeSubfolderForCopyMove(const QString& verb, int count, const QString& shownFile,
                                   const QString& folderHint);
  // The folder dialog of the select-folder commands; empty when cancelled.
  QString selectFolderForCopyMove(const QString& title, const QString& lastTarget, const QString& currentFolder);
  // Undoing a copy and a move or reject: true when the record is done with.
  bool undoCopy(const KMO_Undo_record& record);
  bool undoMove(const KMO_Undo_record& record, bool rejected);
  // The questions, boxes, progress dialog and folder dialog of the copy and
  // move commands and their undo, over function objects tests replace.
  KMO_WindowCopyMove* copyMoveParts();

  // ---- Reject, selected folder, undelete, clearing, drops (fileops_controller_reject.cpp) ----
  // The reject folder and the selected folder, made when missing; empty,
  // after a box, when they cannot be used.
  QString makeTrashAndReturn();
  QString makeSelectedAndReturn();
  // The list forms of the commands: a non-empty single file is the one file
  // to handle, else the list, else the checked files.
  void batchDeleteFiles(const kmo_filelist_t& files, const QString& singleFile) override;
  void batchMoveCurrentToSelected(const kmo_filelist_t& files, const QString& singleFile) override;
  void batchUnDeleteFiles(const kmo_filelist_t& files, const QString& singleFile) override;
  // Whether the working folder is a local reject folder, and the folder
  // undelete moves its files back into (empty when it cannot).
  bool undeleteEnabled() override;
  QString undeleteFolderName();
  // The boxes and questions of these commands, over function objects tests
  // replace.
  KMO_WindowReject* rejectParts();

  // ---- Renaming files (fileops_controller_rename.cpp) ----
  // The rename command for one file (a non-empty path), the files of a
  // list, or the checked files; the sources of thumbnail-list rows; the
  // engine run, whose counter advances; the undo of a rename record, true
  // when it is done with.
  void batchRenameFiles(const kmo_filelist_t& files, const QString& path) override;
  bool resolveRenameSource(const QList<int>& rows, QString& folder, QList<rename_source_t>& sources);
  rename_result_t renameFilesInternal(const QList<rename_source_t>& sources, rename_ruleset_t& rules,
                                      const QString& folder, KMO_Undo_Flags undoFlags);
  bool undoRename(const KMO_Undo_record& record);
  // The list, dialog, boxes and hand-over of renaming.
  KMO_WindowRename* renameParts();

  // ---- Folders of the folder tree (fileops_controller_rename.cpp) ----
  // After a folder removal, and after a failed rename retry.
  void folderRemoved(const QString& folder);
  void folderRenameError(const QString& oldPath, bool stillProcessing);
  KMO_WindowFolderOps& folderOps();

  // ---- External programs and the file manager (fileops_controller_programs.cpp) ----
  // Starts a slot's program with one file or a list of files: the slot is
  // the one whose run action is `senderAction`; an empty list means the
  // checked files, an empty `fileName` the current file.
  void runExternalProgramGeneric(const kmo_filelist_t& fileList, bool batchActions, bool multipleFiles);
  void runExternalProgramGeneric(const kmo_filelist_t& fileList, bool batchActions, bool multipleFiles,
                                 QAction* senderAction, const QString& fileName);
  // The context menu's form: the slot's run action named by its id.
  void runExternalProgramGeneric(const kmo_filelist_t& fileList, bool batchActions, bool multipleFiles,
                                 const QString& actionId, const QString& fileName) override;
  // The missing-programs check; `fromPreferences` after the preferences
  // dialog has closed.
  void checkExternalProgramsPresenceEx(bool fromPreferences) override;
  // Shows a folder, or a file in its folder, in the desktop's file manager.
  void openFileInFileManager(const QString& path) override;
  // The boxes and the table dialog's run of these commands.
  KMO_WindowExternalPrograms* externalProgramParts();
  // The table dialog's run of the rescan, as the boxes hold it now.
  std::function<int(KMO_ExternalProgsDialog& dialog)> externalProgramsDialogRun() override;

  // ---- The file-operation entries of the menus (fileops_controller_actions.cpp) ----
  // For the current file or for the targeted files. `opts` is a
  // KMO_MenuMultiplexorOpts: 1 the current file changed, 2 the checked files
  // changed; `flags` bit 1 says that bit 2 states whether XMP is blocked.
  void fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count, unsigned flags) override;
  void _setFileOpActions(const QString& path, bool noFile, bool xmpBlocked);
  void _selectionChangedCommonKeys(int count);

 public slots:
  // Commands of the action table. The action's sender tells apart the ids
  // that share a slot.
  void renameCurrentFile();
  void openInFileManager();
  void runExternalProgram();
  void moveCurrentToSelected();
  void deleteCurrentFile();
  void unDeleteCurrentFile();
  void clearRejected();
  void batchRenameFiles() override;
  void runBatchExternalProgram();
  void batchMoveCurrentToSelected() override;
  void batchDeleteFiles() override;
  void batchUnDeleteFiles() override;
  void openScriptsFolder();
  void copyFileSameFolder();
  void copyFileSelectFolder();
  void copyFileSubFolder();
  void moveFileSameFolder();
  void moveFileSelectFolder();
  void moveFileSubFolder();
  void copyFilesBatchSameFolder();
  void copyFilesBatchSelectFolder();
  void copyFilesBatchSubFolder();
  void moveFilesBatchSameFolder();
  void moveFilesBatchSelectFolder();
  void moveFilesBatchSubFolder();
  // Undoes the newest record of the undo stack, opening its folder first
  // when another one is shown.
  void undoLastOp();

  // Requests of the folder tree and the favourites.
  void filesDroppedToFolder(const QString& folder, const QList<QUrl>& urls);
  void wantRemoveFolder(const QModelIndex& index);
  void folderRenamed(const QString& oldPath, const QString& newPath);
  void wantRenameFolder(const QModelIndex& index, const QVariant& value, int role, const QString& oldName);
  void wantRevealFolder(const QModelIndex& index);
  void wantRefreshFolder(const QModelIndex& index) override;

  // Has the file-name cache read the current folder again.
  void forceRefreshCurrentFolder();
  // The search for external programs and the check that they still exist,
  // queued by the start-up.
  void checkForExternalPrograms();
  void checkExternalProgramsPresence();

  kmo_image_service& images() { return images_; }
  kmo_folders_service& folders() { return folders_; }

 private:
  kmo_batch_state_t batchState();

  const kmo_fileops_parts_t w_;
  kmo_image_service& images_;
  kmo_folders_service& folders_;
  kmo_culling_service& culling_;
  kmo_file_list_service& fileList_;
  QMap<QString, QStringList> copyMoveExtensions_;
  std::unique_ptr<KMO_UndoStack> undoStack_;
  std::unique_ptr<KMO_WindowCopyMove> copyMoveParts_;
  std::unique_ptr<KMO_WindowReject> rejectParts_;
  std::unique_ptr<KMO_WindowRename> renameParts_;
  std::unique_ptr<KMO_WindowFolderOps> folderOps_;
  std::unique_ptr<KMO_WindowExternalPrograms> externalProgramParts_;
};
