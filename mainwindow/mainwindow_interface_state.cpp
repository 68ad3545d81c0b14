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
#include "browse/opening/control/opening_controller.h"
#include "folders/base/folder_panel_options.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_construction.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "prefs/folder_icons.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_states.h"
#include "widgets/settings_bytes.h"
#include "window/kmo_window_p.h"
#include "window/sort_filter_state.h"
#include "window/window_actions.h"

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

void KMO_WindowConstruction::initInterfaceState(KMO_Settings& lastUsed) {
  {
    KMO_Settings top;
    d->recentFiles = top.value(QStringLiteral("recentFileList")).toStringList();
    d->recentFolders = top.value(QStringLiteral("recentFolderList")).toStringList();
  }
  d->actions->updateRecentFileActions();
  d->actions->updateRecentFolderActions();
  d->controllers.foldersController->recent().loadRecentCopyToFolders();
  d->controllers.foldersController->recent().loadRecentMoveToFolders();

  restoreMoveAfter(d->gui.xmpWindow->moveAfterActions,
                   lastUsed.value(QStringLiteral("MoveAfterSet")).toBool(),
                   lastUsed.value(QStringLiteral("MoveAfterIndex")).toInt());
  d->gui.exifWindow->restoreHeaderState(readSettingsBytes(lastUsed, QStringLiteral("ExifSplitter")));
  d->gui.exifWindow->setSingleColumn(d->exifSettings.showNames != 4);

  d->filesFilter.deserializeCriteria(lastUsed.value(QStringLiteral("FilesFilter")).toString());
  if (!d->filesFilter.isEmpty())
    main_actions::setActionEnabled(d->keyact, QStringLiteral("FolderFilterRecall"), true);
  d->thumbnailData->folderStats.deserializeDataRanges(
      lastUsed.value(QStringLiteral("FilterDateRanges")).toString());

  // The subfolder, slideshow and rename dialogs are made on first use with
  // these settings.
  d->subfolderCompleter = lastUsed.value(QStringLiteral("FastCopyCompleterEnabled")).toBool();
  d->renameDialogSetup = readRenameDialogSetup(lastUsed);
  d->dialogsReady = true;

  d->context.listState().sortOrder = restoreSortPanel(lastUsed, *d->gui.sortFilterWindow);

  KMO_StatsWindow* stats = d->gui.statsWindow;
  stats->alwaysCorrAction->setChecked(lastUsed.value(QStringLiteral("AlwaysOEPlusCorr"), false).toBool());
  stats->colorAction->setChecked(lastUsed.value(QStringLiteral("StatsInColor"), true).toBool());
  stats->countsAction->setChecked(lastUsed.value(QStringLiteral("StatsDisplayCount"), false).toBool());
  stats->outputStats();
  stats->setLines(lastUsed.value(QStringLiteral("StatsWindowLines"), 3).toInt());
}

void KMO_WindowConstruction::initThumbnailDisplay(KMO_Settings& lastUsed) {
  const int height = availableHeight(q);
  d->thumbnailData->gridView->macDragOffset = dragOffset(d->prefs);
  thumb_params_t& grid = d->thumbnailData->gridParams;
  grid.initFromSettings(lastUsed, height < 1000 ? 200 : 300, QStringLiteral("Grid"), 1, 1);
  grid.displayIconAction->setVisible(false);
  grid.hMargin = gridHMargin(lastUsed.value(QStringLiteral("GridHMargin"), 10).toInt(), grid.thumbnailWidth);
  d->thumbnailData->filmstripParams.initFromSettings(lastUsed, height < 1000 ? 100 : 150,
                                                     QStringLiteral("Filmstrip"), 0, 0);
}

void KMO_WindowConstruction::initFolderPanelState(KMO_Settings& lastUsed) {
  KMO_Folders* panel = d->gui.foldersWindow;
  if (d->foldersData->tree) {
    const folder_panel_options_t options = folder_panel_options_t::fromSettings(lastUsed);
    panel->setOptionChecks(options);
    d->foldersData->applyOptions(options);
  }
  if (prefInt(d->prefs, pref_key::UseBuiltinFoldersIcons) > 0)
    applyFolderIcons(folderIconProvider(d->prefs, d->icons.get(), d->whiteIcons.get()), d->foldersData->tree,
                     panel->favoritePanel);
  panel->extraScrollRows = prefClamped(d->prefs, pref_key::FolderScrollExtraLines);

  const QString lockedKey = QStringLiteral("LockedHistogramHeight");
  if (lastUsed.contains(lockedKey) && lastUsed.value(lockedKey).toInt() > 0)
    d->gui.histogramWindow->setLockedHeight(lastUsed.value(lockedKey).toInt());

  const XmpTextLines lines = xmpTextLines(lastUsed, availableHeight(q));
  d->gui.xmpWindow->setTitleLines(std::clamp(lines.title, 0, 3));
  d->gui.xmpWindow->setDescriptionLines(std::clamp(lines.description, 0, 3));
}
