// The main window's side of the folder panel: marking the open folder,
// limiting the tree to a folder, showing the favourites and listing the
// mounted volumes for the per-volume settings.
#include <QAction>

#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "folders/base/kmo_prefix_list.h"
#include "folders/base/kmo_volumeinfo.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"

// The tree and the panel window are tested separately, so either is updated when the other is
// absent.
void KMO_MainWindow::markOpenFolder(const QString& folder) {
  if (foldersData) foldersData->setUnsetCurrentFolder(folder, true, false);
  if (gui.foldersWindow) gui.foldersWindow->favoritePanel->currentFolderChanged(folder);
}

QString KMO_MainWindow::senderObjectName() const {
  // sender() is null when the slot is called directly and not through a signal, which gives an
  // empty name.
  const QObject* from = sender();
  return from ? from->objectName() : QString();
}

void KMO_MainWindow::limitCurrentFolder() {
  if (!foldersData || !foldersData->tree) return;
  const QString folder = foldersData->pathOf(foldersData->view->currentIndex());
  // An empty path must not go on, because restrictFoldersTree is given an empty string to lift the
  // limit.
  if (!folder.isEmpty()) foldersData->restrictFoldersTree(folder);
}

void KMO_MainWindow::limitUpperFolder() {
  if (!foldersData || !foldersData->tree) return;
  const QModelIndex current = foldersData->view->currentIndex();
  if (!current.isValid()) return;
  const QModelIndex up = current.parent();
  // For a top-level entry there is no parent, and the present limit stays.
  if (up.isValid()) foldersData->restrictFoldersTree(foldersData->pathOf(up));
}

void KMO_MainWindow::foldersFilteringLevelUp() {
  if (!foldersData || !foldersData->tree) return;
  const QModelIndex root = foldersData->view->rootIndex();
  // Moves the limit up one folder: with the view rooted at /a/b it becomes /a. A root without a
  // parent, or no root at all, lifts the limit.
  if (root.isValid() && root.parent().isValid())
    foldersData->restrictFoldersTree(foldersData->pathOf(root.parent()));
  else
    foldersData->restrictFoldersTree(QString());
}

void KMO_MainWindow::foldersFilteringReset() {
  if (foldersData && foldersData->tree) foldersData->restrictFoldersTree(QString());
}

void KMO_MainWindow::favoriteFoldersOnOff() {
  KMO_Folders* panel = gui.foldersWindow;
  if (!panel) return;
  // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
  // while its window is closed and the toggle would then always show it.
  const bool show = panel->favoritePanel->isHidden();
  panel->favoritePanel->setVisible(show);
  panel->favouritesVisible = show;
  // Keeps the tick right when the command did not come from this action.
  if (panel->favouritesAction) panel->favouritesAction->setChecked(show);
}

QList<KMO_InstalledVolumeInfo> KMO_MainWindow::systemVolumes() {
  QList<KMO_InstalledVolumeInfo> installed;
  for (const QString& path : getVolumes_mac()) installed.append({path, KMO_DriveType(openingController_->volumeType(path))});
  return installed;
}
