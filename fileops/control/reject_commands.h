#pragma once
// The reject, move-to-selected and undelete commands for the current file,
// the files of a list and the checked files; clearing the reject folder of
// the working folder; and files dropped onto a folder of the folder tree or
// of the favourites.
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

#include "fileops/control/fileops_parts.h"
#include "vocab/kmo_filelist.h"

class KMO_CopyMoveCommands;
class KMO_FileOpsTargets;
class KMO_RejectBoxes;
class KMO_WindowReject;
class kmo_folders_service;

class KMO_RejectCommands : public QObject {
  Q_OBJECT

 public:
  // The files go through the engine of `copyMove`; `folders` keeps the
  // recent copy and move targets of a drop.
  KMO_RejectCommands(const kmo_fileops_parts_t& parts, kmo_folders_service& folders,
                     KMO_FileOpsTargets& targets, KMO_CopyMoveCommands& copyMove);
  ~KMO_RejectCommands() override;

  // The reject folder and the selected folder, made when missing; empty,
  // after a box, when they cannot be used.
  QString makeTrashAndReturn();
  QString makeSelectedAndReturn();
  // The list forms of the commands: a non-empty single file is the one file
  // to handle, else the list, else the checked files.
  void batchDeleteFiles(const kmo_filelist_t& files, const QString& singleFile);
  void batchMoveCurrentToSelected(const kmo_filelist_t& files, const QString& singleFile);
  void batchUnDeleteFiles(const kmo_filelist_t& files, const QString& singleFile);
  // Whether the working folder is a local reject folder, and the folder
  // undelete moves its files back into (empty when it cannot).
  bool undeleteEnabled();
  QString undeleteFolderName();
  // The window's boxes and questions of these commands.
  KMO_WindowReject* rejectParts();
  // The boxes the commands show: the window's, or those a test put in
  // their place (null puts the window's back).
  KMO_RejectBoxes& boxes();
  void setBoxes(KMO_RejectBoxes* boxes);

 public slots:
  // Commands of the action table.
  void deleteCurrentFile();
  void batchDeleteFiles();
  void moveCurrentToSelected();
  void batchMoveCurrentToSelected();
  void unDeleteCurrentFile();
  void batchUnDeleteFiles();
  void clearRejected();
  // Files dropped onto a folder of the folder tree or the favourites.
  void filesDroppedToFolder(const QString& folder, const QList<QUrl>& urls);

 private:
  const kmo_fileops_parts_t w_;
  kmo_folders_service& folders_;
  KMO_FileOpsTargets& targets_;
  KMO_CopyMoveCommands& copyMove_;
  std::unique_ptr<KMO_WindowReject> parts_;
  KMO_RejectBoxes* boxes_ = nullptr;
};
