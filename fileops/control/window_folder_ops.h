#pragma once
// The main window's side of removing and renaming folders of the folder
// tree: every port answered from the window's parts.
#include "fileops/control/fileops_parts.h"
#include "fileops/folder_rename_remove.h"

class KMO_FileSystemTree;
class kmo_folders_service;
class kmo_image_service;

class KMO_WindowFolderOps : public KMO_FolderOpsPort {
 public:
  KMO_WindowFolderOps(const kmo_fileops_parts_t& window, kmo_folders_service& folders,
                      kmo_image_service& images)
      : w(window), folders_(folders), images_(images) {}

  KMO_FolderOps ops{*this};

  bool hasTree() override;
  int intPref(const pref_key_t& key) override;
  QString pathOf(const QModelIndex& index) override;
  QStringList clearTreeWatches(const QString& folder) override;
  void addTreeWatches(const QStringList& paths) override;
  QStringList windowWatches() override;
  void removeWindowWatches(const QStringList& paths) override;
  bool removeFolder(const QModelIndex& index) override;
  bool retryRename(const QModelIndex& index, const QVariant& value, int role) override;
  void pauseAllCaches() override;
  void resumeAllCaches() override;
  int processingThreads() override;
  void processEvents(int ms) override;
  qint64 nowMs() override;
  void showBox(box_icon_t icon, const QString& title, const QString& text) override;
  QStringList& recentFolders() override;
  QStringList& recentFiles() override;
  QStringList storedList(const QString& key) override;
  void storeList(const QString& key, const QStringList& list) override;
  QStringList favorites() override;
  void setFavorites(const QStringList& list) override;
  void listsChanged() override;
  void clearCacheForVolume(const QString& folder) override;
  void decoderFolderRenamed(const QString& oldPath, const QString& newPath) override;
  QString currentFile() override;
  QString currentFolder() override;
  QString listFolder() override;
  void setOpenPaths(const QString& file, const QString& folder, const QString& listFolder) override;
  void thumbListFolderRenamed(const QString& oldPath, const QString& newPath) override;
  void fileNameCacheFolderRenamed(const QString& oldPath, const QString& newPath, const QString& working) override;

 private:
  KMO_FileSystemTree* tree() const;
  const kmo_fileops_parts_t w;
  kmo_folders_service& folders_;
  // The opening road, whose record holds the open paths.
  kmo_image_service& images_;
};
