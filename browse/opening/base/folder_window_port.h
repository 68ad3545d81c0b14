#pragma once
// What opening a folder asks of the main window beyond what the opening
// entries prepare (KMO_OpeningWindowPort): the folder tree and its watcher,
// the bottom bar, the undo history, the displayed list and the main view.
#include <QString>
#include <Qt>

class KMO_FolderWindowPort {
 public:
  virtual ~KMO_FolderWindowPort() = default;

  // Whether the deferred initialisation of the main window has finished.
  virtual bool initialised() const = 0;
  virtual void installFolderMonitor(const QString& path) = 0;
  // Refreshes the folder in the folder tree, when there is one.
  virtual void refreshFolderInTree(const QString& path) = 0;
  virtual void selectFolderInTree(const QString& path) = 0;
  virtual void updateStatusBarFoldername(const QString& path) = 0;
  virtual void clearUndoIfNeeded(const QString& path) = 0;

  // Empties the displayed list (a delivery of nothing).
  virtual void emptyDisplayedList() = 0;
  // Clears the main view's raw processor and shows no file.
  virtual void clearImage() = 0;

  // Limiting the folder tree.
  virtual bool hasFolderTree() const = 0;
  virtual Qt::KeyboardModifiers keyboardModifiers() const = 0;
  // Whether the tree has an index for the path; `parent` receives the
  // folder of its valid parent, or stays empty.
  virtual bool treeIndexOf(const QString& path, QString& parent) const = 0;
  virtual void restrictFoldersTree(const QString& path) = 0;
};
