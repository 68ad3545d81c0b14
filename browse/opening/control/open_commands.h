#pragma once
// KMO_OpenCommands: the opening commands and folder openings of the main
// view: the Open dialog, the Open Folder command, a folder dropped on the
// views and panels, the start-up, recent and requested folders, the folder
// panel's and favourites' choices, and a list handed to the road as the
// file-name cache would deliver it. Each hands its arguments to the opening
// road; nothing happens while there is no road. Owned by the opening
// controller; GUI thread only.
#include <QObject>
#include <QString>
#include <QStringList>

#include "vocab/dual_file_info.h"
#include "vocab/rename_result.h"

class KMO_FolderOpening;
class kmo_image_service;

class KMO_OpenCommands : public QObject {
  Q_OBJECT

 public:
  // `images` holds the opening road.
  KMO_OpenCommands(const kmo_image_service& images, QObject* parent);

  // Whether a folder was dropped on the window or a file requested by its
  // path since start; the start-up then leaves the folder it would open
  // alone.
  bool folderOpenedSinceStart() const;
  void markFolderOpened() { folderOpenedSinceStart_ = true; }

 public slots:
  // The Open dialog and the Open Folder command.
  void openFile();
  void openFolder();
  // A folder dropped on the views and panels, with the option bits of its
  // drop target; the folder the program was started with, one of the
  // recent folders, one another program asks for. Each counts as a folder
  // opened since start.
  void openDroppedFolder(const QString& path, int flags);
  void openStartupFolder(const QString& path);
  void openRecentFolder(const QString& path);
  void openRequestedFolder(const QString& path);
  // Folders chosen in the folder panel and the favourites; connected to
  // nothing else, so their requests may limit the folder tree.
  void openThumbnailFolder(const QString& path);
  void openThumbnailFolderAndFile(const QString& path);
  void sameFavoriteClicked(const QString& path);
  // A list handed to the road as if the file-name cache had delivered it;
  // the empty list, which empties the shown list and the views.
  void getFileList(DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags, QString requested,
                   rename_result_t rename, QStringList selected);
  void clearFileList();
  // The dispatch stage's no-files handling: the box a folder opened on
  // request asks for, the lock released, the folders panel at start-up.
  void noRawFilesFound(const QString& folder, int mode);

 private:
  // The road's folder opening, null without a road; marks a folder opened
  // and frees the neighbour the road processed ahead.
  KMO_FolderOpening* folderOpening();
  // Frees the neighbour the road processed ahead.
  void dropPreparedNeighbour();

  const kmo_image_service& images_;
  bool folderOpenedSinceStart_ = false;
};
