/*
 * Turns mouse, keyboard, menu and drag input into signals that carry a row or a folder path;
 * creating and renaming folders are the commands it starts on the model itself. The mouse handlers
 * share `pressIndex` and `doubleClickIndex`, which one event sets and a later release consumes.
 * Two signals matter most to listeners: currentItemChanged for a chosen folder and itemDCL for an
 * activated one, with clicks and keyboard activation translated into them. The menu and drops need
 * the full folder tree as the model; with another model the menu has no entries and drags are
 * refused.
 */
#include "folders/kmo_dirview.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "folders/base/folder_marking.h"
#include "folders/kmo_filesystemmodel.h"
#include "folders/kmo_filesystemtree.h"

namespace {

// New folders are named so that they sort first and stand out until the
// user names them.
constexpr int kNewFolderCandidates = 10000;

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

KMO_DirView::KMO_DirView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("KMO_DirView"));
  setAttribute(Qt::WA_MacShowFocusRect, false);
  setFocusPolicy(Qt::ClickFocus);
  header()->hide();
  header()->setSectionResizeMode(QHeaderView::Stretch);
  setCursor(Qt::ArrowCursor);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  viewport()->setAcceptDrops(true);
  setAutoScroll(true);
  // The view accepts drops but starts no drags of its own.
  setDragDropMode(QAbstractItemView::DropOnly);
  setDropIndicatorShown(false);
  setIconSize(QSize(100, 100));
  // Activation from the keyboard joins the mouse's double click in itemDCL.
  connect(this, &QAbstractItemView::activated, this, &KMO_DirView::translateActivated);
  // The press makes its row current with signals blocked, so this translation is what announces a
  // clicked folder.
  connect(this, &KMO_DirView::itemCLK, this, &KMO_DirView::translateClicked);
}

void KMO_DirView::setModel(QAbstractItemModel* model) {
  QTreeView::setModel(model);
  // Must follow the base call, because the header has no sections to hide until a model is set.
  for (int column = 1; column <= 3; ++column) hideColumn(column);
}

void KMO_DirView::keyboardSearch(const QString&) {}  // letters are the program's shortcuts, not a type-ahead search

// Null when there is no model or the model is the plain one, so callers have to test the result.
KMO_FileSystemTree* KMO_DirView::folderTree() const { return qobject_cast<KMO_FileSystemTree*>(model()); }

bool KMO_DirView::edit(const QModelIndex& idx, QAbstractItemView::EditTrigger trigger, QEvent* event) {
  // The one-argument edit() used by mkSubfolder and renameFolder also passes through here, so a
  // read-only row opens no editor from there either. An invalid index has no model and is refused
  // first.
  if (!idx.model() || !(idx.model()->flags(idx) & Qt::ItemIsEditable)) return false;
  return QTreeView::edit(idx, trigger, event);
}

void KMO_DirView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // Moving to no row is not announced. Code that wants to move the current row quietly blocks the
  // view's signals around the change.
  if (current.isValid() && current != previous) emit currentItemChanged(current);
  QTreeView::currentChanged(current, previous);
}

void KMO_DirView::translateActivated(const QModelIndex& i) {
  if (i.isValid()) emit itemDCL(i);
}

void KMO_DirView::translateClicked(const QModelIndex& i) {
  if (i.isValid()) emit currentItemChanged(i);
}

bool KMO_DirView::toggleExpansion(const QModelIndex& index) {
  if (!model() || !model()->hasChildren(index)) return false;
  setExpanded(index, !isExpanded(index));
  return true;
}

// A press only marks the row; the folder is chosen on the release over the
// same row. A press beside the row's text toggles a folder with children.
void KMO_DirView::mousePressEvent(QMouseEvent* event) {
  // Swallowed so that a right click does not change the current row; the menu comes through
  // contextMenuEvent.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    QTreeView::mousePressEvent(event);
    return;
  }
  const QPoint position = event->localPos().toPoint();
  pressIndex = indexAt(position);
  if (!pressIndex.isValid()) {
    QTreeView::mousePressEvent(event);
    return;
  }
  if (visualRect(pressIndex).contains(position)) {
    // Without the block, currentChanged would announce the folder on the press already, before the
    // release has confirmed the click.
    const bool blocked = blockSignals(true);
    setCurrentIndex(pressIndex);
    blockSignals(blocked);
  } else if (toggleExpansion(pressIndex)) {
    // Forgetting the row keeps the release from also counting as a click. A row without children
    // is not toggled and stays remembered, so releasing over it still chooses the folder.
    pressIndex = QModelIndex();
  }
  event->accept();
}

void KMO_DirView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QTreeView::mouseReleaseEvent(event);
    return;
  }
  const QModelIndex at = indexAt(event->localPos().toPoint());
  // A double click arrives as press, release, double click, release. The first release emits
  // itemCLK and clears `pressIndex`; the second finds `doubleClickIndex` set and emits itemDCL, so
  // a folder is chosen first and then activated.
  if (doubleClickIndex.isValid() && at.isValid() && at == doubleClickIndex) {
    const QModelIndex activated = doubleClickIndex;
    // Cleared before the signal goes out, so that a slot that runs events or changes the view does
    // not meet the old index.
    doubleClickIndex = QModelIndex();
    emit itemDCL(activated);
  } else if (pressIndex.isValid() && pressIndex == at) {
    const QModelIndex clicked = pressIndex;
    pressIndex = QModelIndex();
    emit itemCLK(clicked);
  }
  event->accept();
}

void KMO_DirView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QTreeView::mouseDoubleClickEvent(event);
    return;
  }
  const QPoint position = event->localPos().toPoint();
  doubleClickIndex = indexAt(position);
  event->accept();
  // The second press of a pair arrives here instead of in mousePressEvent, so it has to toggle
  // too. Two quick clicks beside the text of a closed folder open it and close it again. Clearing
  // the index keeps the release from activating the folder.
  if (doubleClickIndex.isValid() && !visualRect(doubleClickIndex).contains(position)) {
    toggleExpansion(doubleClickIndex);
    doubleClickIndex = QModelIndex();
  }
}

void KMO_DirView::keyPressEvent(QKeyEvent* event) {
  // The base class would expand everything below the row, which in a folder tree can mean reading
  // a whole disk; here the key toggles just the current row.
  if (event->key() == Qt::Key_Asterisk) {
    const QModelIndex current = currentIndex();
    if (current.isValid()) setExpanded(current, !isExpanded(current));
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

// The checks on rows come first and the directory listing last, so the disk is read only when
// nothing else forbids the deletion.
QString KMO_DirView::deleteRefusal(const QModelIndex& index, bool volumeTop) const {
  if (volumeTop) return QStringLiteral("mount point");
  const QModelIndex current = currentIndex();
  if (index == current) return QStringLiteral("current");
  // With /a/b/c current, both /a/b and /a are refused, since deleting either would take the open
  // folder with it.
  for (QModelIndex up = current.parent(); up.isValid(); up = up.parent())
    if (up == index) return QStringLiteral("upper level");
  const KMO_FileSystemTree* tree = folderTree();
  const QDir folder(tree ? tree->filePath(index) : QString());
  if (!folder.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort).isEmpty())
    return QStringLiteral("non empty");
  return QString();
}

QList<kmo_folder_menu_entry_t> KMO_DirView::folderMenu(const QModelIndex& row, bool overRow) const {
  KMO_FileSystemTree* tree = folderTree();
  if (!tree || !row.isValid()) return {};
  // Empty flags stand for "not editable", which drops the whole editing group when the pointer is
  // over no row.
  const Qt::ItemFlags flags = overRow ? tree->flags(row) : Qt::ItemFlags();
  const QString path = tree->filePath(row);
  const KMO_VolumeInfo volume = tree->getVolume(row);
  // A row for which the tree gives a volume path is treated as that volume's mount point.
  const bool volumeTop = !volume.path.isEmpty();
  using C = KMO_FolderCommand;
  QList<kmo_folder_menu_entry_t> menu{
      {C::AddToFavorites, QStringLiteral("Add %1 to favorite folders").arg(native(path))},
      {C::SetRoot, QStringLiteral("Start folder tree at %1").arg(native(path))},
      {C::OpenWithSubfolders, QStringLiteral("Open in subfolder mode")},
  };
  if (volume.valid && volume.driveType == KMO_DriveRemovable && !nonFolderBrowsing)
    menu.append({C::Unmount, QStringLiteral("Unmount %1").arg(native(volume.path))});
  if ((flags & Qt::ItemIsEditable) && !nonFolderBrowsing) {
    menu.append({C::Separator, QString()});
    menu.append({C::CreateSubfolder, QStringLiteral("Create subfolder")});
    // A forbidden command stays in the menu, disabled, with the reason in its text, as in "Delete
    // folder: could not delete non empty folder".
    if (volumeTop)
      menu.append({C::Rename, QStringLiteral("Rename folder: could not rename %1 folder").arg("mount point"), false});
    else
      menu.append({C::Rename, QStringLiteral("Rename folder")});
    const QString refusal = deleteRefusal(row, volumeTop);
    if (refusal.isEmpty())
      menu.append({C::Delete, QStringLiteral("Delete folder")});
    else
      menu.append({C::Delete, QStringLiteral("Delete folder: could not delete %1 folder").arg(refusal), false});
  }
  menu.append({C::Separator, QString()});
  menu.append({C::Reveal, QStringLiteral("Reveal folder in file manager")});
  menu.append({C::Separator, QString()});
  menu.append({C::Refresh, QStringLiteral("Refresh subfolders list")});
  return menu;
}

// Delete, Reveal and Refresh pass on the row itself, so their receivers must use the index before
// the model changes. The other signals carry a path.
void KMO_DirView::runFolderCommand(KMO_FolderCommand command, const QModelIndex& row) {
  KMO_FileSystemTree* tree = folderTree();
  if (!tree) return;
  const QString path = tree->filePath(row);
  switch (command) {
    case KMO_FolderCommand::AddToFavorites: emit addToFavorites(path); break;
    case KMO_FolderCommand::SetRoot: emit setRootRequested(path); break;
    case KMO_FolderCommand::OpenWithSubfolders: emit wantOpenFolderWithSubfolders(path); break;
    case KMO_FolderCommand::Unmount: emit unmountMe(tree->getVolume(row).path); break;
    case KMO_FolderCommand::CreateSubfolder: mkSubfolder(row); break;
    case KMO_FolderCommand::Rename: renameFolder(row); break;
    case KMO_FolderCommand::Delete: emit wantRemoveFolder(row); break;
    case KMO_FolderCommand::Reveal: emit wantRevealFolder(row); break;
    case KMO_FolderCommand::Refresh: emit wantRefreshFolder(row); break;
    case KMO_FolderCommand::Separator: break;
  }
}

void KMO_DirView::contextMenuEvent(QContextMenuEvent* event) {
  QModelIndex row = indexAt(event->pos());
  const bool overRow = row.isValid();
  // A click on the empty area, or a menu key pressed there, falls back to the current folder.
  if (!overRow) row = currentIndex();
  const QList<kmo_folder_menu_entry_t> entries = folderMenu(row, overRow);
  if (entries.isEmpty()) {
    QTreeView::contextMenuEvent(event);
    return;
  }
  QMenu menu;
  if (!menuStyle.isEmpty()) menu.setStyleSheet(menuStyle);
  QHash<QAction*, KMO_FolderCommand> commands;
  for (const kmo_folder_menu_entry_t& entry : entries) {
    if (entry.command == KMO_FolderCommand::Separator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(entry.text);
    action->setEnabled(entry.enabled);
    commands.insert(action, entry.command);
  }
  // The row may go while the menu is open (a refresh); keep its place.
  const QPersistentModelIndex kept(row);
  QAction* chosen = menu.exec(event->globalPos());
  // Nothing runs when the menu was dismissed or the row vanished while it was open.
  if (chosen && kept.isValid()) runFolderCommand(commands.value(chosen), kept);
}

QString KMO_DirView::newFolderName(const QString& folder) {
  const QDir dir(folder);
  QString candidate = QStringLiteral("00 [New folder]");
  // Tries "00 [New folder]", then "00 [New folder 1]", "00 [New folder 2]" and so on. The last
  // name tried is number 9999; if that exists as well, the result is empty.
  for (int n = 1; QFileInfo::exists(dir.filePath(candidate)); ++n) {
    if (n >= kNewFolderCandidates) return QString();
    candidate = QStringLiteral("00 [New folder %1]").arg(n);
  }
  return candidate;
}

void KMO_DirView::mkSubfolder(const QModelIndex& index) {
  KMO_FileSystemTree* tree = folderTree();
  if (!tree || !tree->fileSystemModel()) return;
  const QString name = newFolderName(tree->filePath(index));
  if (name.isEmpty()) return;
  // The folder is made in the source model, so the index is mapped down for the call and the new
  // row mapped back up. A failed mkdir gives an invalid index and the method stops.
  const QModelIndex created = tree->mapFromSource(tree->fileSystemModel()->mkdir(tree->mapToSource(index), name));
  if (!created.isValid()) return;
  // The parent is opened first so that the new row is visible for its editor. Signals are not
  // blocked, so making the row current also announces the new folder as chosen.
  expand(index);
  scrollTo(created, QAbstractItemView::EnsureVisible);
  setCurrentIndex(created);
  edit(created);
}

void KMO_DirView::renameFolder(const QModelIndex& index) {
  if (!index.isValid()) return;
  // An editor needs a visible row. A top-level row has no parent to open.
  if (index.parent().isValid()) expand(index.parent());
  edit(index);
}

bool KMO_DirView::allowDrop(const QDropEvent* event, const QModelIndex& index) const {
  const QMimeData* data = event->mimeData();
  // The source is null for a drag that comes from another program, so such drags are refused.
  if (!event->source() || !data || !data->hasUrls()) return false;
  if (!index.isValid() || !(index.flags() & Qt::ItemIsDropEnabled)) return false;
  return folderDropAllowed(data->urls(), index.data(KMO_QDirModel::FilePathRole).toString());
}

// Shared by the enter and move handlers, which do nothing more with the drag when this returns
// false.
bool KMO_DirView::dragPermitted(QDropEvent* event) const {
  const KMO_FileSystemTree* tree = folderTree();
  const char* refusal = nullptr;
  if (!tree)
    refusal = "Drag denied: simple folders handling set in settings";
  else if (!tree->dropsEnabled())
    refusal = "Drag denied: drop to folders is off";
  if (!refusal) return true;
  qDebug() << refusal;
  event->setDropAction(Qt::IgnoreAction);
  return false;
}

// Opens the folder at once, without a delay. Both callers ask dragPermitted first, so the model is
// known to be set.
void KMO_DirView::expandUnderDrag(const QPoint& position) {
  if (!expandEnabled) return;
  const QModelIndex row = indexAt(position);
  if (row.isValid() && model()->hasChildren(row) && !isExpanded(row)) expand(row);
}

void KMO_DirView::dragEnterEvent(QDragEnterEvent* event) {
  // The base handler runs first, so that the decision made below is the one that stands.
  QAbstractItemView::dragEnterEvent(event);
  if (dragPermitted(event)) {
    setStyleSheet(dragStyle);
    expandUnderDrag(event->pos());
    // Entering checks only that the drag carries URLs from inside the program; whether the row
    // under the pointer may take them is decided on each move.
    if (event->source() && event->mimeData()->hasUrls()) {
      qDebug() << "Drag allowed in dragEnterEvent";
      event->acceptProposedAction();
    } else {
      qDebug() << "Drag denied: no urls";
      event->setDropAction(Qt::IgnoreAction);
    }
  }
  viewport()->update();
}

void KMO_DirView::dragMoveEvent(QDragMoveEvent* event) {
  QTreeView::dragMoveEvent(event);
  if (dragPermitted(event)) {
    expandUnderDrag(event->pos());
    // Asked again for each position, because the answer depends on the row: one folder may take
    // the files while its neighbour does not.
    if (allowDrop(event, indexAt(event->pos()))) {
      qDebug() << "Drag allowed";
      event->acceptProposedAction();
    } else {
      qDebug() << "Drag denied: same folder or not a folder";
      event->setDropAction(Qt::IgnoreAction);
    }
  }
  viewport()->update();
}

void KMO_DirView::dragLeaveEvent(QDragLeaveEvent* event) {
  // Undoes the style set on entry when the drag goes away without a drop.
  setStyleSheet(basicStyle);
  QAbstractItemView::dragLeaveEvent(event);
  viewport()->update();
}

// The view never copies or moves files: the signal carries the folder and
// the dropped URLs, and the receiver decides.
void KMO_DirView::dropEvent(QDropEvent* event) {
  const QModelIndex row = indexAt(event->pos());
  // The row is checked once more at the drop itself, not taken over from the last move.
  if (allowDrop(event, row)) {
    event->acceptProposedAction();
    if (KMO_FileSystemTree* tree = folderTree()) {
      const QList<QUrl> urls = event->mimeData()->urls();
      qDebug() << "Folders file drop received" << urls;
      emit filesDropped(tree->filePath(row), urls);
    } else {
      qDebug() << "Drop denied: simple folders settings mode";
    }
  } else {
    qDebug() << "Drop is not allowed to selected destination";
    event->setDropAction(Qt::IgnoreAction);
  }
  // No leave event follows a drop, so the resting style is restored here, for accepted and refused
  // drops alike.
  setStyleSheet(basicStyle);
  // The base handler still has to run, as it ends the view's drag state and auto-scrolling.
  QAbstractItemView::dropEvent(event);
  viewport()->update();
}
