#pragma once
// The folders feature's answers to the opening road while it opens a
// folder: the folder tree's marks, watch, limits and refreshes, and what a
// folder change empties (the displayed list, the shown image, the undo
// record of another folder).
#include <QString>

#include "browse/opening/base/folder_window_port.h"
#include "folders/control/folders_shared.h"

class KMO_FolderRoad : public KMO_FolderWindowPort, private kmo_folders_parts_t {
 public:
  explicit KMO_FolderRoad(const KMO_FoldersShared& shared);

 private:
  bool initialised() const override;
  // Whether the folder tree watches the folder and its ancestors, by its drive.
  void installFolderMonitor(const QString& path) override;
  void refreshFolderInTree(const QString& path) override;
  void selectFolderInTree(const QString& path) override;
  void updateStatusBarFoldername(const QString& path) override;
  void clearUndoIfNeeded(const QString& path) override;
  void emptyDisplayedList() override;
  void clearImage() override;
  bool hasFolderTree() const override;
  Qt::KeyboardModifiers keyboardModifiers() const override;
  bool treeIndexOf(const QString& path, QString& parent) const override;
  void restrictFoldersTree(const QString& path) override;

  const KMO_FoldersShared& shared_;
};
