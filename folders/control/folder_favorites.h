#pragma once
// The favourite folders: adding a folder (or the shown one) on top of the
// list under the image-processing lock, and showing or hiding the list.
// It is the port the widget-free favourites adding works through.
#include <QObject>
#include <QString>

#include "folders/base/folder_monitor_rules.h"
#include "folders/control/folders_shared.h"

class KMO_FolderFavorites : public QObject, public KMO_FavoritesAddPort, private kmo_folders_parts_t {
  Q_OBJECT

 public:
  explicit KMO_FolderFavorites(const KMO_FoldersShared& shared);

 public slots:
  // The "Window_FavoriteFolders" command.
  void favoriteFoldersOnOff();
  void addCurrentFolderToFavorites();
  void addFolderToFavorites(const QString& path);

 private:
  bool takeProcessingLock() override;
  void releaseProcessingLock() override;
  void addToFavorites(const QString& folder) override;
  void markShownFolder() override;

  const KMO_FoldersShared& shared_;
};
