#pragma once
// The copy and move commands: to the recent target folder, to a folder
// chosen in the folder dialog and to a subfolder of the current folder, for
// the current file and for the checked files; the copy and move engine over
// the window, its summary box, the undo of copies and moves, and the
// companion extensions that go with a file.
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "fileops/control/fileops_parts.h"
#include "vocab/kmo_filelist.h"

class KMO_FileOpsTargets;
class KMO_UndoCommands;
class KMO_WindowCopyMove;
class kmo_folders_service;
class kmo_image_service;
struct KMO_Undo_record;

class KMO_CopyMoveCommands : public QObject {
  Q_OBJECT

 public:
  // `images` holds the opening road and pages on after a move; `folders`
  // keeps the recent copy and move targets; finished operations go onto
  // the stack of `undo`.
  KMO_CopyMoveCommands(const kmo_fileops_parts_t& parts, kmo_image_service& images,
                       kmo_folders_service& folders, KMO_FileOpsTargets& targets, KMO_UndoCommands& undo);
  ~KMO_CopyMoveCommands() override;

  // Copies or moves the target files as groups into `destination`; `mode`
  // is the operation word: 1 move, 2 reject, 4 no move confirmation.
  void copyOrMoveFilesTo(const kmo_filelist_t& files, const QString& destination, const QString& singleFile,
                         unsigned mode);
  // The information box after a copy, move, reject or rename, as the
  // preference "SummaryFileOperations" asks.
  void fileOpSummary(const KMO_Undo_record& record, bool progressShown);
  // The list forms of the commands; a non-empty single file is the one file
  // to handle, else the list, else the checked files.
  void copyFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination,
                                const QString& singleFile);
  void moveFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination,
                                const QString& singleFile);
  void copyFilesBatchSelectFolder(const kmo_filelist_t& files, const QString& singleFile);
  void moveFilesBatchSelectFolder(const kmo_filelist_t& files, const QString& singleFile);
  void copyFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile);
  void moveFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile);
  // Asks for a subfolder of the current folder, makes it when needed and
  // answers its path; empty when nothing can be used.
  QString makeSubfolderForCopyMove(const QString& verb, int count, const QString& shownFile,
                                   const QString& folderHint);
  // The folder dialog of the select-folder commands; empty when cancelled.
  QString selectFolderForCopyMove(const QString& title, const QString& lastTarget,
                                  const QString& currentFolder);
  // Undoing a copy and a move or reject: true when the record is done with.
  bool undoCopy(const KMO_Undo_record& record);
  bool undoMove(const KMO_Undo_record& record, bool rejected);
  // The companion files' extensions by the main file's extension, as the
  // preferences' text lists them.
  void setCopyMoveExtensions(const QString& text);
  const QMap<QString, QStringList>& copyMoveExtensions() const { return copyMoveExtensions_; }
  // The questions, boxes, progress dialog and folder dialog of the copy and
  // move commands and their undo, over function objects tests replace.
  KMO_WindowCopyMove* copyMoveParts();

 public slots:
  // Commands of the action table; the recent-target forms take the folder
  // from the action that sent them.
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

 private:
  void selectFolderSingle(bool move);
  void selectFolderBatch(bool move, const kmo_filelist_t& files, const QString& singleFile);
  void subfolderSingle(bool move);
  void subfolderBatch(bool move, const kmo_filelist_t& files, const QString& singleFile);
  void rememberSubfolder(const QString& folder, bool move);

  const kmo_fileops_parts_t w_;
  kmo_image_service& images_;
  kmo_folders_service& folders_;
  KMO_FileOpsTargets& targets_;
  KMO_UndoCommands& undo_;
  QMap<QString, QStringList> copyMoveExtensions_;
  std::unique_ptr<KMO_WindowCopyMove> parts_;
};
