#pragma once
// The requests of the folder tree and the favourites: files dropped onto a
// folder, removing, renaming, revealing and refreshing a folder.
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

#include "fileops/control/fileops_parts.h"

class KMO_ExternalProgramCommands;
class KMO_FavoriteFoldersView;
class KMO_RejectCommands;
class KMO_WindowFolderOps;
class folders_data_t;
class kmo_folders_service;
class kmo_image_service;

class KMO_FolderTreeCommands : public QObject {
  Q_OBJECT

 public:
  // `folders` and `images` answer the folder operations; drops go to
  // `reject`, reveals to the file manager of `programs`.
  KMO_FolderTreeCommands(const kmo_fileops_parts_t& parts, kmo_folders_service& folders,
                         kmo_image_service& images, KMO_RejectCommands& reject,
                         KMO_ExternalProgramCommands& programs);
  ~KMO_FolderTreeCommands() override;

  // Connects the folder tree's and the favourites' requests to these
  // commands.
  void connectFolderPanel(const folders_data_t& folders, KMO_FavoriteFoldersView* favorites);
  // After a folder removal, and after a failed rename retry.
  void folderRemoved(const QString& folder);
  void folderRenameError(const QString& oldPath, bool stillProcessing);
  KMO_WindowFolderOps& folderOps();

 public slots:
  void wantRemoveFolder(const QModelIndex& index);
  void folderRenamed(const QString& oldPath, const QString& newPath);
  void wantRenameFolder(const QModelIndex& index, const QVariant& value, int role, const QString& oldName);
  void wantRevealFolder(const QModelIndex& index);
  void wantRefreshFolder(const QModelIndex& index);

 private:
  const kmo_fileops_parts_t w_;
  kmo_folders_service& folders_;
  kmo_image_service& images_;
  KMO_RejectCommands& reject_;
  KMO_ExternalProgramCommands& programs_;
  std::unique_ptr<KMO_WindowFolderOps> folderOps_;
};
