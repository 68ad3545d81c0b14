#pragma once
// Removing and renaming folders of the folder tree for the main window:
// the folder is taken out of both file-system watchers first; a rename is
// retried after background reading has paused and drained; afterwards the
// stored folder lists, the caches and the open paths follow.
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "vocab/pref_key_t.h"

// What the folder commands need of the window.
class KMO_FolderOpsPort {
 public:
  virtual ~KMO_FolderOpsPort() = default;
  virtual bool hasTree() = 0;
  virtual int intPref(const pref_key_t& key) = 0;
  virtual QString pathOf(const QModelIndex& index) = 0;
  // The tree's own watcher drops its watches in the folder (when the tree
  // runs and has one) and answers them.
  virtual QStringList clearTreeWatches(const QString& folder) = 0;
  virtual void addTreeWatches(const QStringList& paths) = 0;
  // The window's watcher: its folders followed by its files.
  virtual QStringList windowWatches() = 0;
  virtual void removeWindowWatches(const QStringList& paths) = 0;
  virtual bool removeFolder(const QModelIndex& index) = 0;
  // Applies the edit to the tree's source model without the tree's own
  // rename signals; false when it fails or there is no source model.
  virtual bool retryRename(const QModelIndex& index, const QVariant& value, int role) = 0;
  virtual void pauseAllCaches() = 0;
  virtual void resumeAllCaches() = 0;
  virtual int processingThreads() = 0;
  virtual void processEvents(int ms) = 0;
  virtual qint64 nowMs() = 0;
  enum box_icon_t { Warning, Critical };
  virtual void showBox(box_icon_t icon, const QString& title, const QString& text) = 0;

  // Stored folder lists.
  virtual QStringList& recentFolders() = 0;
  virtual QStringList& recentFiles() = 0;
  virtual QStringList storedList(const QString& key) = 0;
  virtual void storeList(const QString& key, const QStringList& list) = 0;
  virtual QStringList favorites() = 0;
  virtual void setFavorites(const QStringList& list) = 0;
  // Marks the working folder in the favourites and rebuilds the recent
  // menus and the copy and move target rows.
  virtual void listsChanged() = 0;

  // Caches and the open paths.
  virtual void clearCacheForVolume(const QString& folder) = 0;
  virtual void decoderFolderRenamed(const QString& oldPath, const QString& newPath) = 0;
  virtual QString currentFile() = 0;
  virtual QString currentFolder() = 0;
  virtual QString listFolder() = 0;
  virtual void setOpenPaths(const QString& file, const QString& folder, const QString& listFolder) = 0;
  virtual void thumbListFolderRenamed(const QString& oldPath, const QString& newPath) = 0;
  virtual void fileNameCacheFolderRenamed(const QString& oldPath, const QString& newPath, const QString& working) = 0;
};

// The number of seconds the rename waits for the processing threads.
inline constexpr int kFolderRenameWaitSeconds = 3;

class KMO_FolderOps {
 public:
  explicit KMO_FolderOps(KMO_FolderOpsPort& port) : port_(port) {}

  void wantRemoveFolder(const QModelIndex& index);
  void folderRemoved(const QString& folder);
  // The second stage of a rename, after the tree's own attempt failed.
  // False when the folder keeps its name.
  bool wantRenameFolder(const QModelIndex& index, const QVariant& value, int role, const QString& oldPath);
  void folderRenamed(const QString& oldPath, const QString& newPath);
  void folderRenameError(const QString& oldPath, bool stillProcessing);

 private:
  // Drops the folder's watches from the window's watcher.
  void dropWindowWatches(const QString& folder);
  template <class Edit>
  void editLists(Edit edit);

  KMO_FolderOpsPort& port_;
};
