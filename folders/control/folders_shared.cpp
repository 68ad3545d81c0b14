// The folders feature's shared answers: the folder shown, the marks of the
// open folder and the feature's dialog boxes.
#include "folders/control/folders_shared.h"

#include <QModelIndex>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/kmo_image_service.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/window_caches.h"

// The two structs are copied, but they hold references and pointers, so the copies reach the same
// objects and initialised follows later changes. The three plain pointers keep the values they had
// at construction.
KMO_FoldersShared::KMO_FoldersShared(const kmo_folders_parts_t& parts, const kmo_folders_services_t& services)
    : parts_(parts), services_(services) {}

// Stores bare addresses without taking ownership, so both services have to outlive this object.
// Until this call fileOps() and windows() return null.
void KMO_FoldersShared::connectServices(kmo_file_ops_service& fileOps, kmo_windows_service& windows) {
  fileOps_ = &fileOps;
  windows_ = &windows;
}

QString KMO_FoldersShared::requestedFolder() const {
  return services_.images.road() ? services_.images.road()->state().openedFolder : QString();
}

// During an opening the current folder can still be empty while the road already knows the target;
// that is when the requested one is given.
QString KMO_FoldersShared::shownFolder() const {
  const QString folder = parts_.context.currentFolder();
  return folder.isEmpty() ? requestedFolder() : folder;
}

void KMO_FoldersShared::styleBox(QWidget* box) const {
  if (parts_.prefs.ints.value(pref_key::DialogsFont, 0) > 0) box->setStyleSheet(parts_.style.dialogStyle);
}

// exec() blocks until the box is closed, so the caller goes on after the user has answered.
void KMO_FoldersShared::showMessage(QMessageBox::Icon icon, const QString& title, const QString& text) const {
  QMessageBox box(icon, title, text, QMessageBox::Ok, &parts_.window);
  styleBox(&box);
  box.exec();
}

// Tree and favourites are marked independently: if one of them does not exist, the other is still
// updated.
void KMO_FoldersShared::markOpenFolder(const QString& folder) const {
  if (parts_.foldersData) parts_.foldersData->setUnsetCurrentFolder(folder, true, false);
  if (parts_.gui.foldersWindow) parts_.gui.foldersWindow->favoritePanel->currentFolderChanged(folder);
}

void KMO_FoldersShared::markFolderInTree(const QString& folder) const {
  KMO_FileSystemTree* tree = parts_.foldersData ? parts_.foldersData->tree : nullptr;
  if (!tree || !tree->started) return;
  const QModelIndex index = tree->fileIndex(folder);
  if (!index.isValid()) return;
  // Marking never opens the folder again.
  KMO_DirView* view = parts_.foldersData->view;
  // Keeps the view's earlier signal state for the restore below, so a caller that had already
  // blocked the view does not find it unblocked.
  const bool blocked = view->blockSignals(true);
  view->setCurrentIndex(index);
  view->scrollTo(index);
  view->blockSignals(blocked);
}

// The preference is read at the time of the call; a value of 0 or less reloads without flushing
// the caches.
void KMO_FoldersShared::reloadCurrentFolder() const {
  parts_.caches.reloadCurrentFolder_ex(parts_.prefs.ints.value(pref_key::FlushCacheOnFolderRefresh) > 0);
}

// Returns a snapshot of the four preferences, so a later change needs a new call to be seen.
kmo_monitor_prefs_t KMO_FoldersShared::monitorPrefs() const {
  kmo_monitor_prefs_t p;
  p.allDrives = parts_.prefs.ints.value(pref_key::AllDriveFolderMonitor);
  p.network = parts_.prefs.ints.value(pref_key::NetworkFolderMonitor);
  p.unknown = parts_.prefs.ints.value(pref_key::UnknownDriveFolderMonitor);
  p.removable = parts_.prefs.ints.value(pref_key::RemovableFolderMonitor);
  return p;
}
