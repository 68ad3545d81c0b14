// The favourite folders: the folder panel's add requests, the command that
// shows or hides the list, and the favourites adding's port.
#include "folders/control/folder_favorites.h"

#include <QAction>
#include <QStringList>

#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "services/kmo_image_service.h"
#include "widgets/kmo_gui.h"
#include "window/window_caches.h"

KMO_FolderFavorites::KMO_FolderFavorites(const KMO_FoldersShared& shared)
    : kmo_folders_parts_t(shared.parts()), shared_(shared) {}

void KMO_FolderFavorites::favoriteFoldersOnOff() {
  KMO_Folders* panel = gui.foldersWindow;
  if (!panel) return;
  const bool show = panel->favoritePanel->isHidden();
  panel->favoritePanel->setVisible(show);
  panel->favouritesVisible = show;
  if (panel->favouritesAction) panel->favouritesAction->setChecked(show);
}

void KMO_FolderFavorites::addFolderToFavorites(const QString& path) {
  ::addFolderToFavorites(*this, path);
}

void KMO_FolderFavorites::addCurrentFolderToFavorites() {
  const QString folder = shared_.shownFolder();
  if (!folder.isEmpty()) addFolderToFavorites(folder);
}

// ---- the favourites adding's port ----

bool KMO_FolderFavorites::takeProcessingLock() {
  return caches.waitForProcessing(
      5, 5, QStringLiteral("addFolderToFavorites: File open in progress, folder add operation canceled"),
      true, false);
}

void KMO_FolderFavorites::releaseProcessingLock() {
  kmo_image_service& images = shared_.services().images;
  if (images.road()) images.road()->lock().clearProcessingLocks_ex(false, false, false);
}

void KMO_FolderFavorites::addToFavorites(const QString& folder) {
  if (!gui.foldersWindow) return;
  KMO_FavoritePanel* panel = gui.foldersWindow->favoritePanel;
  // The same folder moves to the top; one spelt in other letter case is
  // another favourite.
  QStringList list = panel->folderList();
  list.removeAll(folder);
  list.prepend(folder);
  panel->setFolderlist(list);
}

void KMO_FolderFavorites::markShownFolder() {
  if (gui.foldersWindow) gui.foldersWindow->favoritePanel->currentFolderChanged(shared_.shownFolder());
}

#include "moc_folder_favorites.cpp"
