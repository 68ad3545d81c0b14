#pragma once
// What opening a folder asks of the main window: the browse modes, the
// caches, the window, the folder tree and favourites, the thumbnail views,
// the main view's processor and the folder dialog.
#include <QString>
#include <Qt>

class KMO_FolderWindowPort {
 public:
  virtual ~KMO_FolderWindowPort() = default;

  // Whether the deferred initialisation of the main window has finished.
  virtual bool initialised() const = 0;
  // In a special browse mode: may it be left for `path`?
  virtual bool allowSwitchToNormalMode(const QString& path, bool subfolderLike) = 0;
  virtual void turnHotfolderOff() = 0;
  virtual void turnSlideshowOff() = 0;
  virtual void setCurrentFolder(const QString& path) = 0;
  virtual void setMDFetcherThreads(const QString& path) = 0;
  virtual void startAllCaches() = 0;

  virtual bool fullscreenChecked() const = 0;
  virtual void raiseWindow() = 0;
  virtual bool gridShown() const = 0;
  virtual void switchGrid(bool on, bool keep) = 0;

  virtual void installFolderMonitor(const QString& path) = 0;
  // The process's current directory follows the opened folder.
  virtual void followOpenedFolder(const QString& path) = 0;
  // Refreshes the folder in the folder tree, when there is one.
  virtual void refreshFolderInTree(const QString& path) = 0;
  virtual void selectFolderInTree(const QString& path) = 0;
  virtual void favoritesFolderChanged(const QString& path) = 0;
  virtual void updateStatusBarFoldername(const QString& path) = 0;
  virtual void clearUndoIfNeeded(const QString& path) = 0;

  // Empties the thumbnail views' request queue.
  virtual void clearThumbRequests() = 0;
  virtual void pauseThumbnailFetcher() = 0;
  // Empties the displayed list (a delivery of nothing).
  virtual void emptyDisplayedList() = 0;
  // Clears the main view's raw processor and shows no file.
  virtual void clearImage() = 0;

  // A modal warning box with one OK button.
  virtual void showWarning(const QString& title, const QString& text) = 0;
  // The folder dialog: the chosen folder, or empty.
  virtual QString askFolder(const QString& caption, const QString& start) = 0;

  // Limiting the folder tree.
  virtual bool hasFolderTree() const = 0;
  // The object name of the sender of the signal being handled.
  virtual QString senderName() const = 0;
  virtual Qt::KeyboardModifiers keyboardModifiers() const = 0;
  // Whether the tree has an index for the path; `parent` receives the
  // folder of its valid parent, or stays empty.
  virtual bool treeIndexOf(const QString& path, QString& parent) const = 0;
  virtual void restrictFoldersTree(const QString& path) = 0;
};
