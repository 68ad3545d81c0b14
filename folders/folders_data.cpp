#include "folders/folders_data.h"

#include <QDebug>
#include <QDir>
#include <QWidget>

#include "folders/base/folder_marking.h"
#include "folders/base/platform_paths.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_filesystemunfiltered.h"
#include "folders/kmo_folders_item_delegate.h"

folders_data_t::folders_data_t(bool simple, int driveQueryThreads, bool noAutoRefresh, bool extraDebug,
                               QWidget* parent)
    : QObject(parent), view(new KMO_DirView(parent)), delegate(new KMO_FoldersItemDelegate(this)) {
  setObjectName(QStringLiteral("folders_data_t"));
  view->setItemDelegate(delegate);
  view->setEditTriggers(QAbstractItemView::SelectedClicked);
  view->setTextElideMode(Qt::ElideNone);
  if (simple) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    plainModel = new KMO_FileSystemUnfiltered(parent);
    plainModel->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    plainModel->setSorting(QDir::Name);
    QT_WARNING_POP
    view->setModel(plainModel);
    qDebug() << "Created simplified folders tree backend";
  } else {
    tree = new KMO_FileSystemTree(driveQueryThreads, noAutoRefresh, extraDebug, parent);
    tree->installView(view);
    qDebug() << "Created full-featured folders tree backend";
  }
  connect(view, &KMO_DirView::currentItemChanged, this, &folders_data_t::viewIndexChanged);
  connect(view, &KMO_DirView::itemDCL, this, &folders_data_t::viewIndexActivated);
  connect(view, &KMO_DirView::unmountMe, this, &folders_data_t::unmountRequested);
  connect(view, &KMO_DirView::addToFavorites, this, &folders_data_t::addToFavoritesRequested);
  connect(view, &KMO_DirView::setRootRequested, this, &folders_data_t::restrictFoldersTree);
  connect(view, &KMO_DirView::wantOpenFolderWithSubfolders, this, &folders_data_t::wantOpenWithSubfolders);
  if (tree) {
    connect(tree, &KMO_FileSystemTree::drivesUnMounted, this, &folders_data_t::drivesUnmounted);
    connect(tree, &KMO_FileSystemTree::drivesMounted, this, &folders_data_t::drivesMounted);
    connect(tree, &KMO_FileSystemTree::unmountError, this, &folders_data_t::unmountError);
  }
}

QString folders_data_t::pathOf(const QModelIndex& index) const {
  if (tree) return tree->filePath(index);
  if (plainModel) return plainModel->filePath(index);
  return QString();
}

QModelIndex folders_data_t::indexOf(const QString& path) const {
  if (tree) return tree->fileIndex(path);
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  if (plainModel) return plainModel->index(path, 0);
  QT_WARNING_POP
  return QModelIndex();
}

void folders_data_t::setRootFolder(bool collapse) {
  QAbstractItemModel* model = view->model();
  if (collapse && model)
    for (int row = 0; row < model->rowCount(); ++row) view->collapse(model->index(row, 0));
  for (const QString& top : {QStringLiteral("/"), homeRoot()}) {
    const QModelIndex index = indexOf(top);
    if (index.isValid() || !tree) view->expand(index);
  }
  view->blockSignals(false);
}

void folders_data_t::setUnsetCurrentFolder(const QString& path, bool keepTree, bool force) {
  if (path.isEmpty() || !view->model()) return;
  if (tree && !insideLimitFolder(path, tree->limitFolder)) restrictFoldersTree(QString());
  if (!force && pathOf(view->currentIndex()).compare(path, Qt::CaseInsensitive) == 0) return;
  if (!keepTree && looksLikeUrl(path)) {
    view->clearSelection();
    setRootFolder(true);
    return;
  }
  view->clearSelection();
  const QStringList chain = folderChain(path);
  bool complete = true;
  for (int i = 0; i < chain.size(); ++i) {
    if (i == chain.size() - 1 && !force) break;
    const QModelIndex step = indexOf(chain.at(i));
    if (!step.isValid()) {
      complete = false;
      break;
    }
    view->expand(step);
    view->resizeColumnToContents(0);
  }
  const QModelIndex target = indexOf(path);
  if (complete && target.isValid()) {
    view->selectionModel()->select(target, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->scrollTo(target, QAbstractItemView::EnsureVisible);
  }
  const bool blocked = view->blockSignals(true);
  view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
  view->blockSignals(blocked);
}

void folders_data_t::expandFolder(const QString& path, bool expand) {
  const QModelIndex index = indexOf(path);
  if (tree && !index.isValid()) return;
  view->setExpanded(index, expand);
}

void folders_data_t::rescrollCurrent() {
  if (!view->model()) return;
  const QModelIndex current = view->currentIndex();
  if (current.isValid()) view->scrollTo(current, QAbstractItemView::EnsureVisible);
}

void folders_data_t::viewIndexChanged(QModelIndex idx) {
  const QString path = pathOf(idx);
  if (!path.isEmpty()) emit currentFolderChanged(path);
}

void folders_data_t::viewIndexActivated(QModelIndex idx) {
  const QString path = pathOf(idx);
  if (!path.isEmpty()) emit currentFolderActivated(path);
}

void folders_data_t::restrictFoldersTree(QString path) {
  if (!tree) return;
  if (path.isEmpty()) {
    view->setRootIndex(QModelIndex());
    tree->limitFolder.clear();
    emit foldersFilteringChanged(false, QString());
    return;
  }
  const QModelIndex index = tree->fileIndex(path);
  if (!index.isValid()) {
    emit foldersFilteringChanged(false, QString());
    return;
  }
  view->setRootIndex(index);
  tree->limitFolder = path;
  emit foldersFilteringChanged(true, path);
}

void folders_data_t::setCutFolderNames(bool b) {
  if (delegate->shortenNames == b) return;
  delegate->shortenNames = b;
  // Every name is laid out again.
  refreshFolders();
}

void folders_data_t::refreshFolders() {
  if (tree) {
    tree->refreshAll();
  } else if (plainModel) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    plainModel->refresh();
    QT_WARNING_POP
  }
}

void folders_data_t::applyOptions(const folder_panel_options_t& o) {
  if (!tree) return;
  view->setExpandEnabled(o.enableExpand);
  setCutFolderNames(o.cutNames);
  tree->setMultipleParams(o.systemFiles, o.icons, o.mediaMonitoring, o.enableEdit, o.enableDrop, o.reverseSort,
                          o.naturalSort);
}

void folders_data_t::stop() {
  if (tree) tree->stop();
}
