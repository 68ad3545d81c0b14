// The interface state store: the window gathers the state of its panels,
// views and dialogs into one record, which is written to the settings store.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QSplitter>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/folders_data.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "lifecycle/lifecycle_controller.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "render/kmo_scene.h"
#include "services/kmo_display_service.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "widgets/kmo_tips.h"
#include "window/kmo_window_filter_host.h"
#include "window/program_state.h"
#include "window/window_actions.h"

namespace {

// The layout version of the stored dock and toolbar state.
constexpr int kDockStateVersion = 4;

// A name that has no action in the map reads as unchecked, so a misspelt or renamed action is
// stored as off without any message. The names passed here must match the keys of action_map
// exactly.
bool isChecked(const kmo_keyact_t& keyact, const char* name) {
  const QAction* action = keyact.action_map.value(QString::fromLatin1(name));
  return action && action->isChecked();
}

// The result has one entry per action, in the same order. A missing action gives false instead of
// being skipped, so later entries keep their index: a checked action, a null and another checked
// action give true, false, true.
QVector<bool> checkStates(const QVector<QAction*>& actions) {
  QVector<bool> states;
  for (const QAction* action : actions) states << (action && action->isChecked());
  return states;
}

// Serves both the filmstrip and the grid, which keep separate parameters of the same type. A new
// thumbnail parameter is saved for either of them only once it is copied here.
thumbnail_view_state_t thumbnailViewState(const thumb_params_t& p) {
  thumbnail_view_state_t v;
  v.width = p.thumbnailWidth;
  v.square = p.square;
  v.filenames = p.filenamesMode;
  v.rating = p.ratingMode;
  v.tooltipMode = p.tooltipFlags;
  v.showIcons = p.showIcons;
  v.exifFields = p.exifFields;
  v.exifDisplay = p.exifDisplay;
  v.showLocked = p.showLocked;
  v.hMargin = p.hMargin;
  return v;
}

// The tree comes as its own argument because it belongs to the folders data, not to the panel, and
// it may be null. A missing splitter, favourites panel or tree leaves its field at the default.
// The splitter state is taken even when the user has not shown the panel; storeSplitter carries
// that fact along with it.
folders_panel_state_t foldersPanelState(const KMO_Folders& panel, const KMO_FileSystemTree* tree) {
  folders_panel_state_t f;
  f.favoritesVisible = panel.favouritesVisible;
  f.storeSplitter = panel.shownByUser();
  if (panel.splitter) f.splitter = panel.splitter->saveState();
  if (panel.favoritePanel) f.favorites = panel.favoritePanel->folderList();
  if (tree) f.pathFilter = tree->limitFolder;
  return f;
}

// Reads every action without a null check, so the panel's actions must exist before the call. The
// caller asks for this state only when the folder tree has been made.
folder_tree_state_t folderTreeState(const KMO_Folders& panel) {
  folder_tree_state_t t;
  t.enableDrop = panel.enableDropAction->isChecked();
  t.enableEdit = panel.enableEditAction->isChecked();
  t.enableExpand = panel.enableExpandAction->isChecked();
  t.systemFiles = panel.showAllAction->isChecked();
  t.icons = panel.showIconsAction->isChecked();
  t.cutNames = panel.cutNamesAction->isChecked();
  t.useHScrollBar = panel.hScrollBarAction->isChecked();
  t.mediaMonitoring = panel.monitoringAction->isChecked();
  t.naturalSort = panel.naturalSortAction->isChecked();
  t.reverseSort = panel.reverseSortAction->isChecked();
  return t;
}

rename_dialog_state_t renameDialogState(const KMO_RenameDialog& dialog) {
  rename_dialog_state_t r;
  r.completer = dialog.historyCheck->isChecked();
  r.useLastUsed = dialog.useLastCheck->isChecked();
  // The choice for single files counts only under the general one: with useLastCheck off and
  // useLastSingleCheck on, false is recorded, so the inner tick is not kept.
  r.useLastUsedSingle = r.useLastUsed && dialog.useLastSingleCheck->isChecked();
  r.lastPattern = dialog.lastUsedPattern;
  r.history = dialog.history();
  r.extended = dialog.extendedCheck->isChecked();
  return r;
}

}  // namespace

// Gathers everything into one local record first and writes it in a single call at the end. It
// reads live widgets, so closeEvent must call it before closeDockWindows, which deletes the side
// panels and sets their pointers to null; called later, their states would be missing. The sleep
// handler also calls it when the program is set to exit on sleep.
void KMO_LifecycleController::saveProgramState() {
  program_state_t s;
  s.allPanelsHidden = isChecked(parts_.keyact, "HideAll");
  s.gridMode = parts_.gui.gridContainer && parts_.gui.gridContainer->isVisible();
  s.recentFiles = parts_.actions.recentFiles();
  s.recentFolders = parts_.actions.recentFolders();
  s.fullScreen = parts_.window.isFullScreen();
  s.maximized = parts_.window.isMaximized();
  // The version is stored inside the layout, and Qt refuses to restore a layout under a different
  // number. Raising the constant therefore drops the users' saved layouts, and restoring has to
  // pass the same value.
  s.dockLayout = parts_.window.saveState(kDockStateVersion);
  s.floatingPanels = parts_.gui.floatingGeometryMap();
  // Both lists get an entry for every panel, nullopt for one that is not made, so an index means
  // the same panel in either list. With the second of three panels missing, each list still has
  // three entries.
  for (const KMO_DockWidget* panel : parts_.gui.persistencePanels()) {
    s.panelShown << (panel ? std::optional<bool>(panel->manualVisible) : std::nullopt);
    s.panelOpacity << (panel ? std::optional<float>(panel->floatOpacity) : std::nullopt);
  }
  // Once the filter host exists, its filtering pass holds the current, toggled and remembered
  // filters. Until then the filter restored from the last run is handed on as the saved one, so a
  // run that never filtered does not lose it.
  if (const KMO_WindowFilterHost* filter = parts_.late.filterHost()) {
    s.activeFilter = filter->pass.currentFilter;
    s.disabledFilter = filter->pass.toggledFilter;
    s.savedFilter = filter->pass.rememberedFilter;
  } else {
    s.savedFilter = parts_.late.filesFilter();
  }
  // The normal geometry is read as the window keeps it, without bringing a
  // maximised window back to normal.
  s.currentGeometry = parts_.window.geometry();
  s.normalGeometry = parts_.window.normalGeometry();

  const KMO_Folders* folders = parts_.gui.foldersWindow;
  if (folders)
    s.foldersPanel = foldersPanelState(*folders, parts_.foldersData ? parts_.foldersData->tree : nullptr);
  if (parts_.thumbnailData) {
    // The filmstrip parameters count only when its window was made, whereas the grid's are taken
    // whenever the thumbnail data exists.
    if (parts_.gui.filmstripWindow) s.filmstrip = thumbnailViewState(parts_.thumbnailData->filmstripParams);
    s.grid = thumbnailViewState(parts_.thumbnailData->gridParams);
    s.dateRanges = parts_.thumbnailData->folderStats.serializeDataRanges();
  }
  if (folders && parts_.foldersData && parts_.foldersData->tree) s.folderTree = folderTreeState(*folders);
  s.workingFolder = QDir::currentPath();

  // The dialog is made on first use. If it was never opened, the setting it would have been made
  // with is passed on, so the user's earlier choice is not replaced by a default. The rename
  // dialog below follows the same rule.
  if (parts_.late.subfolderDialog())
    s.subfolderCompleter = parts_.late.subfolderDialog()->historyCheckBox->isChecked();
  else
    s.subfolderCompleter = parts_.late.unmadeSubfolderCompleter();
  if (parts_.late.renameDialog())
    s.renameDialog = renameDialogState(*parts_.late.renameDialog());
  else
    s.renameDialog = parts_.late.unmadeRenameDialogState();
  if (parts_.gui.xmpWindow)
    s.xmpPanel = xmp_panel_state_t{checkStates(parts_.gui.xmpWindow->titleActions),
                                   checkStates(parts_.gui.xmpWindow->descriptionActions),
                                   checkStates(parts_.gui.xmpWindow->moveAfterActions)};
  if (const KMO_StatsWindow* stats = parts_.gui.statsWindow)
    s.statsPanel = stats_panel_state_t{stats->alwaysCorrAction->isChecked(), stats->colorAction->isChecked(),
                                       stats->countsAction->isChecked(), stats->tableLines};
  if (parts_.gui.histogramWindow) s.lockedHistogramHeight = parts_.gui.histogramWindow->lockedHeight;
  if (parts_.gui.exifWindow) s.exifHeader = parts_.gui.exifWindow->headerState();
  if (const KMO_SortFilterPanel* sort = parts_.gui.sortFilterWindow)
    s.sortPanel = sort_panel_state_t{sort->getSortOrder(), sort->getSortPanelOptions(), sort->expandedList()};

  view_modes_state_t& v = s.view;
  v.benchmarkSettings = parts_.images.benchmarkSettings();
  // Without a view grid or primary scene these three fields keep the defaults of the record.
  if (const KMO_Scene* scene = parts_.gui.viewGrid ? parts_.gui.viewGrid->scene(-1) : nullptr) {
    v.channelMask = int(scene->channel);
    v.overlayGrid = scene->overlayIndex;
    v.screenSharpening = scene->sharpener.state;
  }
  // Focus peaking is read from the display controls and not from the scene, so it is recorded even
  // when there is no view grid.
  v.focusPeakMode = unsigned(parts_.display.displayControls().focusPeaking());
  v.boostShadows = isChecked(parts_.keyact, "BoostShadows");
  v.boostHighlights = isChecked(parts_.keyact, "BoostHighlights");
  v.linearMode = isChecked(parts_.keyact, "LinearModeDisplay");
  v.exposureCorrection = isChecked(parts_.keyact, "ExposureCorrection");
  v.overExposure = isChecked(parts_.keyact, "OverExposure");
  v.underExposure = isChecked(parts_.keyact, "UnderExposure");
  v.gridRawRead = isChecked(parts_.keyact, "GridRawRead");
  if (parts_.images.road()) {
    s.currentImageIndex = parts_.images.road()->state().currentImageIndex;
    s.rememberedImageIndex = parts_.images.road()->state().lastChosenImageIndex;
  }
  if (parts_.gui.tips) s.lastTip = parts_.gui.tips->tipList->currentIndex();
  s.tipsShowAtStartup = prefInt(parts_.prefs, pref_key::TipsShowAtStartup);
  if (parts_.gui.viewGrid) s.multiWindowLock = parts_.gui.viewGrid->lockedMask();

  // The stores are opened only after the record is complete. The writer gets two of them, one on
  // the group "LastUsed" and one opened without a group, and their order in the call matters
  // because both have the same type.
  KMO_Settings lastUsed("LastUsed");
  KMO_Settings top;
  writeProgramState(lastUsed, top, s);
}
