// The state the main window starts in: the actions of a window without a
// file, and the choices of the last run given back to the panels, views
// and dialogs (recent lists, filters, sort order, thumbnail display, folder
// panel options, histogram height and the XMP panel's text lines).
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <algorithm>

#include "app/base/folder_names.h"
#include "app/base/interface_state.h"
#include "folders/folders_controller.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_values.h"
#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "app/settings_bytes.h"
#include "app/sort_filter_state.h"
#include "panels/kmo_exif_window.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/base/folder_panel_options.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_folders.h"
#include "mainwindow/action_states.h"
#include "mainwindow/kmo_slideshow_dialog.h"
#include "mainwindow/kmo_subfolder_dialog.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "prefs/folder_icons.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"

namespace {

// The height of the available area of the screen that holds the window.
int availableHeight(const QWidget* window) {
  return QApplication::desktop()->availableGeometry(window).height();
}

// The grid's horizontal margin: the stored value, at most a third of the
// thumbnail width, at least 10.
int gridHMargin(int stored, int thumbnailWidth) { return std::max(10, std::min(stored, thumbnailWidth / 3)); }

// Checks the move-after entry of the stored choice: entry index + 1 when a
// choice was stored, else entry 0 ("do not move"). Only the panel's list of
// four entries is touched.
void restoreMoveAfter(const QVector<QAction*>& actions, bool moveAfterSet, int index) {
  if (actions.size() != 4) return;
  const int checked = moveAfterSet ? index + 1 : 0;
  for (int i = 0; i < actions.size(); ++i) actions[i]->setChecked(i == checked);
}

}  // namespace

void KMO_MainWindow::initActionStates() {
  main_actions::applyNoFileActionStates(keyact, prefs, featureSet, selectedSubfolderName(prefs),
                                        trashFolderName(prefs), useGlobalTrashFolder(prefs));
  selectionCountChanged(0, KMO_SELECTION_NEW, {}, {});
  openingController_->positionChanged(-1, -1);
}

void KMO_MainWindow::initInterfaceState(KMO_Settings& lastUsed) {
  {
    KMO_Settings top;
    recentFiles = top.value(QStringLiteral("recentFileList")).toStringList();
    recentFolders = top.value(QStringLiteral("recentFolderList")).toStringList();
  }
  updateRecentFileActions();
  updateRecentFolderActions();
  foldersController_->loadRecentCopyToFolders();
  foldersController_->loadRecentMoveToFolders();

  restoreMoveAfter(gui.xmpWindow->moveAfterActions, lastUsed.value(QStringLiteral("MoveAfterSet")).toBool(),
                   lastUsed.value(QStringLiteral("MoveAfterIndex")).toInt());
  gui.exifWindow->restoreHeaderState(readSettingsBytes(lastUsed, QStringLiteral("ExifSplitter")));
  gui.exifWindow->setSingleColumn(exifSettings.showNames != 4);

  filesFilter.deserializeCriteria(lastUsed.value(QStringLiteral("FilesFilter")).toString());
  if (!filesFilter.isEmpty()) main_actions::setActionEnabled(keyact, QStringLiteral("FolderFilterRecall"), true);
  thumbnailData->folderStats.deserializeDataRanges(lastUsed.value(QStringLiteral("FilterDateRanges")).toString());

  subfolderDialog = new KMO_subfolderDialog(this);
  subfolderDialog->setCompleterEnabled(lastUsed.value(QStringLiteral("FastCopyCompleterEnabled")).toBool());
  subfolderDialog->clearFields();
  slideshowDialog = new KMO_Slideshow_dialog(this);
  renameDialog = new KMO_RenameDialog(this);
  renameDialog->setupParams(lastUsed.value(QStringLiteral("RenameHistoryList")).toStringList(),
                            lastUsed.value(QStringLiteral("RenameCompleterEnabled")).toBool(),
                            lastUsed.value(QStringLiteral("RenameExtendedEnabled")).toBool(),
                            lastUsed.value(QStringLiteral("RenameUseLastUsed")).toBool(),
                            lastUsed.value(QStringLiteral("RenameUseLastUsedSinge")).toBool(),
                            lastUsed.value(QStringLiteral("RenameUseLastUsedPattern")).toString());

  sortOrder = restoreSortPanel(lastUsed, *gui.sortFilterWindow);

  KMO_StatsWindow* stats = gui.statsWindow;
  stats->alwaysCorrAction->setChecked(lastUsed.value(QStringLiteral("AlwaysOEPlusCorr"), false).toBool());
  stats->colorAction->setChecked(lastUsed.value(QStringLiteral("StatsInColor"), true).toBool());
  stats->countsAction->setChecked(lastUsed.value(QStringLiteral("StatsDisplayCount"), false).toBool());
  stats->outputStats();
  stats->setLines(lastUsed.value(QStringLiteral("StatsWindowLines"), 3).toInt());
}

void KMO_MainWindow::initThumbnailDisplay(KMO_Settings& lastUsed) {
  const int height = availableHeight(this);
  thumbnailData->gridView->macDragOffset = dragOffset(prefs);
  thumb_params_t& grid = thumbnailData->gridParams;
  grid.initFromSettings(lastUsed, height < 1000 ? 200 : 300, QStringLiteral("Grid"), 1, 1);
  grid.displayIconAction->setVisible(false);
  grid.hMargin = gridHMargin(lastUsed.value(QStringLiteral("GridHMargin"), 10).toInt(), grid.thumbnailWidth);
  thumbnailData->filmstripParams.initFromSettings(lastUsed, height < 1000 ? 100 : 150, QStringLiteral("Filmstrip"),
                                                  0, 0);
}

void KMO_MainWindow::initFolderPanelState(KMO_Settings& lastUsed) {
  KMO_Folders* panel = gui.foldersWindow;
  if (foldersData->tree) {
    const folder_panel_options_t options = folder_panel_options_t::fromSettings(lastUsed);
    panel->setOptionChecks(options);
    foldersData->applyOptions(options);
  }
  if (prefInt(prefs, pref_key::UseBuiltinFoldersIcons) > 0)
    applyFolderIcons(folderIconProvider(prefs, icons.get(), whiteIcons.get()), foldersData->tree, panel->favoritePanel);
  panel->extraScrollRows = prefClamped(prefs, pref_key::FolderScrollExtraLines);

  const QString lockedKey = QStringLiteral("LockedHistogramHeight");
  if (lastUsed.contains(lockedKey) && lastUsed.value(lockedKey).toInt() > 0)
    gui.histogramWindow->setLockedHeight(lastUsed.value(lockedKey).toInt());

  const XmpTextLines lines = xmpTextLines(lastUsed, availableHeight(this));
  gui.xmpWindow->setTitleLines(std::clamp(lines.title, 0, 3));
  gui.xmpWindow->setDescriptionLines(std::clamp(lines.description, 0, 3));
}
