/*
 * Keeps one folder view working over either of two back ends and translates between model rows and
 * folder paths. The constructor creates exactly one of `tree` and `plainModel`, and later calls
 * branch on which one is set. User input arrives as row signals from the view, becomes a path
 * through pathOf, and leaves as a signal. In the other direction, setUnsetCurrentFolder turns a
 * path into a marked row with the view's signals blocked, so that marking does not come back as a
 * request to open. A limit on the tree lives in two places, the view's root index and
 * `tree->limitFolder`.
 */
#include "folders/folders_data.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QWidget>

#include "folders/base/folder_marking.h"
#include "folders/base/platform_paths.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_filesystemunfiltered.h"
#include "folders/kmo_folders_item_delegate.h"

namespace {

// Whether the row shows in the view: every folder above it, up to the
// view's root, is expanded. The root itself counts as shown: the limited
// tree is its content.
bool rowShownInTree(const QTreeView& view, const QModelIndex& row) {
  // When the whole tree shows, the view's root is itself the invalid index, so without this test a
  // missing current row would pass for the root below.
  if (!row.isValid()) return false;
  if (row == view.rootIndex()) return true;
  // With the root at /a and the row /a/b/c, only /a/b has to be expanded. A row outside a limited
  // subtree climbs past the top to an invalid index and counts as not shown.
  for (QModelIndex up = row.parent(); up != view.rootIndex(); up = up.parent())
    if (!up.isValid() || !view.isExpanded(up)) return false;
  return true;
}

}  // namespace

// The view and the back end are given `parent`, so this object owns only the delegate.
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
  // The view emits this signal both when the current row moves, as with the arrow keys, and when a
  // click is completed, so both ways of choosing a folder end in one slot.
  connect(view, &KMO_DirView::currentItemChanged, this, &folders_data_t::viewIndexChanged);
  connect(view, &KMO_DirView::itemDCL, this, &folders_data_t::viewIndexActivated);
  connect(view, &KMO_DirView::unmountMe, this, &folders_data_t::unmountRequested);
  connect(view, &KMO_DirView::addToFavorites, this, &folders_data_t::addToFavoritesRequested);
  // The menu's request for a new root is handled here; listeners outside hear of it through
  // foldersFilteringChanged.
  connect(view, &KMO_DirView::setRootRequested, this, &folders_data_t::restrictFoldersTree);
  connect(view, &KMO_DirView::wantOpenFolderWithSubfolders, this, &folders_data_t::wantOpenWithSubfolders);
  if (tree) {
    connect(tree, &KMO_FileSystemTree::drivesUnMounted, this, &folders_data_t::drivesUnmounted);
    connect(tree, &KMO_FileSystemTree::drivesMounted, this, &folders_data_t::drivesMounted);
    connect(tree, &KMO_FileSystemTree::unmountError, this, &folders_data_t::unmountError);
    // Losing the limit folder is reported in the same form as lifting the limit: off, with an
    // empty path.
    connect(tree, &KMO_FileSystemTree::limitFolderLost, this,
            [this] { emit foldersFilteringChanged(false, QString()); });
  }
}

// Callers take an empty string to mean that the row stands for no folder.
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
  if (collapse && model) {
    // These are the top rows of the whole model, even while the view is limited to a subtree.
    // Collapsing a row does not forget which folders below it were open; they show open again once
    // the row is expanded.
    for (int row = 0; row < model->rowCount(); ++row) view->collapse(model->index(row, 0));
    // The folded tree marks no folder: the folder opened next, the same one
    // again too, is opened down to, marked and scrolled into view.
    view->clearSelection();
    const bool blocked = view->blockSignals(true);
    // setUnsetCurrentFolder skips its work when the current row already has the requested path, so
    // the current row has to go as well as the selection. NoUpdate moves the current index without
    // touching the selection.
    if (view->selectionModel()) view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    view->blockSignals(blocked);
  }
  for (const QString& top : {QStringLiteral("/"), homeRoot()}) {
    const QModelIndex index = indexOf(top);
    if (index.isValid() || !tree) view->expand(index);
  }
  view->blockSignals(false);
}

// Works in a fixed order: lift a limit that would hide the folder, leave if it is already current,
// open the chain of folders leading to it, then select, scroll and make it current.
void folders_data_t::setUnsetCurrentFolder(const QString& path, bool keepTree, bool force) {
  if (path.isEmpty() || !view->model()) return;
  // Done before the same-folder check, so a limit that excludes the folder is lifted even if its
  // row is already current.
  if (tree && !insideLimitFolder(path, tree->limitFolder)) restrictFoldersTree(QString());
  // Case is ignored: with /Photos current, a request for /photos does nothing unless forced.
  if (!force && pathOf(view->currentIndex()).compare(path, Qt::CaseInsensitive) == 0) return;
  // Without `keepTree`, a URL folds the tree and leaves no folder marked.
  if (!keepTree && looksLikeUrl(path)) {
    view->clearSelection();
    setRootFolder(true);
    return;
  }
  view->clearSelection();
  const QStringList chain = folderChain(path);
  bool complete = true;
  for (int i = 0; i < chain.size(); ++i) {
    // The last entry of the chain is expanded only with `force`. In a chain of three, the first
    // two are opened and the third keeps its state.
    if (i == chain.size() - 1 && !force) break;
    // Looked up after the previous step was expanded, not collected beforehand. A step without a
    // row ends the walk: folders opened so far stay open, but nothing is selected or scrolled to.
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
    // Adding to the selection is enough, because it was cleared above. The current index does not
    // move yet.
    view->selectionModel()->select(target, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->scrollTo(target, QAbstractItemView::EnsureVisible);
  }
  // A change of the current row makes the view emit currentItemChanged, which would go out as
  // currentFolderChanged. Only the view's own signals are blocked, so the selection model still
  // notifies the view. An invalid target leaves no current row.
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

// A row without a path is dropped, so listeners do not receive an empty folder name.
void folders_data_t::viewIndexChanged(QModelIndex idx) {
  const QString path = pathOf(idx);
  if (!path.isEmpty()) emit currentFolderChanged(path);
}

void folders_data_t::viewIndexActivated(QModelIndex idx) {
  const QString path = pathOf(idx);
  if (!path.isEmpty()) emit currentFolderActivated(path);
}

void folders_data_t::restrictFoldersTree(QString path) {
  // The plain model cannot be limited, and no signal is sent for the attempt.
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
  // The limited tree shows from its top left, whatever the whole tree's
  // scroll position was; the marked folder, when it lies inside, stays in
  // view.
  view->scrollToTop();
  // scrollToTop moves only the vertical bar.
  view->horizontalScrollBar()->setValue(0);
  const QModelIndex current = view->currentIndex();
  // scrollTo expands closed folders above its target, so a row that is folded away is left alone
  // to keep the tree as the user folded it.
  if (rowShownInTree(*view, current)) view->scrollTo(current, QAbstractItemView::EnsureVisible);
  // Sent last, when the root index, the limit and the scroll position are all settled.
  emit foldersFilteringChanged(true, path);
}

bool folders_data_t::restoreFoldersTreeLimit(const QString& path) {
  if (!tree || path.isEmpty()) return false;
  if (!tree->started) {
    // The tree reads no row before it starts (when the panel first
    // shows): the start puts the view's root at the limit folder.
    if (!QFileInfo(path).isDir()) return false;
    // No foldersFilteringChanged is sent on this path; the caller learns of the limit from the
    // return value.
    tree->limitFolder = path;
    return true;
  }
  restrictFoldersTree(path);
  // restrictFoldersTree stores the path only after finding a row for it, so this comparison tells
  // whether the limit is in force.
  return tree->limitFolder == path;
}

void folders_data_t::setCutFolderNames(bool b) {
  // Leaving early when nothing changes spares a refresh of the whole tree.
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
  // With the plain model even the view's own expand switch keeps its default.
  if (!tree) return;
  view->setExpandEnabled(o.enableExpand);
  setCutFolderNames(o.cutNames);
  tree->setMultipleParams(o.systemFiles, o.icons, o.mediaMonitoring, o.enableEdit, o.enableDrop, o.reverseSort,
                          o.naturalSort);
}

void folders_data_t::stop() {
  if (tree) tree->stop();
}
