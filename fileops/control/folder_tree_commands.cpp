// The operations on folders of the folder tree: removing, renaming,
// revealing and refreshing a folder, and the tree's and the favourites'
// drops handed to the reject commands.
#include "fileops/control/folder_tree_commands.h"

#include <QFileInfo>

#include "fileops/control/external_program_commands.h"
#include "fileops/control/reject_commands.h"
#include "fileops/control/window_folder_ops.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_filesystemtree.h"

KMO_FolderTreeCommands::KMO_FolderTreeCommands(const kmo_fileops_parts_t& parts, kmo_folders_service& folders,
                                               kmo_image_service& images, KMO_RejectCommands& reject,
                                               KMO_ExternalProgramCommands& programs)
    : QObject(nullptr), w_(parts), folders_(folders), images_(images), reject_(reject), programs_(programs) {}

KMO_FolderTreeCommands::~KMO_FolderTreeCommands() = default;

void KMO_FolderTreeCommands::connectFolderPanel(const folders_data_t& folders,
                                                KMO_FavoriteFoldersView* favorites) {
  using T = KMO_FolderTreeCommands;
  // The folder tree's requests; the plain folder model makes none.
  if (KMO_FileSystemTree* tree = folders.tree) {
    connect(folders.view, &KMO_DirView::filesDropped, &reject_, &KMO_RejectCommands::filesDroppedToFolder);
    connect(folders.view, &KMO_DirView::wantRemoveFolder, this, &T::wantRemoveFolder);
    connect(tree, &KMO_FileSystemTree::folderRenamed, this, &T::folderRenamed);
    connect(tree, &KMO_FileSystemTree::wantRenameFolder, this, &T::wantRenameFolder);
    connect(folders.view, &KMO_DirView::wantRevealFolder, this, &T::wantRevealFolder);
    connect(folders.view, &KMO_DirView::wantRefreshFolder, this, &T::wantRefreshFolder);
  }
  if (favorites)
    connect(favorites, &KMO_FavoriteFoldersView::filesDropped, &reject_,
            &KMO_RejectCommands::filesDroppedToFolder);
}

KMO_WindowFolderOps& KMO_FolderTreeCommands::folderOps() {
  if (!folderOps_) folderOps_.reset(new KMO_WindowFolderOps(w_, folders_, images_));
  return *folderOps_;
}

void KMO_FolderTreeCommands::wantRemoveFolder(const QModelIndex& index) {
  folderOps().ops.wantRemoveFolder(index);
}

void KMO_FolderTreeCommands::folderRemoved(const QString& folder) {
  folderOps().ops.folderRemoved(folder);
}

void KMO_FolderTreeCommands::wantRenameFolder(const QModelIndex& index, const QVariant& value, int role,
                                              const QString& oldName) {
  folderOps().ops.wantRenameFolder(index, value, role, oldName);
}

void KMO_FolderTreeCommands::folderRenamed(const QString& oldPath, const QString& newPath) {
  folderOps().ops.folderRenamed(oldPath, newPath);
}

void KMO_FolderTreeCommands::folderRenameError(const QString& oldPath, bool stillProcessing) {
  folderOps().ops.folderRenameError(oldPath, stillProcessing);
}

void KMO_FolderTreeCommands::wantRevealFolder(const QModelIndex& index) {
  KMO_FileSystemTree* tree = w_.foldersData ? w_.foldersData->tree : nullptr;
  if (!tree || index.row() < 0 || index.column() < 0 || !index.model()) return;
  const QString path = tree->filePath(index);
  if (!path.isEmpty() && QFileInfo::exists(path)) programs_.openFileInFileManager(path);
}

void KMO_FolderTreeCommands::wantRefreshFolder(const QModelIndex& index) {
  if (KMO_FileSystemTree* tree = w_.foldersData ? w_.foldersData->tree : nullptr)
    tree->forcedRefreshFolderFromNode(index);
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the folder's other meta-object code
// that programs without the window link.
#include "moc_folder_tree_commands.cpp"
