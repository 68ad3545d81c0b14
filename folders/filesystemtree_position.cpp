// The view's place across rebuilds, renaming and removing folders in place,
// and the stored folder lists after a rename or a removal.
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTreeView>

#include "folders/base/cleanup_folder_list.h"
#include "folders/base/rewrite_folder_list.h"
#include "folders/kmo_filesystemmodel.h"
#include "folders/kmo_filesystemtree.h"

QStringList iterateItem(const QModelIndex& parent, KMO_FileSystemTree* tree, QTreeView* view) {
  QStringList expanded;
  const int rows = tree->rowCount(parent);
  for (int row = 0; row < rows; ++row) {
    const QModelIndex index = tree->index(row, 0, parent);
    if (!view->isExpanded(index)) continue;
    expanded << tree->filePath(index);
    expanded << iterateItem(index, tree, view);
  }
  return expanded;
}

QStringList KMO_FileSystemTree::savePos() {
  if (!view || !sourceFsModel) return {};
  QItemSelectionModel* selection = view->selectionModel();
  const QModelIndexList selected = selection ? selection->selectedIndexes() : QModelIndexList();
  QStringList position;
  position << filePath(selected.isEmpty() ? view->currentIndex() : selected.first());
  position << QString::number(view->verticalScrollBar()->value());
  position << iterateItem(view->rootIndex(), this, view);
  if (selection) selection->clearSelection();
  return position;
}

// A rebuilt model resets the view's root, which the limit folder set: the
// limited tree comes back, or, when the folder has gone with its volume or
// from the disk, the whole tree shows and the limit is lifted. True then.
bool KMO_FileSystemTree::restoreLimitRoot() {
  if (limitFolder.isEmpty() || !started || !sourceFsModel) return false;
  const QModelIndex root = fileIndex(limitFolder);
  if (root.isValid()) {
    if (view->rootIndex() != root) view->setRootIndex(root);
    return false;
  }
  view->setRootIndex(QModelIndex());
  limitFolder.clear();
  return true;
}

void KMO_FileSystemTree::restorePos(const QStringList& position) {
  if (!view) return;
  view->blockSignals(true);
  const bool limitLost = restoreLimitRoot();
  if (sourceFsModel && !position.isEmpty()) {
    const QString selected = position.first();
    if (position.size() >= 2) {
      const int scroll = position.at(1).toInt();
      for (int i = 2; i < position.size(); ++i) {
        const QModelIndex folder = fileIndex(position.at(i));
        if (folder.isValid()) view->expand(folder);
      }
      // The view lays its rows out late; the scroll range must be known first.
      view->doItemsLayout();
      if (scroll >= 0) view->verticalScrollBar()->setValue(scroll);
    }
    if (view->selectionModel()) view->selectionModel()->clearSelection();
    const QModelIndex folder = selected.isEmpty() ? QModelIndex() : fileIndex(selected);
    if (folder.isValid()) {
      view->selectionModel()->select(folder, QItemSelectionModel::Select | QItemSelectionModel::Rows);
      view->scrollTo(folder, QAbstractItemView::EnsureVisible);
      view->setCurrentIndex(folder);
      view->resizeColumnToContents(0);
    }
  }
  view->blockSignals(false);
  if (limitLost) emit limitFolderLost();
}

bool KMO_FileSystemTree::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!sourceFsModel) return false;
  const QString oldPath = sourceFsModel->filePath(mapToSource(index));
  if (oldPath.isEmpty()) return false;
  if (QAbstractProxyModel::setData(index, value, role)) {
    emit folderRenamed(oldPath, sourceFsModel->filePath(mapToSource(index)));
    emit dataChanged(index, index);
    return true;
  }
  emit wantRenameFolder(index, value, role, oldPath);
  return false;
}

bool KMO_FileSystemTree::rmdir(const QModelIndex& index) {
  return sourceFsModel ? sourceFsModel->rmdir(mapToSource(index)) : false;
}

QStringList KMO_FileSystemTree::rewriteFolderList(const QStringList& list, const QString& oldPath,
                                                  const QString& newPath) {
  return ::rewriteFolderList(list, oldPath, newPath);
}

QStringList KMO_FileSystemTree::cleanupFolderList(const QStringList& list, const QString& folder,
                                                  QStringList* removed) {
  return ::cleanupFolderList(list, folder, removed);
}
